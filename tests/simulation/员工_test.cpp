// Staff: placement and the idle cycle, the cleaner, network administrator and guard walking to their
// incidents along breadth-first routes and each resolving it for a flying hundred, and the clerk who
// serves the desk customer.
#include <string>
#include <vector>

#include "simulation/垃圾.h"
#include "演员夹具.h"

namespace {

using engine::log_level;

// Starts with three machines of type 1 at level 1, ids 1 to 3, but does not enter the arcade.
// Tests enter through 雇, or call 进入 themselves first.
class 员工测试 : public 演员夹具 {
protected:
    void SetUp() override {
        演员夹具::SetUp();
        for (int i = 0; i < 3; ++i) 加设备(i + 1, 演员测试::街机名[static_cast<std::size_t>(i)], 1, 1);
    }

    // 位置 indexes the save's staff list: 0 is the clerk, 1 the cleaner, 2 the network
    // administrator, 3 the guard. The unlock flag has to be set before entering, because entering
    // is what places the member.
    void 雇(int 位置) {
        存档->员工列表[static_cast<std::size_t>(位置)]->已解锁 = true;
        进入();
    }

    // The waypoints the member stands at, as they change, until the condition holds.
    template <class F>
    std::vector<std::string> 足迹(员工* 人, F&& 直到, float 最长秒数) {
        // The starting waypoint is recorded first, so the result can be compared directly with a
        // route from 寻找最短路径, which includes its start. If the condition already holds, the result
        // is that single waypoint.
        std::vector<std::string> 点位{人->所在位置};
        // The cap keeps a member that never arrives from hanging the test: 60 seconds allow at
        // most 3600 steps. The trail is then incomplete and the caller's comparison fails.
        for (int i = 0; i < static_cast<int>(最长秒数 * 60) && !直到(); ++i) {
            过(frame);
            if (点位.back() != 人->所在位置) 点位.push_back(人->所在位置);
        }
        return 点位;
    }

    垃圾* 放垃圾() {
        // The count is raised by hand because 创建垃圾 is called directly here. The sweep test relies
        // on it: 0 + 1, then back to 0 once swept.
        场景->当前垃圾数量 += 1;
        场景->创建垃圾();
        return 场景->垃圾列表.back().get();
    }

    static std::string 角色动画(员工* 人) { return 动画状态(人->object().find_descendant("角色")); }
};

}  // namespace

TEST_F(员工测试, AHiredCleanerStartsIdlingAtARandomWaypointAndAnUnhiredOneStaysHidden) {
    进入();
    EXPECT_FALSE(点位("保洁")->active_self());
    雇(1);
    auto* 人 = 员工组件<员工_保洁>("保洁");
    EXPECT_TRUE(人->object().active_self());
    EXPECT_EQ(人->行为, 员工行为::发呆);
    EXPECT_FLOAT_EQ(人->发呆倒计时, 5);
    // The member is parented to its waypoint, so an anchored position of zero means it stands
    // exactly on it.
    EXPECT_EQ(人->object().parent()->name(), 人->所在位置);
    EXPECT_EQ(人->rt->anchored_position, (engine::vec2{0, 0}));
    EXPECT_EQ(角色动画(人), "待机");
    EXPECT_FLOAT_EQ(人->移动速度, 200);
    EXPECT_FALSE(点位("网管")->active_self());
    EXPECT_FALSE(点位("保安")->active_self());
}

