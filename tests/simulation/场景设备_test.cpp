// Machines in the scene: the level animation of each kind, binding the save's records to the scene's
// objects, damage, hacks, repairs paid by a flying coin, and the tap that opens the upgrade panel.
#include <string>

#include "演员夹具.h"

namespace {

using engine::log_level;

class 场景设备测试 : public 演员夹具 {
protected:
    void 点(场景设备* 机) { 机->object().get_component<engine::button>()->click(); }
    engine::scene_object* 遮罩(场景设备* 机) { return 机->object().find_descendant("设备损坏"); }
};

struct 贴图例 {
    const char* 机名;
    int 类型;
    int 等级;
    const char* 动画对象;  // the object whose controller plays; empty: the machine itself
    const char* 状态;      // empty: the record's 贴图动画()
};

const 贴图例 贴图表[] = {
    {"街机2", 1, 0, "", "未解锁"},
    {"街机2", 1, 1, "", ""},
    {"街机2", 1, 5, "", ""},
    {"主机2", 2, 0, "", "未解锁"},
    {"主机2", 2, 5, "", "主机2"},
    {"主机3", 2, 1, "", "主机3"},
    {"vr1", 3, 0, "设备", "未解锁"},
    {"vr1", 3, 2, "设备", ""},
    {"vr1", 3, 6, "设备", ""},
};

}  // namespace

TEST_F(场景设备测试, EachKindShowsItsLevelWithItsOwnAnimation) {
    for (const auto& 例 : 贴图表) {
        SCOPED_TRACE(std::string(例.机名) + " level " + std::to_string(例.等级));
        auto 记录 = 设备记录(9, 例.机名, 例.类型, 例.等级);
        场景设备* 机 = 设备(例.机名);
        机->更新(记录);
        engine::scene_object* 播放者 = *例.动画对象 ? 机->object().find_descendant(例.动画对象) : &机->object();
        EXPECT_EQ(动画状态(播放者), *例.状态 ? std::string(例.状态) : 记录->贴图动画());
    }
}

TEST_F(场景设备测试, TheBaseClassPlaysTheObjectNameForConsolesAndTheLevelStateOtherwise) {
    engine::scene_object* 机 = 建("主机9", 根);
    挂<engine::animator>(机);
    挂<engine::animator>(建("设备损坏", 机));
    auto* 设备 = 挂<场景设备>(机);
    w.wake(*机);
    for (const auto& [类型, 等级, 状态] : {std::tuple{2, 3, std::string("主机9")}, std::tuple{1, 3, std::string()},
                                       std::tuple{2, 0, std::string("未解锁")}}) {
        auto 记录 = 设备记录(9, "主机9", 类型, 等级);
        设备->更新(记录);
        EXPECT_EQ(动画状态(机), 状态.empty() ? 记录->贴图动画() : 状态);
    }
}

TEST_F(场景设备测试, EnteringBindsEveryRecordToItsObjectInListOrderAndResetsIt) {
    加设备(2, "街机2", 1, 1);
    加设备(1, "街机1", 1, 0);
    加设备(7, "主机1", 2, 1);
    加设备(13, "vr1", 3, 1);
    设备("街机2")->损坏中 = true;
    设备("街机2")->空闲 = false;
    进入();
    std::vector<int> 顺序;
    for (const auto& [id, 机] : 场景->设备字典) 顺序.push_back(id);
    // Arcade list, then the list under key 2, then the list under key 3.
    EXPECT_EQ(顺序, (std::vector<int>{2, 1, 7, 13}));
    EXPECT_EQ(场景->设备字典.find(7)->second.get(), 设备("主机1"));
    EXPECT_EQ(设备("街机2")->设备数据, 存档->街机列表().front());
    EXPECT_TRUE(设备("街机2")->空闲);
    EXPECT_FALSE(设备("街机2")->损坏中);
    EXPECT_FALSE(遮罩(设备("街机2"))->active_self());
}

TEST_F(场景设备测试, ARecordNamingNoSceneObjectIsLeftOutWithAWarning) {
    加设备(1, "街机1", 1, 1);
    加设备(99, "街机99", 1, 1);
    进入();
    EXPECT_EQ(场景->设备字典.size(), 1u);
    EXPECT_FALSE(场景->设备字典.contains(99));
    EXPECT_TRUE(日志.contains(log_level::warning, "未找到名为 街机99 的对象"));
    EXPECT_TRUE(日志.contains(log_level::warning, "设备 街机99（主机ID 99）在场景中没有对应的设备对象，已跳过"));
    // The rest of the arcade still works: damage picks only bound machines.
    for (int i = 0; i < 5; ++i) 场景->损坏机器();
    EXPECT_EQ(场景->当前损坏机器数量, 1);
}

