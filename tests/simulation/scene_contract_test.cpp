// The authored scene and templates hold every named object the game's components look up, with the
// widget kind each needs, and the component classes the game registers; the animation controllers
// have the states the actors play; every sprite they name exists.
#include <gtest/gtest.h>

#include "platform/assets.h"
#include "platform/folders.h"
#include "scene_contract.h"

namespace {

using contract::expected;
using contract::kind;
using contract::scene_test;

// The prefix of a name decides which class machine_class expects and, for names starting with vr,
// which object must hold the animator. Each entry is looked up in the scene by its exact spelling.
const std::vector<std::string> machines = {"街机1", "街机2", "街机3", "街机4", "街机5", "街机6", "主机1", "主机2",
                                           "主机3", "主机4", "主机5", "主机6", "vr1", "vr2", "vr3", "vr4"};

// rfind with position 0 can match only at the start, so it serves as a prefix test: 街机3 gives
// 场景设备_街机. Whatever matches neither prefix falls through to the vr class, so a machine of a new
// kind needs its own branch before the last return.
std::string machine_class(const std::string& name) {
    if (name.rfind("街机", 0) == 0) return "场景设备_街机";
    if (name.rfind("主机", 0) == 0) return "场景设备_主机";
    return "场景设备_vr";
}

// Every button of the scene controller's part of the tree is one of its handlers.
const std::set<std::string> scene_handlers = {
    "开始游戏", "前台金币收益", "招募顾客", "向左", "向右", "解锁房间按钮", "雇佣员工", "购买游戏", "举办活动",
    "辅助设施", "顾客图鉴", "招财猫", "新闻图标", "设置", "开发者", "一键加群", "退出游戏", "前台电脑",
    "调整网费按钮", "关闭条网费面板", "声音开关"};

struct panel_contract {
    std::string object;
    std::string component;
    std::vector<expected> names;
};

std::vector<expected> with_kind(kind k, std::initializer_list<const char*> names) {
    std::vector<expected> out;
    for (const char* n : names) out.push_back({n, k});
    return out;
}

// Keeps the order of the parts and does not drop duplicates, so a name may be listed twice with
// different kinds.
std::vector<expected> joined(std::initializer_list<std::vector<expected>> parts) {
    std::vector<expected> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Two tests read this table. The scene controller's test takes just the object names, as plain
// objects it must reach; the panel test checks component and names from each panel's own scope.
// Names such as 关闭面板 can recur from panel to panel because each panel is searched separately.
std::vector<panel_contract> panels() {
    return {
        {"升级解锁设备面板", "升级设备",
         joined({with_kind(kind::text, {"设备属性文本", "升级文本", "升级价格文本", "词条介绍文本", "可选词条文本1",
                                         "可选词条文本2", "可选词条文本3", "刷新词条价格文本"}),
                 with_kind(kind::button, {"升级按钮", "外设", "配置", "服务", "会员", "上头率", "沉浸感", "装饰", "灯光",
                                           "设备词条介绍蒙版", "可选词条1", "可选词条2", "可选词条3", "刷新可选词条",
                                           "关闭面板"}),
                 with_kind(kind::image, {"词条颜色1", "词条颜色2", "词条颜色3"}),
                 with_kind(kind::object, {"升级价格图标", "词条介绍", "可选词条列表"})})},
        {"购买游戏面板", "购买游戏",
         joined({with_kind(kind::button, {"关闭面板"}), with_kind(kind::text, {"选中游戏文本", "类型文本", "解锁度文本"}),
                 with_kind(kind::object, {"选中游戏名称"})})},
        {"设施面板", "购买设施", with_kind(kind::button, {"关闭面板"})},
        {"雇佣员工面板", "雇佣员工", with_kind(kind::button, {"关闭面板"})},
        {"举办活动面板", "举办活动", with_kind(kind::button, {"关闭面板"})},
        {"顾客图鉴面板", "顾客图鉴", with_kind(kind::button, {"关闭面板"})},
        {"新闻面板", "新闻面板",
         joined({with_kind(kind::image, {"热门游戏图标1", "热门游戏图标2", "热门游戏图标3"}),
                 with_kind(kind::text, {"热门游戏文本1", "热门游戏文本2", "热门游戏文本3", "我的游戏厅", "本月事件",
                                         "收益文本"}),
                 with_kind(kind::object, {"排行榜1", "排行榜2", "排行榜3", "排行榜4", "排行榜10", "排行榜50", "排行榜99",
                                           "本月事件相关按钮", "收益图标"}),
                 with_kind(kind::button, {"领取收益按钮", "关闭"})})},
        {"离线收益面板", "离线收益",
         joined({with_kind(kind::text, {"收益详情文本", "收益文本", "双倍收益文本"}),
                 with_kind(kind::button, {"领取按钮", "双倍领取按钮", "关闭面板"})})},
        {"设置面板", "设置",
         joined({with_kind(kind::text, {"音乐文本", "音效文本"}),
                 with_kind(kind::button, {"音乐", "音效", "保存回主页", "关闭按钮", "关闭面板"})})},
        {"招财猫广告", "招财猫广告",
         joined({with_kind(kind::button, {"广告1", "广告2", "广告3", "广告4", "关闭按钮", "关闭面板"}),
                 with_kind(kind::text, {"广告3文本"})})},
        {"开发者面板", "开发者", with_kind(kind::button, {"关闭按钮", "关闭面板"})},
        {"确认弹窗", "确认弹窗",
         joined({with_kind(kind::text, {"弹出名字文本", "提示文本"}), with_kind(kind::button, {"确定", "取消", "关闭面板"})})},
    };
}

// The expected side of the comparison with buttons_in. Entries of other kinds are dropped, so an
// object listed only as text or image that also carries a button in the scene makes the comparison
// fail.
std::set<std::string> buttons_of(const std::vector<expected>& names) {
    std::set<std::string> out;
    for (const auto& e : names)
        if (e.what == kind::button) out.insert(e.name);
    return out;
}

}  // namespace

TEST_F(scene_test, RootIsTheCanvasWithTheSceneControllerAndItsMusicPlayer) {
    EXPECT_EQ(root->name(), "游戏场景");
    EXPECT_NE(root->get_component<engine::canvas>(), nullptr);
    EXPECT_NE(contract::class_on(*root, "游戏场景"), nullptr);
    EXPECT_NE(contract::class_on(*root, "AudioSource"), nullptr);
    // The hall test expects the same 1080 by 1920 of each room, so one room is as large as the
    // canvas.
    EXPECT_EQ(root->rect()->size(), (engine::vec2{1080, 1920}));
}

TEST_F(scene_test, SceneControllerReachesEveryNameItUsesWithItsKind) {
    // The walk records an object with a game class but does not go below it, so panels, staff and
    // machines are reached while their insides are not. That is why 角色 under 前台 is missing from
    // this list and is checked by the staff test.
    const auto s = contract::scope_of(*root);
    std::vector<expected> names = joined({
        with_kind(kind::button, {"开始游戏", "前台金币收益", "招募顾客", "向左", "向右", "解锁房间按钮", "雇佣员工", "购买游戏",
                                  "举办活动", "辅助设施", "顾客图鉴", "招财猫", "新闻图标", "设置", "开发者", "一键加群",
                                  "退出游戏", "前台电脑", "调整网费按钮", "关闭条网费面板", "声音开关"}),
        with_kind(kind::text, {"开始游戏文本", "金币文本", "人气文本", "赚钱速度文本", "前台收益文本", "新闻图标文本",
                                "当前网费倍率", "解锁房间金币文本"}),
        with_kind(kind::image, {"招募顾客进度"}),
        with_kind(kind::slider, {"网费条"}),
        with_kind(kind::audio, {"音效"}),
        with_kind(kind::object, {"开始游戏场景", "调整网费提示", "待解锁蒙版", "大厅", "金币UI", "贩卖机", "调整网费面板",
                                  "声音开", "声音关", "前台", "保洁", "网管", "保安"}),
    });
    for (const auto& p : panels()) names.push_back({p.object, kind::object});
    contract::expect_names(s, names, "游戏场景");
    // Equality works both ways: a handler without a button fails, and so does a button whose name
    // is not in scene_handlers. expect_names alone would let an extra button pass.
    EXPECT_EQ(contract::buttons_in(s), scene_handlers) << "a button with another name would reach no handler";
    EXPECT_NE(s.at("招募顾客进度").front()->get_component<engine::image>()->fill, engine::fill_method::none);
}

TEST_F(scene_test, NoNameIsSharedWithinTheSceneControllersPart) {
    // A scope maps a name to all the objects that bear it, so a second bearer shows up as a vector
    // of size 2. expect_names looks at this for listed names only; here the unlisted ones are
    // covered too. Parts of the machines, such as the 设备损坏 under each, lie outside this scope and
    // may repeat.
    for (const auto& [name, objects] : contract::scope_of(*root))
        EXPECT_EQ(objects.size(), 1u) << name << " appears " << objects.size() << " times";
}

TEST_F(scene_test, StartsOnTheHomeScreenWithTheCoversHidden) {
    auto& home = find("开始游戏场景");
    EXPECT_TRUE(home.active_self());
    // Comparing with root requires a direct child, not merely a descendant.
    EXPECT_EQ(home.parent(), root);
    EXPECT_FALSE(find("待解锁蒙版").active_self());
    // No active flag is checked for this panel, only its resting place, whose y of 3000 exceeds
    // the canvas height of 1920.
    EXPECT_EQ(find("调整网费面板").rect()->anchored_position, (engine::vec2{1080, 3000}));
    const auto* net = find("网费条").get_component<engine::slider>();
    EXPECT_EQ(net->min_value, 1.0f);
    EXPECT_EQ(net->max_value, 5.0f);
}

TEST_F(scene_test, HallHoldsTheThreeRoomsSideBySide) {
    auto& hall = find("大厅");
    // Fatal, because the loop below reads children 0 to 2 by index.
    ASSERT_EQ(hall.child_count(), 3u);
    // Order counts as well as place, since child i is compared with entry i. The offsets step by
    // 1080, the width of a room, so with equal pivots neighbours touch without gap or overlap:
    // centred on -1080 and 0, two rooms meet at -540.
    const std::pair<const char*, float> rooms[] = {{"vr厅", -1080}, {"街机厅", 0}, {"主机厅", 1080}};
    for (std::size_t i = 0; i < 3; ++i) {
        auto* room = hall.child(i);
        EXPECT_EQ(room->name(), rooms[i].first);
        EXPECT_EQ(room->rect()->anchored_position, (engine::vec2{rooms[i].second, 0}));
        EXPECT_EQ(room->rect()->size(), (engine::vec2{1080, 1920}));
    }
    EXPECT_EQ(hall.rect()->anchored_position, (engine::vec2{0, 0}));
}

TEST_F(scene_test, MachinesCarryTheirClassesAndChildren) {
    for (const auto& name : machines) {
        SCOPED_TRACE(name);
        auto& m = find(name);
        // game_class_on passes over engine classes such as Animator, so the machine's own class is
        // found even when an engine class comes first among its components.
        const auto* c = contract::game_class_on(m);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->kind, machine_class(name));
        const auto s = contract::scope_of(m);
        contract::expect_names(s, {{"设备损坏", kind::animated}}, name);
        EXPECT_FALSE(s.at("设备损坏").front()->active_self());
        // The vr machines carry the animator on the child 设备, the other two kinds on the machine
        // object itself.
        if (name.rfind("vr", 0) == 0)
            contract::expect_names(s, {{"设备", kind::animated}, {"vr屏幕", kind::object}}, name);
        else
            EXPECT_TRUE(contract::has_kind(m, kind::animated));
        // Any name will do for the button; only its presence within the machine's own scope
        // counts.
        EXPECT_FALSE(contract::buttons_in(s).empty()) << "the player taps the machine";
    }
}

