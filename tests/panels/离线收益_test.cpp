// The offline earnings: the time away capped at twelve hours, paid at the earning speed, taken at
// the single rate or doubled through an advert, never both.
#include <chrono>
#include <limits>
#include <string>

#include "data/设备类.h"
#include "data/设施类.h"
#include "panels/离线收益.h"
#include "services/方法.h"
#include "单个面板夹具.h"

namespace {

using namespace std::chrono_literals;
using showing = engine::scripted_advert_provider::showing;

// Each test fixes the earning speed first and the time away second, because 离开了 opens the panel
// and the amounts are worked out at that moment.
class 离线 : public 单个面板夹具 {
protected:
    离线收益* 面板_ = nullptr;

    void SetUp() override {
        单个面板夹具::SetUp();
        所在面板 = "离线收益面板";
        面板_ = 面板组件<离线收益>();
        ASSERT_NE(面板_, nullptr);
    }

    // Only the first facility earns, at exactly this many coins a minute.
    void 赚速为(int 每分钟) {
        // Level 0 takes every machine out of the sum. Anything else that still earned would fail
        // the ASSERT at the end.
        for (auto& [种类, 设备] : 存档().设备字典)
            for (auto& 台 : 设备) 台->主机等级 = 0;
        存档().设施列表.front()->已解锁 = 每分钟 > 0;
        存档().设施列表.front()->设施赚速 = 每分钟;
        ASSERT_EQ(存档().赚钱速度(), 每分钟);
    }

    // The player last ran the game 离开 before this start.
    void 离开了(engine::tick_duration 离开) {
        存档().登录时间 = 方法::当前时间();
        // Only the distance between the two times matters. A negative 离开 puts the offline time
        // after the login, as a clock set back would.
        存档().离线时间 = 存档().登录时间 - 离开;
        面板_->打开面板();
    }
};

TEST_F(离线, HalfAnHourAtOneHundredTwentyAMinute) {
    赚速为(120);
    离开了(30min);
    EXPECT_TRUE(面板打开("离线收益面板"));
    EXPECT_TRUE(场景->禁用滑动检测);
    // 30 minutes at 120 a minute make 3600, and the advert's amount is twice that.
    EXPECT_EQ(面板_->离线收益1, 3600);
    EXPECT_EQ(面板_->离线收益2, 7200);
    EXPECT_EQ(文本("收益详情文本"), "最大离线时间：12小时\n累计时间：0小时30分钟0秒\n累计收益：3600");
    EXPECT_EQ(文本("收益文本"), "3600");
    EXPECT_EQ(文本("双倍收益文本"), "7200");
}

TEST_F(离线, ThreeDaysAwayAreCappedAtTwelveHours) {
    赚速为(120);
    离开了(72h);
    // 43200 seconds are the twelve hours, at 120 / 60 = 2 coins a second. Uncapped, the 72 hours
    // would give 518400.
    EXPECT_EQ(面板_->离线收益1, 43200 * 2);
    EXPECT_EQ(文本("收益详情文本"), "最大离线时间：12小时\n累计时间：12小时0分钟0秒\n累计收益：86400");
}

TEST_F(离线, AmountsBeyondWhatCoinsCanHoldStopAtTheMost) {
    赚速为(3'000'000);  // twelve hours of it: 2160000000 coins
    离开了(12h);
    EXPECT_EQ(面板_->离线收益1, std::numeric_limits<int>::max());
    EXPECT_EQ(面板_->离线收益2, std::numeric_limits<int>::max());
    // 720 minutes of it make 1440000000, which fits an int, while the double, 2880000000, does
    // not; each amount is capped on its own.
    赚速为(2'000'000);
    离开了(12h);
    EXPECT_EQ(面板_->离线收益1, 1'440'000'000);
    EXPECT_EQ(面板_->离线收益2, std::numeric_limits<int>::max()) << "the double stops at the most too";
}

TEST_F(离线, NothingToClaimWhenTheClockWasSetBackOrNothingEarns) {
    struct 情形 {
        const char* 名;
        int 赚速;
        engine::tick_duration 离开;
    };
    // Without a floor at 0, the first case would come to -120 minutes times 120, that is -14400
    // coins.
    for (const 情形& c : {情形{"clock set back", 120, -2h}, 情形{"earning speed 0", 0, 3h}}) {
        赚速为(c.赚速);
        离开了(c.离开);
        EXPECT_EQ(面板_->离线收益1, 0) << c.名;
        EXPECT_EQ(面板_->离线收益2, 0) << c.名;
        const int 之前 = 存档().钱;
        点("领取按钮");
        点("双倍领取按钮");
        等金币落袋();
        EXPECT_EQ(存档().钱, 之前) << c.名;
        // With nothing to double, the player must not be made to watch an advert.
        EXPECT_EQ(广告网络->shows(), 0) << c.名;
    }
}

TEST_F(离线, TakingTheSingleAmountLeavesNothingToDouble) {
    赚速为(120);
    离开了(30min);
    const int 之前 = 存档().钱;
    点("领取按钮");
    // Both amounts and the time shown drop to 0 at the tap, before the coin lands, so the double
    // button pressed next finds nothing.
    EXPECT_EQ(面板_->离线收益1, 0);
    EXPECT_EQ(文本("收益文本"), "0");
    EXPECT_EQ(文本("双倍收益文本"), "0");
    EXPECT_EQ(文本("收益详情文本"), "最大离线时间：12小时\n累计时间：0小时0分钟0秒\n累计收益：0");
    点("双倍领取按钮");
    等金币落袋();
    EXPECT_EQ(存档().钱, 之前 + 3600);
    EXPECT_EQ(广告网络->shows(), 0);
}

TEST_F(离线, TheDoubleAmountComesAfterTheAdvertAndLeavesNothingSingle) {
    赚速为(120);
    离开了(30min);
    const int 之前 = 存档().钱;
    点("双倍领取按钮");
    // The advert starts at the tap, and the money is checked only after the wait.
    EXPECT_EQ(广告网络->shows(), 1);
    等金币落袋();
    EXPECT_EQ(存档().钱, 之前 + 7200);
    EXPECT_EQ(面板_->离线收益1, 0);
    点("领取按钮");
    等金币落袋();
    EXPECT_EQ(存档().钱, 之前 + 7200);
}

TEST_F(离线, AnAdvertClosedEarlyOrNotReadyPaysNothingAndBothButtonsStayUsable) {
    赚速为(120);
    离开了(30min);
    const int 之前 = 存档().钱;
    广告网络->show_script = {showing::closed_early};
    点("双倍领取按钮");
    等金币落袋();
    EXPECT_EQ(存档().钱, 之前);
    // A failed advert must not use up the amounts: the single 3600 can still be taken below.
    EXPECT_EQ(面板_->离线收益2, 7200);
    点("领取按钮");
    等金币落袋();
    EXPECT_EQ(存档().钱, 之前 + 3600);
}

TEST_F(离线, ClosingForfeitsTheAmountAndFreesSwipes) {
    赚速为(120);
    离开了(30min);
    点("关闭面板");
    EXPECT_FALSE(面板打开("离线收益面板"));
    EXPECT_FALSE(场景->禁用滑动检测);
    // Reopened at once, the panel would work out the same 3600 from the unchanged times; this wait
    // lets the running game update the offline time first.
    过(1.1f);
    面板_->打开面板();
    EXPECT_EQ(面板_->离线收益1, 0) << "the loop has moved the offline time past the login";
}

}  // namespace