TEST_F(场景设备测试, ADamagedMachineShowsTheOverlayAndATapRepairsItForAFlyingHundred) {
    加设备(1, "街机1", 1, 1);
    进入();
    场景设备* 机 = 设备("街机1");
    场景->损坏机器();
    ASSERT_TRUE(机->损坏中);
    EXPECT_EQ(场景->当前损坏机器数量, 1);
    EXPECT_TRUE(遮罩(机)->active_self());
    EXPECT_EQ(动画状态(遮罩(机)), "损坏");

    点(机);
    EXPECT_FALSE(机->损坏中);
    EXPECT_EQ(场景->当前损坏机器数量, 0);
    EXPECT_FALSE(遮罩(机)->active_self());
    EXPECT_EQ(存档->钱, 1000);  // the coin is still in the air
    过(0.45f);
    EXPECT_EQ(存档->钱, 1000);
    过(0.1f);
    EXPECT_EQ(存档->钱, 1100);
    // The repaired machine stays on the list of machines damaged this visit.
    EXPECT_EQ(场景->损坏机器列表.size(), 1u);

    点(机);  // working again: the upgrade panel is asked for instead
    EXPECT_EQ(日志次数(log_level::warning, "未找到名为 升级解锁设备面板 的对象"), 1u);
    EXPECT_FALSE(场景->禁用滑动检测);  // no panel opened, so swipes are not blocked
    过(1);
    EXPECT_EQ(存档->钱, 1100);
}

TEST_F(场景设备测试, ATapOnAHackedMachineEndsTheHackAndPays) {
    加设备(1, "街机1", 1, 1);
    进入();
    场景->破解机器();
    场景设备* 机 = 设备("街机1");
    ASSERT_EQ(场景->当前被破解机器.get(), 机);
    EXPECT_TRUE(机->破解中);
    EXPECT_FALSE(遮罩(机)->active_self());  // nothing shows until a customer sits down
    点(机);
    EXPECT_FALSE(机->破解中);
    EXPECT_EQ(场景->当前被破解机器.get(), nullptr);
    过(0.6f);
    EXPECT_EQ(存档->钱, 1100);

}

TEST_F(场景设备测试, TheHackedLookLeavesTheHackFlagAlone) {
    加设备(1, "街机1", 1, 1);
    进入();
    场景设备* 机 = 设备("街机1");
    机->被破解();
    EXPECT_FALSE(机->破解中);
    EXPECT_TRUE(遮罩(机)->active_self());
    EXPECT_EQ(动画状态(遮罩(机)), "破解");
}

TEST_F(场景设备测试, RepairingAWorkingMachinePaysAgain) {
    加设备(1, "街机1", 1, 1);
    进入();
    设备("街机1")->修复();
    EXPECT_EQ(场景->当前损坏机器数量, 0);
    过(0.6f);
    EXPECT_EQ(存档->钱, 1100);
}

TEST_F(场景设备测试, UpdatingAnOccupiedMachineFreesIt) {
    auto 记录 = 加设备(1, "街机1", 1, 1);
    进入();
    场景设备* 机 = 设备("街机1");
    机->空闲 = false;
    机->顾客已上机 = true;
    记录->主机等级 = 2;
    机->更新(记录);
    EXPECT_TRUE(机->空闲);
    EXPECT_FALSE(机->顾客已上机);
    EXPECT_EQ(动画状态(&机->object()), 记录->贴图动画());
}

// The upgrade panel stays open while the arcade runs, so the machine it shows can break down or be
// hacked meanwhile; upgrading it then makes it work again, and the arcade's incidents must go on.
TEST_F(场景设备测试, UpgradingADamagedOrHackedMachineLetsTheIncidentsGoOn) {
    for (const bool 破解 : {false, true}) {
        SCOPED_TRACE(破解 ? "hacked" : "damaged");
        auto 记录 = 加设备(破解 ? 2 : 1, 破解 ? "街机2" : "街机1", 1, 1);
        进入();
        场景设备* 机 = 设备(记录->主机名称);
        const auto 出事 = [&] { 破解 ? 场景->破解机器() : 场景->损坏机器(); };
        出事();
        ASSERT_TRUE(破解 ? 机->破解中 : 机->损坏中);
        const int 钱 = 存档->钱;
        记录->主机等级 = 2;
        机->更新(记录);
        EXPECT_EQ(场景->当前损坏机器数量, 0);
        EXPECT_EQ(场景->当前被破解机器.get(), nullptr);
        过(0.6f);
        EXPECT_EQ(存档->钱, 钱);  // an upgrade is no repair job: nothing is paid
        // The same incident can strike again.
        出事();
        EXPECT_TRUE(破解 ? 机->破解中 : 机->损坏中);
        EXPECT_EQ(场景->当前损坏机器数量, 破解 ? 0 : 1);
        EXPECT_EQ(场景->当前被破解机器.get(), 破解 ? 机 : nullptr);
        // Out of the way of the next case.
        存档->设备字典.find(1)->second.clear();
        场景->设备字典 = {};
        场景->当前损坏机器数量 = 0;
        场景->当前被破解机器 = nullptr;
    }
}

TEST_F(场景设备测试, AMachineAtLevelZeroIsNeverChosenByCustomersDamageOrHacks) {
    加设备(1, "街机1", 1, 0);
    进入();
    for (int i = 0; i < 5; ++i) {
        场景->损坏机器();
        场景->破解机器();
    }
    EXPECT_EQ(场景->当前损坏机器数量, 0);
    EXPECT_EQ(场景->当前被破解机器.get(), nullptr);
    顾客* 顾客 = 来一位顾客();
    过(1.2f);
    顾客->上机();
    EXPECT_TRUE(顾客->生气);
    EXPECT_EQ(顾客->上机设备.get(), nullptr);
}