TEST_F(scene_test, StaffCarryTheirKindsHiddenUntilHired) {
    const std::pair<const char*, const char*> staff[] = {
        {"前台", "员工_前台"}, {"保洁", "员工_保洁"}, {"网管", "员工_网管"}, {"保安", "员工_保安"}};
    for (auto [name, kind_name] : staff) {
        SCOPED_TRACE(name);
        auto& o = find(name);
        // Fatal because the next line reads the class through the pointer. A failure here ends the
        // whole test, so the staff after this one go unchecked in that run.
        ASSERT_NE(contract::game_class_on(o), nullptr);
        EXPECT_EQ(contract::game_class_on(o)->kind, kind_name);
        EXPECT_FALSE(o.active_self());
        // 角色 recurs under each staff member and has to be unique only inside that member's scope,
        // so the scope is built afresh from o.
        contract::expect_names(contract::scope_of(o), {{"角色", kind::animated}}, name);
    }
    contract::expect_names(contract::scope_of(find("保安")), {{"冒火", kind::object}, {"生气", kind::object}}, "保安");
}

TEST_F(scene_test, PanelsCarryTheirComponentsAndNamedChildren) {
    for (const auto& p : panels()) {
        SCOPED_TRACE(p.object);
        auto& o = find(p.object);
        ASSERT_NE(contract::game_class_on(o), nullptr);
        EXPECT_EQ(contract::game_class_on(o)->kind, p.component);
        EXPECT_TRUE(o.active_self()) << "panels are shown at load and hide themselves when they start";
        const auto s = contract::scope_of(o);
        contract::expect_names(s, p.names, p.object);
        // Buttons on the cards inside a shop panel do not count here: a card has a game class,
        // which ends the walk, so such a panel can list 关闭面板 alone while its cards hold 解锁按钮.
        EXPECT_EQ(contract::buttons_in(s), buttons_of(p.names)) << "a button with another name would reach no handler";
    }
}