TEST_F(员工测试, AfterFiveSecondsOfIdlingTheMemberWalksTheShortestRouteToANewSpotAndIdlesThere) {
    雇(1);
    auto* 人 = 员工组件<员工_保洁>("保洁");
    const std::string 起点 = 人->所在位置;
    // 4.9 s and then at most 0.2 s more bracket the five-second countdown from both sides.
    过(4.9f);
    EXPECT_EQ(人->行为, 员工行为::发呆);
    ASSERT_TRUE(等到([&] { return 人->行为 == 员工行为::移动; }, 0.2f));
    EXPECT_EQ(日志次数(log_level::info, "发呆结束,开始前往新的发呆地点"), 1u);
    EXPECT_EQ(角色动画(人), "走路");
    std::vector<std::string> 路线;
    for (const auto& 点 : 人->移动路径) 路线.push_back(点->name());
    const std::string 终点 = 路线.back();
    EXPECT_NE(终点, 起点);
    EXPECT_EQ(路线, 场景->寻找最短路径(起点, 终点));
    const auto 走过 = 足迹(人, [&] { return 人->行为 == 员工行为::发呆; }, 60);
    EXPECT_EQ(走过, 路线);
    EXPECT_EQ(日志次数(log_level::info, "到达新的发呆地点"), 1u);
    EXPECT_EQ(人->object().parent(), 点位(终点));
}

TEST_F(员工测试, TheCleanerSetsOffAtOnceWalksTheBreadthFirstRouteSweepsAndIsPaid) {
    雇(1);
    auto* 人 = 员工组件<员工_保洁>("保洁");
    const std::string 起点 = 人->所在位置;
    垃圾* 片 = 放垃圾();
    // The reference turns false when the garbage is destroyed. The raw pointer 片 would dangle by
    // then, so it is not dereferenced after the sweep ends.
    const engine::ref<垃圾> 引用(片);
    const std::string 目标 = 片->所在位置;
    过(frame);
    EXPECT_EQ(人->垃圾.get(), 片);
    EXPECT_EQ(日志次数(log_level::info, "触发处理事件"), 1u);
    // Garbage can appear on the cleaner's own waypoint. There is then no walk to observe, and the
    // expected route is that one waypoint.
    if (目标 != 起点) {
        EXPECT_EQ(人->行为, 员工行为::处理事件移动);
    }
    const auto 走过 = 足迹(人, [&] { return 人->行为 == 员工行为::处理事件; }, 60);
    EXPECT_EQ(走过, 场景->寻找最短路径(起点, 目标));
    EXPECT_EQ(日志次数(log_level::info, "到达处理事件地点"), 1u);
    EXPECT_TRUE(片->不可点击);
    EXPECT_EQ(角色动画(人), "扫地");
    // Still sweeping at 1.4 s, finished by about 1.7 s.
    过(1.4f);
    EXPECT_TRUE(引用);
    ASSERT_TRUE(等到([&] { return !引用; }, 0.3f));
    EXPECT_EQ(场景->当前垃圾数量, 0);
    EXPECT_EQ(人->行为, 员工行为::发呆);
    EXPECT_EQ(人->垃圾.get(), nullptr);
    // The reward is still in flight when the sweep ends, so the money changes only during the next
    // 0.6 s.
    EXPECT_EQ(存档->钱, 1000);
    过(0.6f);
    EXPECT_EQ(存档->钱, 1100);
}

TEST_F(员工测试, GarbageTappedAwayWhileTheCleanerWalksLeavesItIdleWithoutASecondReward) {
    雇(1);
    auto* 人 = 员工组件<员工_保洁>("保洁");
    // Far from the cleaner, so it is still walking when the player taps.
    const std::string 远处 = 人->所在位置 == "64" ? "0" : "64";
    // Placed by hand instead of through 创建垃圾 so that its waypoint is known. The position, the
    // scene's list and the count must then all be set here.
    资源管理::预制体("垃圾/垃圾1", 点位(远处), [&](engine::scene_object* 对象) {
        auto* 片 = 对象->get_component<垃圾>();
        片->更新位置(远处);
        场景->垃圾列表.emplace_back(片);
    });
    场景->当前垃圾数量 = 1;
    过(0.2f);
    ASSERT_EQ(人->行为, 员工行为::处理事件移动);
    场景->垃圾列表.front()->object().get_component<engine::button>()->click();
    ASSERT_TRUE(等到([&] { return 人->行为 == 员工行为::发呆; }, 60));
    // Long enough for a second coin to land too: a wrongly paid sweep would show as 1200 instead
    // of 1100.
    过(1);
    EXPECT_EQ(存档->钱, 1100);
    EXPECT_EQ(场景->当前垃圾数量, 0);
}

