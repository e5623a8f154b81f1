// Customer arrivals on the real scene and workbook: the popularity-driven interval, the network-fee
// chance, the cap of 15, the entrance queue and the one desk slot, recruiting with critical taps, and
// an arcade where no customer kind is unlocked yet.
#include <string>
#include <vector>

#include "platform/random.h"
#include "platform/widgets.h"
#include "simulation/场景设备.h"
#include "simulation/顾客.h"
#include "游戏夹具.h"

namespace {

using engine::log_level;

class 顾客刷新 : public 游戏夹具 {
protected:
    std::size_t 到店人数() const { return 日志次数(log_level::info, "出现顾客"); }
    float 招募进度() {
        auto* 图 = 所属对象(*根, "招募顾客进度")->get_component<engine::image>();
        return 图 ? 图->fill_amount : -1;
    }
};

}  // namespace

TEST_F(顾客刷新, WithTheLowestFeeEveryIntervalBringsACustomer) {
    开始();
    const float 间隔 = 场景->刷出顾客速度;
    ASSERT_GT(间隔, 0);
    过(间隔 - 0.1f);
    EXPECT_EQ(到店人数(), 0u);
    过(0.2f);
    EXPECT_EQ(到店人数(), 1u);
    过(间隔);
    EXPECT_EQ(到店人数(), 2u);
    EXPECT_EQ(场景->当前存在顾客数量, 2);
    EXPECT_FLOAT_EQ(场景->刷出顾客速度, 存档().刷出顾客速度());
}

TEST_F(顾客刷新, AHigherFeeBringsProportionallyFewerCustomers) {
    存档().当前网费倍率 = 4;
    开始();
    const float 间隔 = 场景->刷出顾客速度;
    const int 间隔数 = 200;
    for (int i = 0; i < static_cast<int>(间隔数 * 间隔 * 60); ++i) {
        // Kept out of the holiday months, whose extra customers ignore the fee.
        if (存档().月份计时器 > 170) 存档().月份计时器 = 0;
        // Everyone is served at once, so the cap never interferes.
        if (auto* 顾客 = 场景->当前等待上机顾客.get(); 顾客 && 顾客->可以上机) 按下按钮(顾客->object(), "点击区域");
        过(frame);
    }
    const double 比例 = static_cast<double>(到店人数()) / 间隔数;
    EXPECT_GT(比例, 0.15);
    EXPECT_LT(比例, 0.35);
}

TEST_F(顾客刷新, NoRollWhileFifteenArePresentAndOneRightAfterOneLeaves) {
    开始();
    for (int i = 0; i < 15; ++i) 场景->刷新顾客();
    ASSERT_EQ(场景->当前存在顾客数量, 15);
    const std::size_t 之前 = 到店人数();
    // The first customer reaches the desk after a second and leaves angrily 15 s later; until then
    // the spawn timer runs past the interval without a roll.
    int 帧 = 0;
    while (场景->当前存在顾客数量 == 15 && 帧 < 60 * 30) {
        过(frame);
        ++帧;
    }
    ASSERT_EQ(场景->当前存在顾客数量, 14);
    EXPECT_EQ(到店人数(), 之前);
    EXPECT_GT(场景->顾客刷新计时器, 场景->刷出顾客速度);
    过(frame);
    EXPECT_EQ(到店人数(), 之前 + 1);
    EXPECT_FLOAT_EQ(场景->顾客刷新计时器, 0);
}

TEST_F(顾客刷新, TheSecondCustomerIsCalledOnlyWhenTheDeskIsFree) {
    开始();
    场景->刷新顾客();
    场景->刷新顾客();
    ASSERT_EQ(场景->待上机顾客列表.size(), 2u);
    const engine::ref<顾客> 第一位 = 场景->待上机顾客列表[0];
    const engine::ref<顾客> 第二位 = 场景->待上机顾客列表[1];
    过(frame);
    EXPECT_EQ(场景->当前等待上机顾客, 第一位);
    EXPECT_EQ(第一位->当前所在点位, "1");
    EXPECT_EQ(第二位->当前所在点位, "0");
    过(5);
    EXPECT_EQ(场景->当前等待上机顾客, 第一位);
    EXPECT_EQ(第二位->当前所在点位, "0");
    ASSERT_TRUE(第一位->可以上机);
    按下按钮(第一位->object(), "点击区域");
    EXPECT_FALSE(场景->当前等待上机顾客);
    过(frame);
    EXPECT_EQ(场景->当前等待上机顾客, 第二位);
    EXPECT_EQ(第二位->当前所在点位, "1");
}