TEST_F(scene_test, UpgradePanelAffixButtonsCarryTheirLabelFirst) {
    const auto s = contract::scope_of(find("升级解锁设备面板"));
    for (const char* affix : {"外设", "配置", "服务", "会员", "上头率", "沉浸感", "装饰", "灯光"}) {
        // The label is taken by position, not by name: child 0 of each of these buttons must be
        // the text, so placing a background before it in the scene breaks the contract. The child
        // count is asserted first because child(0) needs one to exist.
        auto* b = s.at(affix).front();
        ASSERT_GT(b->child_count(), 0u) << affix;
        EXPECT_NE(b->child(0)->get_component<engine::text_label>(), nullptr) << affix;
    }
    // These two must start hidden although the panel that holds them must be active at load.
    EXPECT_FALSE(s.at("设备词条介绍蒙版").front()->active_self());
    EXPECT_FALSE(s.at("可选词条列表").front()->active_self());
}

TEST_F(scene_test, NewsRankingRowsHaveTheirParts) {
    const auto s = contract::scope_of(find("新闻面板"));
    for (int rank : {1, 2, 3, 4, 10, 50, 99}) {
        auto* row = s.at("排行榜" + std::to_string(rank)).front();
        // The rows share their part names, so a lookup of 游戏名 in the panel's scope could not tell
        // one row from another. The parts are gathered row by row instead, from direct children
        // only.
        std::map<std::string, engine::scene_object*> parts;
        for (auto* c : row->children()) parts[c->name()] = c;
        // operator[] on a map inserts a null pointer for a missing key, and the lines below read
        // through the result, so all three names must be proven present first.
        ASSERT_TRUE(parts.count("背景") && parts.count("游戏名") && parts.count("收益")) << rank;
        EXPECT_NE(parts["游戏名"]->get_component<engine::text_label>(), nullptr);
        EXPECT_NE(parts["收益"]->get_component<engine::text_label>(), nullptr);
    }
}