TEST_F(员工测试, ACleanerWalkingToAnIdleSpotDivertsAtTheNextWaypoint) {
    雇(1);
    auto* 人 = 员工组件<员工_保洁>("保洁");
    过(5.1f);
    ASSERT_EQ(人->行为, 员工行为::移动);
    // Wait until it is between two waypoints.
    ASSERT_TRUE(等到([&] {
        // The position is relative to the waypoint the member is parented to, so a squared length
        // above 100 means more than 10 units from it: (8, 7) gives 113 and passes.
        const engine::vec2 p = 人->rt->anchored_position;
        return p.x * p.x + p.y * p.y > 100;
    }, 5));
    const std::string 走向 = 人->所在位置;
    放垃圾();
    过(frame);
    // New garbage does not interrupt the stretch under way; the cleaner reacts on reaching a
    // waypoint.
    EXPECT_EQ(人->行为, 员工行为::移动);
    ASSERT_TRUE(等到([&] { return 人->行为 != 员工行为::移动; }, 5));
    EXPECT_EQ(人->移动路径.front()->name(), 走向);
}

TEST_F(员工测试, TheNetworkAdministratorRunsToADamagedMachineAtSixHundredAndRepairsIt) {
    雇(2);
    auto* 人 = 员工组件<员工_网管>("网管");
    EXPECT_FLOAT_EQ(人->移动速度, 600);
    const std::string 起点 = 人->所在位置;
    场景->损坏机器();
    场景设备* 机 = 场景->损坏机器列表.front().get();
    过(frame);
    ASSERT_EQ(人->损坏设备.get(), 机);
    const auto 走过 = 足迹(人, [&] { return 人->行为 == 员工行为::发呆; }, 30);
    EXPECT_EQ(走过, 场景->寻找最短路径(起点, 机->object().name()));
    // Machines are waypoints themselves: the route ends at the machine's name and the
    // administrator ends up parented to it.
    EXPECT_EQ(人->object().parent(), &机->object());
    EXPECT_FALSE(机->损坏中);
    EXPECT_EQ(场景->当前损坏机器数量, 0);
    过(0.6f);
    EXPECT_EQ(存档->钱, 1100);
}

TEST_F(员工测试, TheAdministratorIgnoresMachinesOnTheListThatWorkAgain) {
    雇(2);
    auto* 人 = 员工组件<员工_网管>("网管");
    场景->损坏机器();
    // A repaired machine stays on this list, so being listed is not enough to send the
    // administrator out; the machine must still be damaged.
    场景->损坏机器列表.front()->修复();
    过(1);
    EXPECT_EQ(人->行为, 员工行为::发呆);
    过(0.1f);
    EXPECT_EQ(存档->钱, 1100);  // only the player's repair
}

TEST_F(员工测试, TheGuardGoesOnlyOnceACustomerSitsAtTheHackedMachine) {
    雇(3);
    auto* 人 = 员工组件<员工_保安>("保安");
    EXPECT_FLOAT_EQ(人->移动速度, 600);
    场景->破解机器();
    场景设备* 机 = 场景->当前被破解机器.get();
    ASSERT_NE(机, nullptr);
    过(1);
    EXPECT_EQ(人->行为, 员工行为::发呆);
    // Both flags stand in for a seated customer. The second of waiting before this shows that the
    // hack alone does not move the guard.
    机->空闲 = false;
    机->顾客已上机 = true;
    const std::string 起点 = 人->所在位置;
    过(frame);
    // A guard already idling at this machine has no run to make, so the run state and anger marks
    // are checked only when it starts elsewhere.
    if (起点 != 机->object().name()) {
        EXPECT_EQ(人->行为, 员工行为::处理事件移动);
        EXPECT_TRUE(人->object().find_descendant("冒火")->active_self());
        EXPECT_TRUE(人->object().find_descendant("生气")->active_self());
    }
    const auto 走过 = 足迹(人, [&] { return 人->行为 == 员工行为::发呆; }, 30);
    EXPECT_EQ(走过, 场景->寻找最短路径(起点, 机->object().name()));
    EXPECT_FALSE(人->object().find_descendant("冒火")->active_self());
    EXPECT_FALSE(人->object().find_descendant("生气")->active_self());
    EXPECT_FALSE(机->破解中);
    EXPECT_EQ(场景->当前被破解机器.get(), nullptr);
    过(0.6f);
    EXPECT_EQ(存档->钱, 1100);
}

