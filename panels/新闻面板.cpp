// The news panel: filled from the save and the ranking table each time it opens.
#include "panels/新闻面板.h"

#include <array>

#include "data/数值.h"
#include "data/数据.h"
#include "data/游戏存档数据.h"
#include "data/游戏厅排名.h"
#include "data/游戏类.h"
#include "platform/widgets.h"
#include "services/资源管理.h"
#include "simulation/当前场景.h"
#include "simulation/游戏场景.h"

namespace {

// The panel is put away by shifting it 3000 units sideways; its object is not deactivated.
constexpr engine::vec2 收起位置{3000, 0};
constexpr engine::vec2 展开位置{0, 0};

// These months must stay the same as the sponsorship cases in 事件文本, or the text and the claim
// button would disagree.
bool 有赞助(int 月份) { return 月份 == 3 || 月份 == 5 || 月份 == 10 || 月份 == 12; }

const char* 事件文本(int 月份) {
    switch (月份) {
        case 1: return "本月事件:新年顾客暴增";
        case 7:
        case 8: return "本月事件:暑期学生放假";
        case 3:
        case 5:
        case 10:
        case 12: return "本月事件:神秘人赞助";
        default: return "本月事件:无";
    }
}

void 移到(engine::scene_object& 对象, engine::vec2 位置) {
    if (engine::rect_transform* 矩形 = 对象.rect()) 矩形->anchored_position = 位置;
}

}  // namespace

新闻面板::按钮处理 新闻面板::按钮处理器(const std::string& 名称) {
    return 处理表<新闻面板>(this, 名称, {{"领取收益按钮", &新闻面板::领取收益按钮}, {"关闭", &新闻面板::关闭}});
}

void 新闻面板::onCreated() {
    菜单面板::onCreated();
    移到(*g, 收起位置);
    设置对象显隐("本月事件相关按钮", false);
}

void 新闻面板::打开面板() {
    移到(*g, 展开位置);
    更新热门游戏();
    更新游戏厅排行榜();
    更新本月事件();
    if (游戏场景* 场景 = 当前场景()) 场景->禁用滑动(true);
}

void 新闻面板::更新热门游戏() {
    const auto& 热门 = cd()->本月热门游戏;
    if (!热门) return;
    // At most three games are shown; with a shorter list, or an empty entry, the remaining slots
    // keep what they showed before.
    for (std::size_t i = 0; i < 3 && i < 热门->size(); ++i) {
        const auto& 游戏 = (*热门)[i];
        if (!游戏) continue;
        // Slots are numbered from one: index 0 fills "热门游戏图标1" and "热门游戏文本1".
        const std::string 位 = std::to_string(i + 1);
        设置图片("热门游戏图标" + 位, 资源管理::精灵("游戏图标/" + std::to_string(游戏->游戏ID)));
        设置文本("热门游戏文本" + 位, 游戏->游戏名称);
    }
}

void 新闻面板::更新游戏厅排行榜() {
    const 游戏存档数据& 存档 = *cd();
    const std::shared_ptr<游戏厅排名> 我的 = 存档.我的游戏厅排名();
    const 数据& 表 = *数据::单例();
    for (const auto& [名次, 名字] : 存档.游戏厅全国排名) {
        const std::string 行 = "排行榜" + std::to_string(名次);
        engine::scene_object* 行对象 = 获取对象(行);
        // The ranking may hold places that have no row in the panel; those are skipped.
        if (!行对象) continue;
        engine::scene_object* 背景 = 行对象->find_descendant("背景");
        auto 写 = [行对象](const char* 子名, const std::string& 内容) {
            if (engine::scene_object* 子 = 行对象->find_descendant(子名))
                if (auto* 文本 = 子->get_component<engine::text_label>()) 文本->text = 内容;
        };
        if (名次 == 我的->排名ID) {
            // The background marks the player's row. The other branch switches it off again, since
            // the player's place may have changed since the last opening.
            if (背景) 背景->set_active(true);
            写("游戏名", "我的游戏厅");
        } else {
            if (背景) 背景->set_active(false);
            写("游戏名", 名字);
            写("收益", 表.游戏厅排名加成(名次));
        }
    }
    const std::string 加成 = 百分比文本(我的->顾客收益加成);
    if (我的->排名ID == 1) {
        设置文本("我的游戏厅", "我的游戏厅:第1名，单次收益+" + 加成);
        return;
    }
    // A smaller number is a better place: from place 5 the one to reach is 4. First place has
    // returned already, so place 0 is not looked up.
    const auto 上一名 = 表.游戏厅排名字典.find(我的->排名ID - 1);
    if (上一名 == 表.游戏厅排名字典.end()) {
        设置文本("我的游戏厅", "我的游戏厅:第" + std::to_string(我的->排名ID) + "名，单次收益+" + 加成);
        return;
    }
    const 游戏厅排名& 目标 = *上一名->second;
    // The gap is the target's popularity less the player's: 500 needed with 420 reached shows 80
    // missing.
    设置文本("我的游戏厅", "我的游戏厅:第" + std::to_string(我的->排名ID) + "名，单次收益+" + 加成 + "(还差" +
                               std::to_string(目标.排名人气值 - 存档.人气()) + "人气成为第" +
                               std::to_string(目标.排名ID) + "名)");
}

void 新闻面板::更新本月事件() {
    // Everything to claim is hidden and disabled first, so an early return or a month without
    // sponsorship leaves no button from an earlier opening.
    设置对象显隐("本月事件相关按钮", false);
    engine::button* 领取 = 获取按钮("领取收益按钮");
    if (领取) 领取->interactable = false;
    const 游戏存档数据& 存档 = *cd();
    const int 月份 = 存档.当前月份;
    if (月份 < 1 || 月份 > 12) return;
    设置文本("本月事件", 事件文本(月份));
    // Month 3 with the claim still open offers 赞助金额; month 4, or month 3 once claimed, offers
    // nothing.
    if (有赞助(月份) && 存档.本月事件可领取) {
        设置文本("收益文本", std::to_string(赞助金额));
        if (领取) 领取->interactable = true;
        设置对象显隐("本月事件相关按钮", true);
    }
}

void 新闻面板::领取收益按钮() {
    游戏存档数据& 存档 = *cd();
    if (!存档.本月事件可领取) return;
    // Cleared before paying, so a second tap stops at the test above.
    存档.本月事件可领取 = false;
    if (游戏场景* 场景 = 当前场景()) 场景->创建金币(获取对象("收益图标"), 赞助金额);
    if (engine::button* 领取 = 获取按钮("领取收益按钮")) 领取->interactable = false;
    设置对象显隐("本月事件相关按钮", false);
}

// Reached from the cross and from 关闭面板 alike; it releases the swipe lock that 打开面板 set.
void 新闻面板::关闭() {
    if (游戏场景* 场景 = 当前场景()) {
        场景->禁用滑动(false);
        场景->播放音效("按钮关闭后退");
    }
    移到(*g, 收起位置);
}