// One card per record of the workbook, named by the record's key, with the card's own names.
TEST_F(scene_test, ShopsHoldACardForEveryRecordOfTheWorkbook) {
    // sheet and key pick the workbook column that supplies the card names, and card is the class
    // each card must carry. names are checked for kind and uniqueness inside the card; buttons is
    // a lower bound, and is empty for 顾客图鉴面板.
    struct shop {
        const char* panel;
        const char* sheet;
        const char* key;
        const char* card;
        std::vector<expected> names;
        std::set<std::string> buttons;  // at least these
    };
    // Shared by the first four shops; 顾客图鉴面板 lists its own names instead.
    const std::vector<expected> buying = joined({with_kind(kind::button, {"解锁按钮"}),
                                                 with_kind(kind::text, {"价格文本", "人气文本"})});
    const shop shops[] = {
        {"购买游戏面板", "游戏表", "游戏ID", "游戏商品卡片", joined({buying, with_kind(kind::object, {"选中图片"})}), {"解锁按钮"}},
        {"设施面板", "辅助设施表", "设施ID", "设施卡片", joined({buying, with_kind(kind::text, {"活动介绍"})}), {"解锁按钮"}},
        {"雇佣员工面板", "员工表", "员工名称", "雇佣员工卡片", buying, {"解锁按钮"}},
        {"举办活动面板", "活动表", "活动ID", "活动卡片", joined({buying, with_kind(kind::text, {"活动介绍"})}), {"解锁按钮"}},
        {"顾客图鉴面板", "顾客表", "顾客id", "顾客图鉴卡片",
         joined({with_kind(kind::object, {"未解锁图标"}),
                 with_kind(kind::text, {"名称文本", "解锁人气文本", "介绍文本", "收益文本"})}),
         {}},
    };
    for (const auto& sh : shops) {
        SCOPED_TRACE(sh.panel);
        const auto panel_scope = contract::scope_of(find(sh.panel));
        const auto keys = contract::sheet_column(sh.sheet, sh.key);
        // sheet_column returns an empty list for a file it cannot open and reports nothing itself,
        // so without this check the loop would run over no keys and pass.
        ASSERT_FALSE(keys.empty());
        for (const auto& key : keys) {
            auto it = panel_scope.find(key);
            ASSERT_NE(it, panel_scope.end()) << "no card " << key;
            // A record's key is the object name of its card, so it must have exactly one bearer in
            // the panel.
            ASSERT_EQ(it->second.size(), 1u) << key;
            auto& card = *it->second.front();
            ASSERT_NE(contract::game_class_on(card), nullptr) << key;
            EXPECT_EQ(contract::game_class_on(card)->kind, sh.card) << key;
            // A scope that starts at the card lets each card have its own 解锁按钮 and 价格文本 without a
            // clash.
            const auto s = contract::scope_of(card);
            contract::expect_names(s, sh.names, std::string(sh.panel) + "/" + key);
            const auto buttons = contract::buttons_in(s);
            for (const auto& b : sh.buttons) EXPECT_TRUE(buttons.count(b)) << key << " lacks " << b;
        }
    }
}

