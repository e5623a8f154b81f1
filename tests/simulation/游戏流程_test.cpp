// The scene controller's flow on the real scene and workbook: the home screen, entering the arcade,
// the one-second tick, the front-desk income period, months and holidays, activities, the auto-save
// and the return to the home screen.
#include <fstream>
#include <string>
#include <vector>

#include "platform/widgets.h"
#include "services/存档管理.h"
#include "simulation/垃圾.h"
#include "simulation/场景设备.h"
#include "simulation/游戏场景.h"
#include "simulation/顾客.h"
#include "游戏夹具.h"

namespace {

using engine::log_level;

class 游戏流程 : public 游戏夹具 {
protected:
    std::string 文本(const std::string& 名称) {
        engine::scene_object* 对象 = 所属对象(*根, 名称);
        auto* 标签 = 对象 ? 对象->get_component<engine::text_label>() : nullptr;
        return 标签 ? 标签->text : "<none>";
    }
    // Reads the object's own active flag, not its parents'; a name that is not found counts as not
    // showing.
    bool 显示中(const std::string& 名称) {
        engine::scene_object* 对象 = 所属对象(*根, 名称);
        return 对象 && 对象->active_self();
    }
    // Steps single frames until the one-second tick has happened `次数` times.
    void 等待秒跳(int 次数) {
        // A tick is seen by 计时器 falling from one frame to the next, because the tick sets it back.
        // The loop has no time limit, so call this with the arcade open; on the home screen the
        // timer stands still.
        for (int 已跳 = 0; 已跳 < 次数;) {
            const float 之前 = 场景->计时器;
            过(frame);
            if (场景->计时器 < 之前) ++已跳;
        }
    }
};

}  // namespace

TEST_F(游戏流程, ANewSaveWaitsOnTheHomeScreenWithTheStartText) {
    EXPECT_EQ(场景->所在场景, 0);
    EXPECT_EQ(文本("开始游戏文本"), "开始游戏");
    EXPECT_TRUE(显示中("开始游戏场景"));
    EXPECT_EQ(场景->赚速倒计时, 60);
    EXPECT_TRUE(存档().新存档);
}

TEST_F(游戏流程, OnTheHomeScreenNoGameTimePasses) {
    // 400 seconds would cover two months of 180 and six income periods of 61 ticks, so a clock
    // left running on the home screen would show in the checks below.
    过(400);
    EXPECT_FLOAT_EQ(存档().月份计时器, 0);
    EXPECT_EQ(存档().当前月份, 1);
    EXPECT_EQ(场景->赚速倒计时, 60);
    EXPECT_FLOAT_EQ(场景->顾客刷新计时器, 0);
    EXPECT_FLOAT_EQ(场景->事件倒计时, 0);
    EXPECT_EQ(存档().前台待领取收益, 0);
    EXPECT_EQ(日志次数(log_level::info, "出现顾客"), 0u);
}

TEST_F(游戏流程, PressingStartEntersTheArcadeHallAndTakesTheNewSavePath) {
    开始();
    EXPECT_EQ(场景->所在场景, 1);
    EXPECT_FALSE(存档().新存档);
    EXPECT_FALSE(显示中("开始游戏场景"));
    EXPECT_FLOAT_EQ(场景->刷出顾客速度, 存档().刷出顾客速度());
    EXPECT_FLOAT_EQ(场景->事件倒计时, 60);
    EXPECT_FLOAT_EQ(场景->自动存档倒计时, 60);
    // 81 is the 65 numbered points, 0 to 64 as 演员夹具 lays them out, plus the 16 machines, which are
    // stops on the routes too.
    EXPECT_EQ(场景->路径字典.size(), 81u);
    EXPECT_EQ(场景->设备字典.size(), 16u);
    EXPECT_FALSE(显示中("待解锁蒙版"));
    EXPECT_TRUE(面板打开("新闻面板"));
    EXPECT_FALSE(面板打开("离线收益面板"));
    EXPECT_EQ(日志.count(log_level::error), 0u);
}

