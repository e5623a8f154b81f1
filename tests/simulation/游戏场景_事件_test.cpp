// Incidents: the roll every 60 seconds and its caps — three pieces of garbage, three damaged machines,
// one hacked machine — garbage at numbered waypoints, cleaning by a tap for a flying hundred, and the
// draws the staff use to find incidents.
#include <set>
#include <string>

#include "simulation/垃圾.h"
#include "演员夹具.h"

namespace {

class 事件测试 : public 演员夹具 {
protected:
    void SetUp() override {
        演员夹具::SetUp();
        for (int i = 0; i < 5; ++i) 加设备(i + 1, 演员测试::街机名[static_cast<std::size_t>(i)], 1, 1);
        进入();
        场景->事件倒计时 = 60;
    }

    // The scene's incident step, every frame, while time passes.
    void 滚(float 秒数) {
        for (int i = 0; i < static_cast<int>(秒数 * 60.0f + 0.5f); ++i) {
            场景->刷新事件();
            w.step(frame);
        }
    }
    int 事件数() const {
        return 场景->当前垃圾数量 + 场景->当前损坏机器数量 + (场景->当前被破解机器 ? 1 : 0);
    }
    static void 点(垃圾* 片) { 片->object().get_component<engine::button>()->click(); }
};

}  // namespace

TEST_F(事件测试, TheFirstIncidentComesSixtySecondsAfterEntryAndTheNextSixtyLater) {
    滚(59.9f);
    EXPECT_EQ(事件数(), 0);
    滚(0.2f);
    EXPECT_EQ(事件数(), 1);
    EXPECT_GT(场景->事件倒计时, 59);
    滚(59.5f);
    EXPECT_EQ(事件数(), 1);
    滚(0.6f);
    EXPECT_EQ(事件数(), 2);
}

TEST_F(事件测试, IncidentsStopAtTheirCapsAndEveryFrameDrawsAgainThen) {
    场景->事件倒计时 = 0;
    for (int i = 0; i < 400 && 事件数() < 7; ++i) {
        场景->事件倒计时 = 0;
        滚(frame);
    }
    EXPECT_EQ(场景->当前垃圾数量, 3);
    EXPECT_EQ(场景->垃圾列表.size(), 3u);
    EXPECT_EQ(场景->当前损坏机器数量, 3);
    EXPECT_NE(场景->当前被破解机器.get(), nullptr);
    // At every cap the countdown stays spent and nothing more happens, frame after frame.
    场景->事件倒计时 = 0;
    滚(5);
    EXPECT_LE(场景->事件倒计时, 0);
    EXPECT_EQ(事件数(), 7);
    // Cleaning one piece lets the next garbage roll succeed.
    点(场景->垃圾列表.front().get());
    EXPECT_EQ(场景->当前垃圾数量, 2);
    ASSERT_TRUE(等到([&] {
        场景->刷新事件();
        return 场景->当前垃圾数量 == 3;
    }, 5));
    EXPECT_GT(场景->事件倒计时, 59);
}

TEST_F(事件测试, ADamageRollWithNoMachineLeftDamagesNothingButRestartsTheCountdown) {
    for (auto& [id, 机] : 场景->设备字典) 机->破解中 = true;
    场景->当前被破解机器 = 场景->设备字典.begin()->second;
    场景->当前垃圾数量 = 3;
    场景->事件倒计时 = 0;
    ASSERT_TRUE(等到([&] {
        场景->刷新事件();
        return 场景->事件倒计时 > 0;
    }, 5));
    EXPECT_FLOAT_EQ(场景->事件倒计时, 60);
    EXPECT_EQ(场景->当前损坏机器数量, 0);
    EXPECT_TRUE(场景->损坏机器列表.empty());
}

TEST_F(事件测试, OnlyOneMachineIsHackedAtATimeAndNeverADamagedOne) {
    场景->破解机器();
    场景设备* 第一台 = 场景->当前被破解机器.get();
    ASSERT_NE(第一台, nullptr);
    for (int i = 0; i < 10; ++i) 场景->破解机器();
    int 被破解 = 0;
    for (auto& [id, 机] : 场景->设备字典) 被破解 += 机->破解中 ? 1 : 0;
    EXPECT_EQ(被破解, 1);
    EXPECT_EQ(场景->获取破解设备(), 第一台);
    // A damaged or hacked machine is never damaged again.
    for (int i = 0; i < 10; ++i) 场景->损坏机器();
    EXPECT_EQ(场景->当前损坏机器数量, 4);
    EXPECT_FALSE(第一台->损坏中);
}

TEST_F(事件测试, GarbageLiesAtAnyNumberedWaypointAndKnowsWhere) {
    std::set<std::string> 点位名;
    for (int i = 0; i < 60; ++i) {
        场景->创建垃圾();
        垃圾* 片 = 场景->垃圾列表.back().get();
        ASSERT_NE(片, nullptr);
        EXPECT_EQ(片->所在位置, 片->object().parent()->name());
        EXPECT_FALSE(片->所在位置.empty());
        EXPECT_TRUE(片->所在位置.find_first_not_of("0123456789") == std::string::npos) << 片->所在位置;
        点位名.insert(片->所在位置);
    }
    EXPECT_GT(点位名.size(), 20u);
}

TEST_F(事件测试, TappingGarbageCleansItOnceForAFlyingHundred) {
    场景->当前垃圾数量 = 1;
    场景->创建垃圾();
    const engine::ref<垃圾> 片(场景->垃圾列表.front().get());
    点(片.get());
    EXPECT_EQ(场景->当前垃圾数量, 0);
    EXPECT_TRUE(场景->垃圾列表.empty());
    点(片.get());  // the same frame, before it is gone
    EXPECT_EQ(场景->当前垃圾数量, 0);
    过(frame);
    EXPECT_FALSE(片);
    EXPECT_EQ(存档->钱, 1000);
    过(0.6f);
    EXPECT_EQ(存档->钱, 1100);
}

TEST_F(事件测试, GarbageTheCleanerStartedOnNoLongerReactsToTaps) {
    场景->当前垃圾数量 = 1;
    场景->创建垃圾();
    垃圾* 片 = 场景->垃圾列表.front().get();
    片->等待保洁清理();
    点(片);
    EXPECT_EQ(场景->当前垃圾数量, 1);
    EXPECT_EQ(场景->垃圾列表.size(), 1u);
}

TEST_F(事件测试, TheDamagedMachineDrawCanGiveARepairedMachine) {
    EXPECT_EQ(场景->获取损坏设备(), nullptr);
    EXPECT_EQ(场景->获取垃圾(), nullptr);
    场景->损坏机器();
    场景设备* 机 = 场景->损坏机器列表.front().get();
    机->修复();
    EXPECT_EQ(场景->获取损坏设备(), 机);
    EXPECT_FALSE(机->损坏中);
}