TEST_F(scene_test, GameCardsCanBeSelectedByTheirFace) {
    const auto s = contract::scope_of(find("购买游戏面板"));
    for (const auto& id : contract::sheet_column("游戏表", "游戏ID")) {
        auto buttons = contract::buttons_in(contract::scope_of(*s.at(id).front()));
        // What is left must hold at least one more button: a card whose only button is 解锁按钮 leaves
        // an empty set and fails. The name of the other button is free.
        buttons.erase("解锁按钮");
        EXPECT_FALSE(buttons.empty()) << "game card " << id << " has no face to tap";
    }
}

// Builds on world_test rather than scene_test, so SetUp does not load the scene and each test
// loads just the trees it names.
class templates : public world_test {
protected:
    // Hands back the root through the reference and its scope as the result. When the root is
    // null, load has already recorded a failure and the scope is empty, so callers assert the root
    // before they use at on the scope.
    contract::scope load_scope(const std::string& path, engine::scene_object*& root) {
        root = contract::load("预制体/" + path);
        return root ? contract::scope_of(*root) : contract::scope{};
    }
};

TEST_F(templates, EveryCustomerKindHasItsTemplate) {
    const auto ids = contract::sheet_column("顾客表", "顾客id");
    ASSERT_FALSE(ids.empty());
    for (const auto& id : ids) {
        SCOPED_TRACE(id);
        engine::scene_object* root = nullptr;
        // An id of 3, for example, leads to 预制体/人物/顾客3, which load turns into a .json path under
        // the asset folder.
        const auto s = load_scope("人物/顾客" + id, root);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->tag(), "顾客");
        EXPECT_NE(root->rect(), nullptr);
        EXPECT_TRUE(contract::has_kind(*root, kind::audio));
        // 角色 is listed twice because an entry holds one kind: the same object must carry both the
        // animator and the image.
        contract::expect_names(s, {{"角色", kind::animated}, {"角色", kind::image}, {"想玩气泡", kind::image},
                                   {"生气气泡", kind::image}, {"想玩游戏文本", kind::text}, {"Text", kind::text},
                                   {"点击区域", kind::button}},
                               id);
        EXPECT_TRUE(s.at("角色").front()->get_component<engine::image>()->hit_target) << "tapped until it leaves";
    }
}

TEST_F(templates, GarbageCoinAndFloatingText) {
    for (const char* path : {"垃圾/垃圾1", "垃圾/垃圾2"}) {
        engine::scene_object* root = nullptr;
        const auto s = load_scope(path, root);
        ASSERT_NE(root, nullptr) << path;
        ASSERT_NE(contract::game_class_on(*root), nullptr) << path;
        EXPECT_EQ(contract::game_class_on(*root)->kind, "垃圾") << path;
        EXPECT_FALSE(contract::buttons_in(s).empty()) << path;
    }
    engine::scene_object* coin = nullptr;
    const auto coin_scope = load_scope("掉落金币1", coin);
    ASSERT_NE(coin, nullptr);
    contract::expect_names(coin_scope, {{"文本", kind::text}}, "掉落金币1");
    EXPECT_FALSE(contract::buttons_in(coin_scope).empty());
    // A null result still allows engine classes such as AudioSource on the root, but no game
    // class.
    EXPECT_EQ(contract::game_class_on(*coin), nullptr) << "the payment adds its component at run time";

    engine::scene_object* floating = nullptr;
    // The returned scope is not needed, because both widgets must sit on the root object itself.
    load_scope("招募顾客暴击文本", floating);
    ASSERT_NE(floating, nullptr);
    EXPECT_NE(floating->get_component<engine::text_label>(), nullptr);
    EXPECT_NE(floating->get_component<engine::image>(), nullptr);
}