TEST_F(游戏流程, TheFirstFrontDeskIncomeComesOnTheSixtyFirstTick) {
    开始();
    const int 赚速 = 存档().赚钱速度();
    ASSERT_GT(赚速, 0);
    // The countdown goes from 60 to 0 in these 60 ticks without paying; the tick that finds it at
    // 0 pays and sets it back to 60. One period is therefore 61 ticks, which is why the second
    // payment is awaited with 61.
    等待秒跳(60);
    EXPECT_EQ(存档().前台待领取收益, 0);
    EXPECT_EQ(场景->赚速倒计时, 0);
    等待秒跳(1);
    EXPECT_EQ(存档().前台待领取收益, 赚速);
    EXPECT_EQ(场景->赚速倒计时, 60);
    等待秒跳(61);
    EXPECT_EQ(存档().前台待领取收益, 2 * 赚速);
}

TEST_F(游戏流程, ALongFrameGivesOneTickAndDropsTheOvershoot) {
    开始();
    // One step of 1.7 s passes the one-second mark once and the timer restarts at 0. Had the extra
    // 0.7 s been kept, the 0.5 s below would make 1.2 and bring a second tick.
    w.step(1.7f);
    EXPECT_FLOAT_EQ(场景->计时器, 0);
    EXPECT_EQ(场景->赚速倒计时, 59);
    过(0.5f);
    EXPECT_EQ(场景->赚速倒计时, 59);
}

TEST_F(游戏流程, EveryTickStampsTheOfflineTimeAndRefreshesTheHud) {
    开始();
    存档().钱 = 4321;
    const engine::date_time 之前 = 存档().离线时间;
    等待秒跳(1);
    // Holds because 过 moves the fake clock along with the world; w.step alone would leave the
    // local time unchanged.
    EXPECT_GT(存档().离线时间.ticks(), 之前.ticks());
    EXPECT_EQ(文本("金币文本"), "4321");
    EXPECT_EQ(文本("人气文本"), std::to_string(存档().人气()));
    EXPECT_EQ(文本("赚钱速度文本"), std::to_string(存档().赚钱速度()));
    EXPECT_EQ(文本("前台收益文本"), "0");
}

TEST_F(游戏流程, CollectingTheFrontDeskIncomeFliesItToTheCounter) {
    开始();
    过(1);
    const int 之前 = 存档().钱;
    按("前台金币收益");  // nothing waiting: nothing happens
    过(1);
    EXPECT_EQ(存档().钱, 之前);
    存档().前台待领取收益 = 250;
    按("前台金币收益");
    EXPECT_EQ(存档().前台待领取收益, 0);
    EXPECT_EQ(存档().钱, 之前);  // only when the coin lands
    过(0.6f);
    EXPECT_EQ(存档().钱, 之前 + 250);
}

TEST_F(游戏流程, WithoutItsCounterObjectTheDeskIncomeStaysAtTheDesk) {
    开始();
    存档().前台待领取收益 = 50;
    // The button goes with the object, so the collecting method is called directly below. The
    // income must stay at the desk when there is nowhere for the coin to start.
    engine::world::current().destroy_now(根->find_descendant("前台金币收益"));
    场景->前台金币收益();
    过(1);
    EXPECT_EQ(存档().前台待领取收益, 50);
    EXPECT_EQ(存档().钱, 1000);
}

TEST_F(游戏流程, MonthTwelveRollsOverIntoANewYear) {
    存档().当前月份 = 12;
    // One frame of about 0.0167 s takes 179.99 past the month's 180, so the rollover falls in the
    // first frame after entry.
    存档().月份计时器 = 179.99f;
    存档().本月事件可领取 = false;
    开始();
    过(frame);
    EXPECT_EQ(存档().当前月份, 1);
    EXPECT_EQ(存档().当前年份, 2);
    EXPECT_TRUE(存档().本月事件可领取);
    // The month timer restarts at 0 and does not carry over the small excess past 180.
    EXPECT_FLOAT_EQ(存档().月份计时器, 0);
    std::vector<std::string> 月份日志;
    for (const auto& 行 : 日志.lines())
        if (行.text.rfind("进入第", 0) == 0) 月份日志.push_back(行.text);
    // The order matters: the year is logged before the month, and the month's line already carries
    // the new year.
    EXPECT_EQ(月份日志, (std::vector<std::string>{"进入第2年", "进入第2年第1月"}));
    EXPECT_EQ(文本("新闻图标文本"), "一月新闻");
}

TEST_F(游戏流程, AMonthLastsOneHundredEightySecondsOfPlay) {
    开始();
    过(179);
    EXPECT_EQ(存档().当前月份, 1);
    过(1.1f);
    EXPECT_EQ(存档().当前月份, 2);
    EXPECT_EQ(文本("新闻图标文本"), "二月新闻");
    EXPECT_TRUE(日志.contains(log_level::info, "进入第1年第2月"));
}

