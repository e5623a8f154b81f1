// The UI manager on a canvas with its five layers: opening onto layers, hiding and destroying, the
// history for "back", the cache, preloading, failed template loads and the messages.
#include <string>
#include <vector>

#include "framework/UI管理.h"
#include "framework/行为管理.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "platform/widgets.h"
#include "services/方法.h"
#include "services/资源管理.h"
#include "support/workbook_maker.h"
#include "support/world_fixture.h"

namespace {

using engine::log_level;
using test_workbooks::temp_folder;
using test_workbooks::write_text;

// 画布 builds these by default. Initialisation fails if one of them is missing.
constexpr const char* 层级名[] = {"背景层", "普通层", "弹窗层", "提示层", "最上层"};

// Gives each test a world, a temporary asset folder with four small templates, and a log capture.
// No canvas is made here, so a test decides when and with which layers it exists.
class 界面管理 : public world_test {
protected:
    void SetUp() override {
        world_test::SetUp();
        // The managers and the resource cache are static and outlive a test's world, so they are
        // reset before and after each test. Otherwise a screen or template of an earlier test
        // could answer for this one.
        UI管理::重新开始();
        行为管理::重新开始();
        资源管理::资源缓存.clear();
        engine::set_asset_folder(folder.path());
        // These templates are off centre and at double scale on purpose of the checks: opening
        // must bring them to position 0, 0 and scale 1, which would not show with neutral values.
        for (const char* 名 : {"商店", "背包", "设置"})
            put(std::string("预制体/") + 名 + ".json",
                std::string(R"({"name": ")") + 名 + R"(", "rect": {"pos": [30, 40], "size": [200, 100]},
                    "scale": [2, 2, 2]})");
        // This template starts inactive, which lets the preload test tell a screen that was only
        // loaded from one that was opened.
        put("预制体/提示.json", R"({"name": "提示", "active": false, "rect": {"pos": [5, 5], "size": [10, 10]}})");
    }
    void TearDown() override {
        资源管理::资源缓存.clear();
        engine::set_asset_folder(engine::default_asset_folder());
        world_test::TearDown();
        UI管理::重新开始();
        行为管理::重新开始();
    }
    void put(const std::string& name, const std::string& text) { write_text(folder.path() / name, text); }