// The states each actor plays, by controller.
TEST(animation_controllers, HoldTheStatesTheActorsPlay) {
    // A plain TEST has no fixture to prepare anything, so the asset folder is set before the first
    // load_asset.
    engine::set_asset_folder(contract::assets());
    // The listed states must exist; further ones are allowed. The top level differs by machine: 街机
    // ends at 等级5, vr at 等级6 and 主机 at 主机6.
    std::vector<std::pair<std::string, std::vector<std::string>>> wanted = {
        {"动画/街机", {"未解锁", "等级1", "等级2", "等级3", "等级4", "等级5"}},
        {"动画/主机", {"未解锁", "主机1", "主机2", "主机3", "主机4", "主机5", "主机6"}},
        {"动画/vr", {"未解锁", "等级1", "等级2", "等级3", "等级4", "等级5", "等级6"}},
        {"动画/设备损坏", {"损坏", "破解"}},
        {"动画/员工/前台", {"待机"}},
        {"动画/员工/保洁", {"待机", "走路", "扫地"}},
        {"动画/员工/网管", {"待机", "走路"}},
        {"动画/员工/保安", {"待机", "走路"}},
    };
    // Customers come from the workbook, so a new row in 顾客表 at once demands a controller of that
    // id with these three states.
    for (const auto& id : contract::sheet_column("顾客表", "顾客id"))
        wanted.push_back({"动画/顾客/" + id, {"走路", "待机", "背面"}});
    for (const auto& [path, states] : wanted) {
        SCOPED_TRACE(path);
        auto controller = engine::load_asset<engine::animation_controller>(path);
        ASSERT_NE(controller, nullptr);
        for (const auto& state : states) {
            const auto* st = controller->find(state);
            ASSERT_NE(st, nullptr) << state;
            // Frames are sprite names, so a state needs its pictures as well. The check is not
            // fatal, which lets one run report several missing frames.
            for (const auto& frame : st->frames)
                EXPECT_NE(engine::load_asset<engine::sprite>(frame), nullptr) << state << ": " << frame;
        }
    }
}

namespace {

// Goes through the whole tree, unlike contract::walk, which stops at game classes, so pictures
// inside panels and cards count too. Sprites and controllers share one set, told apart by the
// controller: prefix, and the set drops repeats.
void sprites_named(const engine::scene_object& o, std::set<std::string>& out) {
    if (auto* i = o.get_component<engine::image>())
        if (i->picture) out.insert(i->picture->path);
    for (auto* c : o.get_components<contract::stand_in>())
        if (c->kind == "Animator") out.insert("controller:" + c->properties.value("controller", std::string()));
    for (auto* child : o.children()) sprites_named(*child, out);
}

}  // namespace

TEST_F(templates, EverySpriteAndControllerNamedExists) {
    engine::set_asset_folder(contract::assets());
    std::set<std::string> named;
    std::vector<std::string> paths = {"scenes/游戏场景", "预制体/垃圾/垃圾1", "预制体/垃圾/垃圾2", "预制体/掉落金币1",
                                      "预制体/招募顾客暴击文本"};
    for (const auto& id : contract::sheet_column("顾客表", "顾客id")) paths.push_back("预制体/人物/顾客" + id);
    for (const auto& path : paths) {
        engine::scene_object* root = contract::load(path);
        ASSERT_NE(root, nullptr) << path;
        sprites_named(*root, named);
    }
    // Icon names are formed from the ids, so they are checked even if no loaded tree shows them.
    for (const auto& id : contract::sheet_column("游戏表", "游戏ID")) named.insert("游戏图标/" + id);
    // Guards the test itself: had the walk collected next to nothing, the loop below would pass
    // and prove little. At least 51 distinct names are needed.
    ASSERT_GT(named.size(), 50u);
    for (const auto& name : named) {
        // The prefix is 11 characters long, so substr(11) leaves the bare path: controller:动画/vr
        // becomes 动画/vr.
        if (name.rfind("controller:", 0) == 0)
            EXPECT_NE(engine::load_asset<engine::animation_controller>(name.substr(11)), nullptr) << name;
        else
            EXPECT_NE(engine::load_asset<engine::sprite>(name), nullptr) << name;
    }
}