TEST_F(游戏流程, HolidayMonthsBringACustomerEveryFiveSeconds) {
    存档().当前月份 = 6;
    存档().月份计时器 = 179.99f;
    存档().当前网费倍率 = 5;  // the extra customers ignore the fee
    开始();
    过(frame);
    ASSERT_EQ(存档().当前月份, 7);
    EXPECT_TRUE(存档().本月可额外刷新顾客);
    EXPECT_FLOAT_EQ(存档().刷新额外顾客倒计时, 5);
    // Counted after the rollover, so customers logged before this point do not blur the
    // five-second check: nothing at 4.9 s, one more at 5.1 s.
    const std::size_t 开始时 = 日志次数(log_level::info, "出现顾客");
    过(4.9f);
    EXPECT_EQ(日志次数(log_level::info, "出现顾客"), 开始时);
    过(0.2f);
    EXPECT_EQ(日志次数(log_level::info, "出现顾客"), 开始时 + 1);
    过(5);
    // At least two by 10.1 s, which leaves room for an ordinary arrival besides the holiday ones.
    EXPECT_GE(日志次数(log_level::info, "出现顾客"), 开始时 + 2);
}

TEST_F(游戏流程, AnOrdinaryMonthStopsTheHolidayCustomers) {
    存档().当前月份 = 8;
    // Set beforehand so that the roll from month 8 into 9 has to clear it.
    存档().本月可额外刷新顾客 = true;
    存档().月份计时器 = 179.99f;
    开始();
    过(frame);
    ASSERT_EQ(存档().当前月份, 9);
    EXPECT_FALSE(存档().本月可额外刷新顾客);
}

TEST_F(游戏流程, RunningActivitiesCountDownOncePerTickAndEnd) {
    ASSERT_FALSE(存档().活动列表.empty());
    auto& 活动 = *存档().活动列表.front();
    活动.已解锁 = true;
    活动.倒计时 = 3;
    开始();
    等待秒跳(2);
    EXPECT_TRUE(活动.已解锁);
    EXPECT_FLOAT_EQ(活动.倒计时, 1);
    等待秒跳(1);
    EXPECT_FALSE(活动.已解锁);
    EXPECT_FLOAT_EQ(活动.倒计时, 0);
}

TEST_F(游戏流程, TheTemporarySpawnBoostEndsOnTheFrameAfterItsCountdown) {
    存档().临时加倍顾客刷新速度 = true;
    存档().临时加倍顾客刷新倒计时 = 1;
    开始();
    int 帧 = 0;
    while (存档().临时加倍顾客刷新倒计时 > 0 && 帧++ < 120) 过(frame);
    // One second is about 60 frames; 59 allows for rounding in the float countdown, and the loop's
    // limit of 120 stops a countdown that does not move.
    EXPECT_GE(帧, 59);
    EXPECT_TRUE(存档().临时加倍顾客刷新速度) << "still on in the frame that reached 0";
    过(frame);
    EXPECT_FALSE(存档().临时加倍顾客刷新速度);
}

TEST_F(游戏流程, TheGameSavesItselfEverySixtySeconds) {
    开始();
    过(59.9f);
    EXPECT_FALSE(日志.contains(log_level::info, "存档成功"));
    过(0.2f);
    EXPECT_EQ(日志次数(log_level::info, "存档成功"), 1u);
    EXPECT_TRUE(std::filesystem::exists(数据目录 / "存档" / "游戏存档" / "游戏存档.save"));
    过(60);
    // 120.1 s have passed in total, so the second save is due at 120 and a third is not.
    EXPECT_EQ(日志次数(log_level::info, "存档成功"), 2u);
    EXPECT_GT(场景->自动存档倒计时, 0);
}

TEST_F(游戏流程, AFailedAutoSaveKeepsItsErrorAndIsNotReportedAsSaved) {
    // A folder where the save file should be: the atomic rename cannot replace it.
    std::filesystem::create_directories(数据目录 / "存档" / "游戏存档" / "游戏存档.save");
    开始();
    过(60.1f);
    EXPECT_TRUE(日志.contains(log_level::error, "[存档管理] 保存游戏存档失败"));
    EXPECT_FALSE(日志.contains(log_level::info, "存档成功"));
    EXPECT_GT(场景->自动存档倒计时, 0) << "the next auto-save follows as usual";
    EXPECT_TRUE(存档管理::单例()->最近保存().失败中);
}