// Placed anew while it hurried to a hack (the arcade entered again), the guard idles calm.
TEST_F(员工测试, APlacedGuardIdlesWithoutTheAngerMarksOfARunItAbandoned) {
    雇(3);
    auto* 人 = 员工组件<员工_保安>("保安");
    场景->破解机器();
    场景设备* 机 = 场景->当前被破解机器.get();
    ASSERT_NE(机, nullptr);
    机->空闲 = false;
    机->顾客已上机 = true;
    过(frame);
    ASSERT_EQ(人->行为, 员工行为::处理事件移动);
    ASSERT_TRUE(人->object().find_descendant("冒火")->active_self());
    // The hack must be over before the guard is placed again, or it would have a reason to run off
    // anew and show the marks.
    机->修复();
    场景->更新保安();
    过(1);
    EXPECT_EQ(人->行为, 员工行为::发呆);
    EXPECT_FALSE(人->object().find_descendant("冒火")->active_self());
    EXPECT_FALSE(人->object().find_descendant("生气")->active_self());
}

TEST_F(员工测试, TheHiredClerkServesTheDeskCustomerWithinTwoSecondsOfItsArrival) {
    雇(0);
    EXPECT_TRUE(点位("前台")->active_self());
    顾客* 顾客 = 来一位顾客();
    过(frame);
    ASSERT_TRUE(等到([&] { return 顾客->可以上机; }, 1.5f));
    // Nobody taps the customer, so getting a machine is the clerk's doing. The limit is the two
    // seconds plus a small margin.
    ASSERT_TRUE(等到([&] { return 顾客->上机设备.get() != nullptr; }, 2.05f));
    EXPECT_EQ(场景->当前等待上机顾客.get(), nullptr);
}

TEST_F(员工测试, PlacingAgainRestartsTheMemberFromIdling) {
    雇(1);
    auto* 人 = 员工组件<员工_保洁>("保洁");
    过(5.1f);
    ASSERT_EQ(人->行为, 员工行为::移动);
    // Placed again in mid-walk, the cleaner must drop its offset between waypoints as well as its
    // state.
    场景->更新保洁();
    EXPECT_EQ(人->行为, 员工行为::发呆);
    EXPECT_EQ(人->object().parent()->name(), 人->所在位置);
    EXPECT_EQ(人->rt->anchored_position, (engine::vec2{0, 0}));
}

TEST_F(员工测试, PlacingAgainCancelsASweepUnderWay) {
    雇(1);
    auto* 人 = 员工组件<员工_保洁>("保洁");
    垃圾* 片 = 放垃圾();
    const engine::ref<垃圾> 引用(片);
    ASSERT_TRUE(等到([&] { return 人->行为 == 员工行为::处理事件; }, 60));
    过(0.5f);
    场景->更新保洁();
    // Checked before another frame runs: the garbage is still there, so the next update may send
    // the cleaner off again.
    EXPECT_EQ(人->行为, 员工行为::发呆);
    // The abandoned sweep would have ended a second later; any new one takes its full time.
    过(1.2f);
    EXPECT_TRUE(引用) << "the sweep was abandoned, so the garbage is still there";
    EXPECT_EQ(存档->钱, 1000);
}