    // "UI主画布" with the layers named, in this order.
    engine::scene_object* 画布(std::vector<std::string> 层级 = {std::begin(层级名), std::end(层级名)}) {
        auto* 对象 = w.create_object("UI主画布", nullptr, true);
        对象->add_component<engine::canvas>();
        for (const auto& 名 : 层级) w.create_object(名, 对象, true);
        return 对象;
    }
    UI管理& 管理() {
        UI管理* m = UI管理::单例();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    // Initialisation is a routine, run on the manager itself. The tests look at its result
    // straight after this call, without stepping the world.
    void 初始化() { 管理().start_routine(管理().初始化()); }
    // Opens a screen and hands back what the callback received, or null if it was not called. The
    // callback writes to a local variable, so it must run before this returns or not at all; the
    // tests with a missing template therefore call the manager directly.
    engine::scene_object* 打开(const std::string& 路径, UI层级类型 层级 = UI层级类型::普通层, bool 历史 = true) {
        engine::scene_object* 得到 = nullptr;
        管理().打开界面(路径, 层级, 历史, [&](engine::scene_object* o) { 得到 = o; });
        return 得到;
    }
    // Searches from the scene roots at each call, so after a scene change it finds the layers of
    // the new canvas.
    engine::scene_object* 层(const std::string& 名) {
        for (auto* 根 : w.roots())
            if (根->name() == "UI主画布") return 根->find_descendant(名);
        return nullptr;
    }

    temp_folder folder;
    engine::log_capture 日志;
};

}  // namespace

TEST_F(界面管理, InitialisationFindsTheCanvasAndAllFiveLayers) {
    // There is no canvas yet. The failure only logs and leaves the manager uninitialised, so a
    // later attempt can still succeed.
    初始化();
    EXPECT_TRUE(日志.contains(log_level::error, "[UI管理] 无法找到主画布"));
    EXPECT_FALSE(管理().初始化完成);

    auto* 不全 = 画布({"背景层", "普通层", "弹窗层", "提示层"});
    日志.clear();
    初始化();
    EXPECT_TRUE(日志.contains(log_level::error, "[UI管理] 无法找到所有层级"));
    EXPECT_FALSE(管理().初始化完成);
    // The incomplete canvas has to go at once, because the complete one made next carries the same
    // name and the manager looks it up by name.
    w.destroy_now(不全);

    画布();
    日志.clear();
    初始化();
    // Exactly two lines also means that a successful start reports no error.
    ASSERT_EQ(日志.lines().size(), 2u);
    EXPECT_EQ(日志.lines()[0].text, "[UI管理] 开始初始化");
    EXPECT_EQ(日志.lines()[1].text, "[UI管理] 初始化完成");
    EXPECT_TRUE(管理().初始化完成);
}

TEST_F(界面管理, AScreenLandsLastOnItsLayerCentredAtUnitScale) {
    画布();
    初始化();
    auto* 商店 = 打开("商店", UI层级类型::弹窗层);
    auto* 背包 = 打开("背包", UI层级类型::弹窗层);
    ASSERT_NE(商店, nullptr);
    ASSERT_NE(背包, nullptr);
    EXPECT_EQ(商店->parent(), 层("弹窗层"));
    // 商店 came first and has index 0, so the later 背包 gets 1.
    EXPECT_EQ(背包->sibling_index(), 1) << "drawn in front of the layer's earlier screens";
    EXPECT_EQ(商店->name(), "商店");
    EXPECT_EQ(商店->rect()->anchored_position, (engine::vec2{0, 0}));
    EXPECT_EQ(商店->get_transform().local_scale().x, 1);
    EXPECT_EQ(管理().当前处于界面, "背包");
    EXPECT_EQ(管理().获取界面("商店"), 商店);
    EXPECT_TRUE(管理().已缓存("商店"));
    EXPECT_TRUE(日志.contains(log_level::info, "[UI管理] 已添加界面到缓存: 商店"));
    EXPECT_TRUE(日志.contains(log_level::info, "[UI管理] 打开界面: 商店"));

    // 7 is no value of the enum.
    EXPECT_EQ(打开("设置", static_cast<UI层级类型>(7))->parent(), 层("普通层")) << "an unknown layer is the normal one";
}

TEST_F(界面管理, OpeningBeforeInitialisationInitialisesFirst) {
    画布();
    // No call to 初始化 precedes this: opening runs it first and still delivers the screen within the
    // same call.
    EXPECT_EQ(打开("商店", UI层级类型::最上层)->parent(), 层("最上层"));
    EXPECT_TRUE(管理().初始化完成);
}

TEST_F(界面管理, AfterASceneChangeTheNextScenesCanvasIsUsed) {
    画布();
    打开("商店");
    w.unload_scene();
    // The new canvas has the same layer names but different objects, so the layers found in the
    // old scene are of no use and must be looked up again.
    画布();
    auto* 商店 = 打开("商店", UI层级类型::弹窗层);
    ASSERT_NE(商店, nullptr) << "the screen went with the old scene and loads anew";
    EXPECT_EQ(商店->parent(), 层("弹窗层"));
}

TEST_F(界面管理, OpeningAnOpenScreenAgainOnlyShowsItWithoutANewHistoryEntry) {
    画布();
    初始化();
    auto* 商店 = 打开("商店");
    // The callback runs for a screen that is already open too, and receives the same object.
    EXPECT_EQ(打开("商店"), 商店);
    EXPECT_EQ(管理().历史数量(), 1u);

    打开("背包", UI层级类型::提示层);
    // The second argument chooses between hiding with false and destroying with true.
    管理().关闭界面("商店", false);
    EXPECT_FALSE(商店->active_self());
    EXPECT_TRUE(日志.contains(log_level::info, "[UI管理] 隐藏界面: 商店"));
    EXPECT_EQ(管理().获取界面("商店"), 商店) << "hidden screens stay open in the table";
    日志.clear();
    EXPECT_EQ(打开("商店", UI层级类型::最上层), 商店);
    EXPECT_TRUE(商店->active_self());
    EXPECT_EQ(商店->parent(), 层("普通层")) << "a hidden screen comes back where it was";
    // The two entries are 商店 and 背包 from their first openings; showing 商店 again added none.
    EXPECT_EQ(管理().历史数量(), 2u);
    EXPECT_TRUE(日志.lines().empty());
}

TEST_F(界面管理, BackDestroysTheTopScreenAndShowsTheOneBelow) {
    画布();
    初始化();
    auto* 商店 = 打开("商店");
    auto* 背包 = 打开("背包");
    管理().关闭界面("商店", false);
    // A raw pointer could not be tested after the object is gone. The reference turns false
    // instead.
    const engine::ref<engine::scene_object> 背包引用(背包);
    管理().返回上一个界面(true);
    // The object is checked only after a step, which gives its destruction time to take effect.
    step();
    EXPECT_FALSE(背包引用);
    EXPECT_EQ(管理().获取界面("背包"), nullptr);
    EXPECT_FALSE(管理().已缓存("背包"));
    EXPECT_TRUE(日志.contains(log_level::info, "[UI管理] 销毁界面: 背包"));
    EXPECT_TRUE(商店->active_self());
    // The history held 商店 and 背包. Going back removes 背包 and shows 商店 without removing it.
    EXPECT_EQ(管理().历史数量(), 1u) << "the screen below stays in the history";

    auto* 新背包 = 打开("背包");
    ASSERT_NE(新背包, nullptr) << "a destroyed screen loads anew from its template";
    EXPECT_EQ(管理().当前处于界面, "背包");
}

TEST_F(界面管理, BackDropsScreensThatAreNoLongerOpenAndHidesOnesOnlyHidden) {
    画布();
    初始化();
    auto* 商店 = 打开("商店");
    auto* 背包 = 打开("背包");
    打开("设置");
    // Closing a screen does not touch the history, so 设置 keeps its entry on top although it no
    // longer exists.
    管理().关闭界面("设置", true);
    管理().返回上一个界面(false);  // the destroyed 设置 is dropped
    EXPECT_TRUE(背包->active_self());
    // 背包 is now on top: it is hidden and its entry removed, and 商店 below it is shown. Through the
    // four calls the history shrinks from 3 entries to 2, 1 and 0, then stays at 0.
    管理().返回上一个界面(false);
    EXPECT_FALSE(背包->active_self());
    EXPECT_EQ(管理().获取界面("背包"), 背包) << "hidden, not destroyed";
    EXPECT_TRUE(商店->active_self());
    管理().返回上一个界面(false);
    管理().返回上一个界面(false);  // empty history: nothing
    EXPECT_EQ(管理().历史数量(), 0u);
}

TEST_F(界面管理, ClosingAllHidesOrDestroysEveryScreenAndEmptiesTheHistory) {
    画布();
    初始化();
    auto* 商店 = 打开("商店");
    // Opened without a history entry, so closing all must work from the table of open screens and
    // not from the history.
    auto* 背包 = 打开("背包", UI层级类型::普通层, false);
    管理().关闭所有界面(false);
    EXPECT_FALSE(商店->active_self());
    EXPECT_FALSE(背包->active_self());
    EXPECT_EQ(管理().获取界面("商店"), 商店);
    EXPECT_EQ(管理().历史数量(), 0u);
    EXPECT_TRUE(日志.contains(log_level::info, "[UI管理] 已关闭所有界面"));
    // Hidden screens are still in the table, so a second call can destroy them even though the
    // history is already empty.
    管理().关闭所有界面(true);
    step();
    EXPECT_EQ(管理().获取界面("商店"), nullptr);
    EXPECT_EQ(层("普通层")->child_count(), 0u);
    日志.clear();
    管理().关闭界面("商店", true);
    EXPECT_TRUE(日志.lines().empty()) << "closing what is not open says nothing";
}

TEST_F(界面管理, ClearingTheCacheLeavesOpenScreensOpen) {
    画布();
    初始化();
    auto* 商店 = 打开("商店");
    打开("背包");
    // The cache and the table of open screens are separate: dropping a cache entry neither closes
    // nor destroys the screen.
    管理().清理缓存("商店");
    EXPECT_TRUE(日志.contains(log_level::info, "[UI管理] 已清理UI缓存: 商店"));
    EXPECT_FALSE(管理().已缓存("商店"));
    EXPECT_TRUE(管理().已缓存("背包"));
    日志.clear();
    管理().清理缓存("商店");
    EXPECT_TRUE(日志.lines().empty());
    管理().清理缓存("");
    EXPECT_TRUE(日志.contains(log_level::info, "[UI管理] 已清理所有UI缓存"));
    EXPECT_FALSE(管理().已缓存("背包"));
    EXPECT_EQ(管理().获取界面("商店"), 商店);
    EXPECT_NE(管理().获取界面("背包"), nullptr);
}

TEST_F(界面管理, AddingToTheCacheRefusesNothingAndRenamesADuplicateWithoutStoringIt) {
    画布();
    初始化();
    管理().添加界面到缓存("空", nullptr);
    EXPECT_TRUE(日志.contains(log_level::error, "[UI管理] 无法添加界面到缓存，因为实例为空: 空"));
    auto* 商店 = 打开("商店");
    auto* 另一个 = w.create_object("别的");
    管理().添加界面到缓存("商店", 另一个);
    EXPECT_TRUE(日志.contains(log_level::warning, "[UI管理] 界面已存在于缓存中: 商店"));
    // The duplicate takes the cache name before it is turned away, so only its name changes; the
    // screen stored first stays in place.
    EXPECT_EQ(另一个->name(), "商店");
    EXPECT_EQ(管理().获取界面("商店"), 商店);
}

TEST_F(界面管理, AFailedTemplateLoadEndsTheOpeningWithItsErrorAndNoCallback) {
    画布();
    初始化();
    bool 回调了 = false;
    管理().打开界面("没有", UI层级类型::普通层, true, [&](engine::scene_object*) { 回调了 = true; });
    // The failed load gets a few frames to finish, so a late callback would be noticed as well.
    step(3);
    EXPECT_FALSE(回调了);
    EXPECT_TRUE(日志.contains(log_level::error, "资源加载失败: 预制体/没有"));
    EXPECT_TRUE(日志.contains(log_level::error, "[UI管理] 无法加载UI预制体: 没有"));
    EXPECT_EQ(w.routines().count(), 0u) << "no routine is left waiting";
    EXPECT_EQ(管理().获取界面("没有"), nullptr);
    // The history entry and the current screen must not be set before the template has loaded, or
    // going back would meet a screen that was never made.
    EXPECT_EQ(管理().历史数量(), 0u);
    EXPECT_TRUE(管理().当前处于界面.empty());
}

TEST_F(界面管理, AFailedPreloadAnswersFalse) {
    // Collecting the answers shows both their value and that the callback ran exactly once.
    std::vector<bool> 结果;
    管理().预加载界面("没有", [&](bool 成功) { 结果.push_back(成功); });
    step(3);
    EXPECT_EQ(结果, std::vector<bool>{false});
    EXPECT_TRUE(日志.contains(log_level::error, "[UI管理] 预加载UI失败: 没有"));
    EXPECT_EQ(w.routines().count(), 0u);
}

TEST_F(界面管理, APreloadedScreenOpensOnItsLayerWithHistoryTheFirstTime) {
    画布();
    std::vector<bool> 结果;
    管理().预加载界面("提示", [&](bool 成功) { 结果.push_back(成功); });
    EXPECT_EQ(结果, std::vector<bool>{true});
    EXPECT_TRUE(日志.contains(log_level::info, "[UI管理] 预加载UI完成: 提示"));
    // A preloaded screen is already found in the table, though it has no layer and no history
    // entry yet.
    engine::scene_object* 提示 = 管理().获取界面("提示");
    ASSERT_NE(提示, nullptr);
    EXPECT_EQ(提示->parent(), nullptr) << "left at the scene root";
    EXPECT_FALSE(提示->active_self()) << "left as the template made it";
    日志.clear();
    管理().预加载界面("提示", [&](bool 成功) { 结果.push_back(成功); });
    EXPECT_EQ(结果, (std::vector<bool>{true, true}));
    EXPECT_TRUE(日志.lines().empty()) << "already cached: no load, no message";

    // The first opening of a preloaded screen is handled like a new one: it moves to the asked
    // layer, becomes active and enters the history.
    EXPECT_EQ(打开("提示", UI层级类型::提示层), 提示);
    EXPECT_TRUE(日志.contains(log_level::info, "[UI管理] 从缓存加载UI: 提示"));
    EXPECT_TRUE(提示->active_self());
    EXPECT_EQ(提示->parent(), 层("提示层"));
    EXPECT_EQ(管理().历史数量(), 1u);
    EXPECT_TRUE(管理().当前处于界面.empty()) << "not loaded from its template by the opening";
    // The second opening takes the path of an open screen, so the asked layer is ignored and the
    // history does not grow.
    EXPECT_EQ(打开("提示", UI层级类型::背景层)->parent(), 层("提示层")) << "from then on an open screen";
    EXPECT_EQ(管理().历史数量(), 1u);
}

TEST_F(界面管理, TheUtilityForwardsReachTheManager) {
    画布();
    engine::scene_object* 得到 = nullptr;
    方法::打开界面("商店", UI层级类型::背景层, true, [&](engine::scene_object* o) { 得到 = o; });
    ASSERT_NE(得到, nullptr);
    EXPECT_EQ(方法::获取界面("商店"), 得到);
    EXPECT_EQ(得到->parent(), 层("背景层"));
    bool 预加载 = false;
    方法::预加载界面("背包", [&](bool 成功) { 预加载 = 成功; });
    EXPECT_TRUE(预加载);
    方法::清理界面缓存("背包");
    EXPECT_FALSE(管理().已缓存("背包"));
    // Called without an argument, this destroys the top screen. 商店 is the only history entry,
    // since 背包 was merely preloaded.
    方法::返回上一个界面();
    EXPECT_EQ(方法::获取界面("商店"), nullptr) << "back destroys";
    方法::关闭界面("背包", false);
    // 背包 was never opened and its cache entry is gone, yet the table still holds it, so closing
    // can find and hide it.
    EXPECT_FALSE(方法::获取界面("背包")->active_self());
    方法::关闭所有界面(true);
    // No step comes before this check: the table forgets a screen as soon as it is told to destroy
    // it.
    EXPECT_EQ(方法::获取界面("背包"), nullptr);
}
