// The news panel on the real scene: opening on entry and every month, the events by month, the
// sponsorship claimed once, and the ranking with the player's arcade placed in it.
#include <string>

#include "data/数据.h"
#include "data/游戏厅排名.h"
#include "data/数值.h"
#include "data/游戏类.h"
#include "panels/新闻面板.h"
#include "services/资源管理.h"
#include "单个面板夹具.h"

namespace {

// Works on the panel's component as well as its buttons, so a test can reopen the panel after
// changing the save or call a handler whose button is hidden.
class 新闻 : public 单个面板夹具 {
protected:
    新闻面板* 新闻面板_ = nullptr;

    void SetUp() override {
        单个面板夹具::SetUp();
        所在面板 = "新闻面板";
        // Needs 所在面板 set and the base SetUp done, since the lookup starts from the scene root. If
        // the ASSERT below fails, the test body is not run.
        新闻面板_ = 面板组件<新闻面板>();
        ASSERT_NE(新闻面板_, nullptr);
    }

    // The popularity that puts the arcade exactly on that rank's threshold.
    void 排到(int 名次) {
        const auto& 表 = 数据::单例()->游戏厅排名字典;
        // Rank 100 takes threshold 0 without a lookup. Other ranks must be in the table, as the
        // result of find is dereferenced unchecked.
        const int 门槛 = 名次 == 100 ? 0 : 表.find(名次)->second->排名人气值;
        // Cleared first so that 人气() returns only what the other sources add. With a threshold of
        // 5000 and 120 from them, the base becomes 4880; for rank 100 it would be -120.
        存档().基础人气 = 0;
        存档().基础人气 = 门槛 - 存档().人气();
        ASSERT_EQ(存档().我的游戏厅排名()->排名ID, 名次);
    }
};

TEST_F(新闻, OpensOnANewSavesEntryAndAtEveryNewMonthAndLocksSwipes) {
    EXPECT_FALSE(面板打开("新闻面板"));
    EXPECT_FALSE(场景->禁用滑动检测);
    // Long enough for one month to turn, and the panel has to open by itself.
    过(180.5f);
    EXPECT_EQ(存档().当前月份, 2);
    EXPECT_TRUE(面板打开("新闻面板"));
    EXPECT_TRUE(场景->禁用滑动检测);
    点("关闭");
    EXPECT_FALSE(面板打开("新闻面板"));
    EXPECT_FALSE(场景->禁用滑动检测);
}

TEST_F(新闻, ShowsThisMonthsHotGames) {
    按("新闻图标");
    const auto& 热门 = *存档().本月热门游戏;
    // The labels count from 1 and the list from 0, so label 3 shows entry 2.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(文本("热门游戏文本" + std::to_string(i)), 热门[i - 1]->游戏名称);
    auto* 图标 = 找("热门游戏图标2")->get_component<engine::image>();
    EXPECT_EQ(图标->picture, 资源管理::精灵("游戏图标/" + std::to_string(热门[1]->游戏ID)));
}

TEST_F(新闻, TheEventOfEachMonthAndTheSponsorshipClaimOnlyInItsMonths) {
    struct 月 {
        int 月份;
        const char* 事件;
        bool 赞助;
    };
    const 月 表[] = {{1, "本月事件:新年顾客暴增", false}, {2, "本月事件:无", false},
                     {3, "本月事件:神秘人赞助", true},     {4, "本月事件:无", false},
                     {5, "本月事件:神秘人赞助", true},     {6, "本月事件:无", false},
                     {7, "本月事件:暑期学生放假", false},  {8, "本月事件:暑期学生放假", false},
                     {9, "本月事件:无", false},            {10, "本月事件:神秘人赞助", true},
                     {11, "本月事件:无", false},           {12, "本月事件:神秘人赞助", true}};
    for (const 月& m : 表) {
        存档().当前月份 = m.月份;
        // Set again for every month, so the month alone decides whether the claim is offered.
        存档().本月事件可领取 = true;
        // Opening through the component rereads the month just written to the save.
        新闻面板_->打开面板();
        EXPECT_EQ(文本("本月事件"), m.事件) << m.月份;
        EXPECT_EQ(显示中("本月事件相关按钮"), m.赞助) << m.月份;
        EXPECT_EQ(可按("领取收益按钮"), m.赞助) << m.月份;
        if (m.赞助) {
            EXPECT_EQ(文本("收益文本"), "10000");
        }
        新闻面板_->关闭();
    }
}

TEST_F(新闻, TheSponsorshipIsPaidOnceThroughAFlyingCoin) {
    存档().当前月份 = 3;
    存档().本月事件可领取 = true;
    按("新闻图标");
    const int 之前 = 存档().钱;
    点("领取收益按钮");
    // The claim is used up at the tap, before the coin lands, so nothing can offer it again while
    // the money is on its way.
    EXPECT_FALSE(存档().本月事件可领取);
    EXPECT_FALSE(显示中("本月事件相关按钮"));
    EXPECT_EQ(存档().钱, 之前) << "the coins arrive when the coin lands";
    等金币落袋();
    EXPECT_EQ(存档().钱, 之前 + 10000);
    新闻面板_->领取收益按钮();  // as a second tap would, were the button still there
    等金币落袋();
    EXPECT_EQ(存档().钱, 之前 + 10000);
    点("关闭");
    按("新闻图标");
    EXPECT_FALSE(显示中("本月事件相关按钮"));
}

TEST_F(新闻, ANewSaveInMonthOneOffersNoClaimThoughTheFlagIsSet) {
    ASSERT_EQ(存档().当前月份, 1);
    // The flag alone is not enough: the month must also be one with a sponsor.
    ASSERT_TRUE(存档().本月事件可领取);
    按("新闻图标");
    EXPECT_EQ(文本("本月事件"), "本月事件:新年顾客暴增");
    EXPECT_FALSE(显示中("本月事件相关按钮"));
}

TEST_F(新闻, RankOneHasNoGapInItsSummary) {
    排到(1);
    按("新闻图标");
    const auto 我的 = 存档().我的游戏厅排名();
    EXPECT_EQ(文本("我的游戏厅"), "我的游戏厅:第1名，单次收益+" + 百分比文本(我的->顾客收益加成));
    EXPECT_EQ(子文本("排行榜1", "游戏名"), "我的游戏厅");
}

TEST_F(新闻, RankOneHundredNamesTheGapToRankNinetyNine) {
    排到(100);
    // 排到 left the base at whatever brings the total to 0. Back at 0, the player has the popularity
    // of the other sources, and the gap below is worked out from that.
    存档().基础人气 = 0;
    const auto& 第99名 = *数据::单例()->游戏厅排名字典.find(99)->second;
    按("新闻图标");
    EXPECT_EQ(文本("我的游戏厅"), "我的游戏厅:第100名，单次收益+0.00%(还差" +
                                      std::to_string(第99名.排名人气值 - 存档().人气()) + "人气成为第99名)");
    // With the player outside the rivals' ranks, each rival keeps the row of its own rank.
    for (const auto& [名次, 名字] : 存档().游戏厅全国排名) EXPECT_EQ(子文本("排行榜" + std::to_string(名次), "游戏名"), 名字);
}

TEST_F(新闻, ARivalRankHeldByThePlayerShowsMyArcadeUntilItMovesOn) {
    排到(10);
    按("新闻图标");
    EXPECT_EQ(子文本("排行榜10", "游戏名"), "我的游戏厅");
    engine::scene_object* 行 = 找("排行榜10");
    // The background marks the player's row; row 4, held by a rival, must not have it.
    EXPECT_TRUE(行->find_descendant("背景")->active_self());
    EXPECT_FALSE(找("排行榜4")->find_descendant("背景")->active_self());
    EXPECT_EQ(子文本("排行榜4", "收益"), 数据::单例()->游戏厅排名加成(4));
    const auto& 第9名 = *数据::单例()->游戏厅排名字典.find(9)->second;
    EXPECT_EQ(文本("我的游戏厅"), "我的游戏厅:第10名，单次收益+" +
                                      百分比文本(存档().我的游戏厅排名()->顾客收益加成) + "(还差" +
                                      std::to_string(第9名.排名人气值 - 存档().人气()) + "人气成为第9名)");
    点("关闭");
    // The rows are checked only after closing and reopening, when row 10 has to return to its
    // rival's name, background and gain.
    排到(9);
    按("新闻图标");
    EXPECT_EQ(子文本("排行榜10", "游戏名"), "咩咩游戏厅");
    // 行 was fetched before the reopening, so this also relies on the rows being reused rather than
    // rebuilt.
    EXPECT_FALSE(行->find_descendant("背景")->active_self());
    EXPECT_EQ(子文本("排行榜10", "收益"), 数据::单例()->游戏厅排名加成(10));
}

// The month's news opens over whatever panel is showing; closing it clears the swipe lock as written,
// yet a swipe must not slide the halls behind the panel still open below.
TEST_F(新闻, ASwipeAfterTheMonthsNewsClosedOverAnotherPanelLeavesTheHallsStill) {
    struct 例 {
        const char* 按钮;
        const char* 面板;
    };
    for (const 例& c : {例{"雇佣员工", "雇佣员工面板"}, 例{"购买游戏", "购买游戏面板"}, 例{"辅助设施", "设施面板"},
                        例{"举办活动", "举办活动面板"}, 例{"顾客图鉴", "顾客图鉴面板"}, 例{"招财猫", "招财猫广告"},
                        例{"设置", "设置面板"}, 例{"开发者", "开发者面板"}, 例{"街机1", "升级解锁设备面板"}}) {
        SCOPED_TRACE(c.面板);
        按(c.按钮);
        ASSERT_TRUE(面板打开(c.面板));
        // 179.9 + 0.2 seconds carries the timer over the month's end while the other panel is
        // open.
        存档().月份计时器 = 179.9f;
        过(0.2f);
        ASSERT_TRUE(面板打开("新闻面板"));
        点("关闭");
        // A swipe takes two frames: the touch begins in one and has moved 600 to the side in the
        // next.
        engine::input().touches = {{engine::touch_phase::began, {0, 0}}};
        过(frame);
        engine::input().touches = {{engine::touch_phase::moved, {600, 0}}};
        过(frame);
        // Clears the touch so that it does not carry over into the next round.
        engine::input() = {};
        EXPECT_EQ(场景->所在场景, 1) << "the halls stay behind the open panel";
        关掉(c.面板);
        ASSERT_FALSE(场景->有面板打开());
    }
    // The same swipe with nothing open must reach hall 2. Without this, the loop would also pass
    // if the gesture were too weak to slide anything.
    engine::input().touches = {{engine::touch_phase::began, {0, 0}}};
    过(frame);
    engine::input().touches = {{engine::touch_phase::moved, {600, 0}}};
    过(frame);
    engine::input() = {};
    EXPECT_EQ(场景->所在场景, 2) << "nothing open: the swipe slides";
}

}  // namespace