TEST_F(顾客刷新, ACustomerThatIsNeverServedLeavesTheDeskSlotAfterItIsGone) {
    开始();
    场景->刷新顾客();
    场景->刷新顾客();
    const engine::ref<顾客> 第一位 = 场景->待上机顾客列表[0];
    const engine::ref<顾客> 第二位 = 场景->待上机顾客列表[1];
    过(1 + 15 - 0.1f);
    EXPECT_FALSE(第一位->生气);
    过(0.2f);
    EXPECT_TRUE(第一位->生气);
    EXPECT_EQ(场景->当前等待上机顾客, 第一位);
    EXPECT_EQ(第二位->当前所在点位, "0");
    const int 在场 = 场景->当前存在顾客数量;
    过(1.2f);
    EXPECT_FALSE(第一位);
    EXPECT_EQ(场景->当前等待上机顾客, 第二位);
    EXPECT_EQ(场景->当前存在顾客数量, 在场 - 1);
}

TEST_F(顾客刷新, TheDeskClerkCallsTheWaitingCustomer) {
    ASSERT_GE(存档().员工列表.size(), 1u);
    存档().员工列表[0]->已解锁 = true;
    开始();
    场景->刷新顾客();
    const engine::ref<顾客> 顾客 = 场景->待上机顾客列表[0];
    过(1 + 2.1f);
    ASSERT_TRUE(顾客);
    EXPECT_TRUE(顾客->上机设备 || 顾客->生气);
    EXPECT_FALSE(场景->当前等待上机顾客 == 顾客 && !顾客->生气);
}

TEST_F(顾客刷新, RecruitTapsCountOneTwoOrFiveAndTenBringACustomer) {
    开始();
    for (std::uint32_t 种子 : {1u, 2u, 3u, 4u, 5u, 6u}) {
        // The same draws the button makes, one per tap, until a customer arrives.
        engine::seed_random(种子);
        std::vector<int> 预计;
        for (int 总 = 0; 总 < 10;) {
            const float x = engine::random_float(0, 1);
            预计.push_back(x <= 0.1f ? 5 : x <= 0.35f ? 2 : 1);
            总 += 预计.back();
        }
        场景->招募顾客点击次数 = 0;
        engine::seed_random(种子);
        const int 人数 = 场景->当前存在顾客数量;
        int 总 = 0;
        for (std::size_t i = 0; i < 预计.size(); ++i) {
            按("招募顾客");
            总 += 预计[i];
            if (总 < 10) {
                EXPECT_EQ(场景->招募顾客点击次数, 总);
                EXPECT_FLOAT_EQ(招募进度(), 总 / 10.0f);
                EXPECT_EQ(场景->当前存在顾客数量, 人数);
            }
        }
        EXPECT_EQ(场景->招募顾客点击次数, 0) << "the excess over ten is lost";
        EXPECT_EQ(场景->当前存在顾客数量, 人数 + 1);
        过(0.2f);
        EXPECT_FLOAT_EQ(招募进度(), 0);
    }
}

TEST_F(顾客刷新, RecruitSpawnsIgnoreTheCap) {
    开始();
    for (int i = 0; i < 15; ++i) 场景->刷新顾客();
    for (int i = 0; i < 10 && 场景->当前存在顾客数量 == 15; ++i) 按("招募顾客");
    EXPECT_EQ(场景->当前存在顾客数量, 16);
}

TEST_F(顾客刷新, HolidayCustomersComeEvenWithFifteenPresent) {
    存档().本月可额外刷新顾客 = true;
    存档().刷新额外顾客倒计时 = 5;
    开始();
    for (int i = 0; i < 15; ++i) 场景->刷新顾客();
    过(5.1f);  // nobody has left yet: the desk customer is still waiting
    EXPECT_EQ(场景->当前存在顾客数量, 16);
    过(5);
    EXPECT_EQ(场景->当前存在顾客数量, 17);
}

TEST_F(顾客刷新, WithNoUnlockedKindNobodyComesAndTheGameSaysWhy) {
    for (const auto& 种类 : 存档().顾客列表) 种类->解锁人气 = 1 << 30;
    开始();
    过(场景->刷出顾客速度 + 1);
    EXPECT_EQ(场景->当前存在顾客数量, 0);
    EXPECT_EQ(到店人数(), 0u);
    EXPECT_TRUE(日志.contains(log_level::warning, "没有已解锁的顾客类型"));
    EXPECT_EQ(日志.count(log_level::error), 0u);
}

TEST_F(顾客刷新, EnteringTheArcadeEmptiesTheRecruitBarButKeepsItsCount) {
    开始();
    场景->招募顾客点击次数 = 7;
    场景->返回首页();
    开始();
    EXPECT_EQ(场景->招募顾客点击次数, 7);
    EXPECT_FLOAT_EQ(招募进度(), 0);
}