TEST_F(游戏流程, ALoadedSaveContinuesAndTakesTheOfflinePath) {
    开始();
    过(60.1f);  // the auto-save writes the file
    const int 存下的钱 = 存档().钱;
    存档().钱 = 存下的钱 + 777;  // changed after the save: the file keeps the saved amount
    // Drops the first world but leaves the data folder in place, so 载入 finds the saved file and
    // sets 根 and 场景 anew; pointers into the old scene must not be used after this.
    w.reset();
    // Without this, messages from the first load could satisfy the check for a successful read.
    日志.clear();
    载入();
    EXPECT_TRUE(日志.contains(log_level::info, "成功读取存档"));
    EXPECT_FALSE(存档().新存档);
    EXPECT_EQ(存档().钱, 存下的钱);
    EXPECT_EQ(文本("开始游戏文本"), "继续游戏");
    开始();
    EXPECT_EQ(场景->所在场景, 1);
    EXPECT_TRUE(面板打开("离线收益面板"));
    EXPECT_FALSE(面板打开("新闻面板"));
}

TEST_F(游戏流程, ReturningHomeClearsTheArcadeAndStopsTime) {
    开始();
    for (int i = 0; i < 3; ++i) 场景->刷新顾客();
    过(30);
    ASSERT_GT(场景->当前存在顾客数量, 0);
    场景->返回首页();
    EXPECT_EQ(场景->所在场景, 0);
    EXPECT_EQ(场景->当前存在顾客数量, 0);
    EXPECT_TRUE(场景->待上机顾客列表.empty());
    EXPECT_FALSE(场景->当前等待上机顾客);
    EXPECT_TRUE(场景->垃圾列表.empty());
    EXPECT_TRUE(场景->损坏机器列表.empty());
    EXPECT_EQ(文本("开始游戏文本"), "继续游戏");
    engine::scene_object* 首页 = 所属对象(*根, "开始游戏场景");
    ASSERT_NE(首页, nullptr);
    EXPECT_TRUE(首页->active_self());
    // The home screen must be the last child of its parent after the return.
    EXPECT_EQ(首页->sibling_index() + 1, static_cast<int>(首页->parent()->child_count()));
    for (const char* 员工 : {"前台", "保洁", "网管", "保安"}) EXPECT_FALSE(显示中(员工)) << 员工;
    // One frame lets objects marked for destruction go before the tags are counted.
    过(frame);
    EXPECT_EQ(标签数量("顾客"), 0u);
    const float 月份计时 = 存档().月份计时器;
    const int 收益倒计时 = 场景->赚速倒计时;
    过(100);
    EXPECT_FLOAT_EQ(存档().月份计时器, 月份计时);
    EXPECT_EQ(场景->赚速倒计时, 收益倒计时);
    EXPECT_EQ(场景->当前存在顾客数量, 0);
}

TEST_F(游戏流程, TheIncomeCounterKeepsRunningAcrossAReturnHome) {
    开始();
    等待秒跳(10);
    场景->返回首页();
    开始();
    // Ten ticks took the countdown from 60 to 50; neither leaving nor entering again sets it back.
    EXPECT_EQ(场景->赚速倒计时, 50);
}

TEST_F(游戏流程, TheLoadingWaitGivesUpAfterItsFramesAndTheLocalClockStandsStillWhileItWaits) {
    w.reset();
    std::string 错误;
    根 = 载入游戏场景(注册面板组件, 错误);
    ASSERT_NE(根, nullptr) << 错误;
    const std::int64_t 开始时 = engine::local_clock::now_ticks();
    // A limit of one frame is too short for the load, so the wait fails with its message; the
    // later call carries on with the same scene.
    EXPECT_FALSE(等待加载完成(frame, 1, 错误));
    EXPECT_EQ(错误, "the workbook and the save were not ready after 1 frames");
    EXPECT_EQ(w.frame_count(), 1u);
    错误.clear();
    ASSERT_TRUE(等待加载完成(frame, 600, 错误)) << 错误;
    const std::uint64_t 用了 = w.frame_count();
    EXPECT_TRUE(等待加载完成(frame, 600, 错误));
    EXPECT_EQ(w.frame_count(), 用了);  // loaded already: not one frame more
    // The wait steps the world without advancing the fake clock, unlike 过, so loading uses up no
    // local time.
    EXPECT_EQ(engine::local_clock::now_ticks(), 开始时);
}
