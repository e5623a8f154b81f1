// The whole arcade on the real scene and workbook, played through taps: a visit from the entrance
// along the fixed routes to a machine and out, paying exactly the formula's price; the incidents of
// every minute under their caps, handled by taps and by staff walking breadth-first routes, each
// paying 100 through a flying coin; and the automatic player keeping an arcade running.
#include <algorithm>
#include <string>
#include <vector>

#include "data/设备类.h"
#include "data/设备词条.h"
#include "simulation/员工.h"
#include "simulation/垃圾.h"
#include "simulation/场景设备.h"
#include "simulation/掉落金币.h"
#include "simulation/顾客.h"
#include "游戏夹具.h"

namespace {

using engine::log_level;

class 游戏整体 : public 游戏夹具 {
protected:
    场景设备* 机器(const std::string& 名称) {
        for (const auto& [编号, 设备] : 场景->设备字典)
            if (设备 && 设备->object().name() == 名称) return 设备.get();
        return nullptr;
    }
    std::vector<掉落金币*> 地上的金币() {
        std::vector<掉落金币*> 金币;
        for (const auto& [编号, 设备] : 场景->设备字典)
            for (engine::scene_object* 子 : 设备->object().children())
                if (auto* 币 = 子->get_component<掉落金币>()) 金币.push_back(币);
        return 金币;
    }
    // Steps until the condition holds or the time is up; whether it holds.
    template <class 条件>
    bool 直到(条件 c, float 最多秒数) {
        for (int i = 0; i < static_cast<int>(最多秒数 * 60); ++i) {
            if (c()) return true;
            过(frame);
        }
        return c();
    }
    // Keeps the calendar in one ordinary month, so no holiday customers come in between.
    void 停在平常月份() { 存档().月份计时器 = 0; }
};

}  // namespace

TEST_F(游戏整体, AServedCustomerWalksItsRoutesPlaysPaysTheFormulasPriceAndLeaves) {
    存档().当前网费倍率 = 2;
    开始();
    场景设备* 街机1 = 机器("街机1");
    ASSERT_NE(街机1, nullptr);
    街机1->设备数据->词条字典[词条类型::会员].数值 = 0.25f;
    街机1->设备数据->词条字典[词条类型::沉浸感].数值 = 0.5f;
    街机1->设备数据->词条字典[词条类型::服务].数值 = 2;
    场景->刷新顾客();
    const engine::ref<顾客> 客人 = 场景->待上机顾客列表.front();
    // A wish the arcade can meet: the second hot game, owned from the start.
    const auto 游戏 = 存档().街机游戏列表()[1];
    ASSERT_TRUE(游戏->已解锁);
    客人->想玩的游戏 = 游戏;
    ASSERT_TRUE(直到([&] { return 客人->可以上机; }, 2));
    const int 客人数据单次收益 = 客人->顾客数据->单次收益;
    std::vector<std::string> 走过{客人->当前所在点位};
    const int 到店前 = 场景->当前存在顾客数量;
    ASSERT_TRUE(按下按钮(客人->object(), "点击区域"));
    EXPECT_EQ(客人->上机设备.get(), 街机1);
    EXPECT_FALSE(场景->当前等待上机顾客);
    for (int i = 0; i < 60 * 60 && 客人; ++i) {
        if (走过.back() != 客人->当前所在点位) 走过.push_back(客人->当前所在点位);
        过(frame);
    }
    EXPECT_FALSE(客人) << "the customer left the arcade";
    EXPECT_EQ(走过, (std::vector<std::string>{"1", "2", "3", "8", "7", "街机1", "7", "12", "5", "0"}));
    EXPECT_EQ(场景->当前存在顾客数量, 到店前 - 1);
    EXPECT_TRUE(街机1->空闲);

    // The price by hand: the bonus summed in single precision, the rest in double from left to right.
    const auto 金币 = 地上的金币();
    ASSERT_EQ(金币.size(), 1u);
    const float B = 存档().热门游戏收益加成(游戏->游戏ID) + 1.0f + 存档().我的游戏厅排名()->顾客收益加成 + 0.25f;
    const float E = 1.0f + 0.5f;
    const int 预计 = static_cast<int>(2.0 * 客人数据单次收益 * static_cast<double>(B) * static_cast<double>(E) + 2.0);
    EXPECT_EQ(金币.front()->价值, 预计);
    EXPECT_TRUE(日志.contains(log_level::info, "总价格为=" + std::to_string(预计)));
    const int 之前 = 存档().钱;
    ASSERT_TRUE(点击(金币.front()->object()));
    EXPECT_EQ(存档().钱, 之前) << "money counts only when the coin lands";
    过(0.6f);
    EXPECT_EQ(存档().钱, 之前 + 预计);
    EXPECT_TRUE(地上的金币().empty());
}

TEST_F(游戏整体, IncidentsComeEveryMinuteUnderTheirCaps) {
    开始();
    std::vector<double> 掷骰时刻;
    float 上次 = 场景->事件倒计时;
    for (int 帧 = 0; 帧 < 60 * 1800; ++帧) {
        if (帧 % 600 == 0) 停在平常月份();
        过(frame);
        if (场景->事件倒计时 > 上次) 掷骰时刻.push_back(w.time());
        上次 = 场景->事件倒计时;
        ASSERT_LE(场景->当前垃圾数量, 场景->垃圾最大数量);
        ASSERT_LE(场景->当前损坏机器数量, 场景->损坏机器最大数量);
        ASSERT_EQ(场景->当前垃圾数量, static_cast<int>(场景->垃圾列表.size()));
    }
    ASSERT_GE(掷骰时刻.size(), 25u);
    EXPECT_NEAR(掷骰时刻.front(), 60, 0.1);
    for (std::size_t i = 1; i < 掷骰时刻.size(); ++i) {
        EXPECT_GE(掷骰时刻[i] - 掷骰时刻[i - 1], 59.99);
        EXPECT_LT(掷骰时刻[i] - 掷骰时刻[i - 1], 61);
    }
    // Nobody cleans up: the garbage reaches its cap of 3 and the one unlocked machine its incident.
    EXPECT_EQ(场景->垃圾列表.size(), 3u);
    for (const auto& 垃圾 : 场景->垃圾列表) {
        ASSERT_TRUE(垃圾);
        EXPECT_TRUE(场景->不包括设备的点位字典.contains(垃圾->所在位置)) << 垃圾->所在位置;
        EXPECT_EQ(垃圾->object().parent()->name(), 垃圾->所在位置);
    }
    EXPECT_TRUE(场景->当前损坏机器数量 == 1 || 场景->当前被破解机器);
}

TEST_F(游戏整体, TappingGarbageAndABrokenMachinePaysAHundredEach) {
    开始();
    场景->创建垃圾();
    场景->当前垃圾数量 += 1;
    场景->损坏机器();
    ASSERT_EQ(场景->当前损坏机器数量, 1);
    场景设备* 坏的 = 场景->损坏机器列表.front().get();
    const int 之前 = 存档().钱;
    ASSERT_TRUE(点击(场景->垃圾列表.front()->object()));
    EXPECT_TRUE(场景->垃圾列表.empty());
    EXPECT_EQ(场景->当前垃圾数量, 0);
    ASSERT_TRUE(点击(坏的->object()));
    EXPECT_FALSE(坏的->损坏中);
    EXPECT_EQ(场景->当前损坏机器数量, 0);
    EXPECT_EQ(存档().钱, 之前);
    过(0.6f);
    EXPECT_EQ(存档().钱, 之前 + 200);
}

TEST_F(游戏整体, TheCleanerWalksTheBreadthFirstRouteToGarbageAndSweepsItUp) {
    存档().员工列表[1]->已解锁 = true;
    开始();
    auto* 保洁 = 所属对象(*根, "保洁")->get_component<员工_保洁>();
    ASSERT_NE(保洁, nullptr);
    过(1);
    场景->创建垃圾();
    场景->当前垃圾数量 += 1;
    const engine::ref<垃圾> 目标 = 场景->垃圾列表.front();
    ASSERT_TRUE(直到([&] { return 保洁->行为 == 员工行为::处理事件移动 || 保洁->行为 == 员工行为::处理事件; }, 10));
    std::vector<std::string> 路线;
    for (const auto& 点 : 保洁->移动路径) 路线.push_back(点->name());
    ASSERT_FALSE(路线.empty());
    EXPECT_EQ(路线, 场景->寻找最短路径(路线.front(), 目标->所在位置));
    const int 之前 = 存档().钱;
    ASSERT_TRUE(直到([&] { return !目标; }, 60));
    EXPECT_EQ(场景->当前垃圾数量, 0);
    EXPECT_EQ(保洁->所在位置, 路线.back());
    过(0.6f);
    EXPECT_EQ(存档().钱, 之前 + 100);
}

TEST_F(游戏整体, TheNetworkAdministratorRepairsABrokenMachineOnFoot) {
    存档().员工列表[2]->已解锁 = true;
    开始();
    auto* 网管 = 所属对象(*根, "网管")->get_component<员工_网管>();
    ASSERT_NE(网管, nullptr);
    过(1);
    场景->损坏机器();
    场景设备* 坏的 = 场景->损坏机器列表.front().get();
    ASSERT_TRUE(直到([&] { return 网管->行为 == 员工行为::处理事件移动; }, 10));
    std::vector<std::string> 路线;
    for (const auto& 点 : 网管->移动路径) 路线.push_back(点->name());
    EXPECT_EQ(路线, 场景->寻找最短路径(路线.front(), 坏的->object().name()));
    const int 之前 = 存档().钱;
    ASSERT_TRUE(直到([&] { return !坏的->损坏中; }, 60));
    EXPECT_EQ(场景->当前损坏机器数量, 0);
    过(0.6f);
    EXPECT_EQ(存档().钱, 之前 + 100);
}

TEST_F(游戏整体, TheGuardEndsAHackOnlyOnceACustomerSitsAtTheMachine) {
    存档().员工列表[3]->已解锁 = true;
    开始();
    auto* 保安 = 所属对象(*根, "保安")->get_component<员工_保安>();
    ASSERT_NE(保安, nullptr);
    场景->破解机器();
    场景设备* 破解的 = 场景->当前被破解机器.get();
    ASSERT_NE(破解的, nullptr);
    过(3);
    EXPECT_NE(保安->行为, 员工行为::处理事件移动) << "nobody plays there yet";
    场景->刷新顾客();
    const engine::ref<顾客> 客人 = 场景->待上机顾客列表.front();
    客人->想玩的游戏 = 存档().街机游戏列表()[0];
    ASSERT_TRUE(直到([&] { return 客人->可以上机; }, 2));
    按下按钮(客人->object(), "点击区域");
    ASSERT_EQ(客人->上机设备.get(), 破解的) << "a hacked machine may be chosen";
    ASSERT_TRUE(直到([&] { return 保安->行为 == 员工行为::处理事件移动; }, 30));
    EXPECT_TRUE(破解的->顾客已上机);
    ASSERT_TRUE(直到([&] { return !破解的->破解中; }, 60));
    EXPECT_FALSE(场景->当前被破解机器);
}

TEST_F(游戏整体, AReturnHomeLeavesNoIncidentBehindForTheNextEntry) {
    开始();
    场景->损坏机器();
    ASSERT_EQ(场景->当前损坏机器数量, 1);
    场景设备* 坏的 = 场景->损坏机器列表.front().get();
    场景->返回首页();
    开始();
    EXPECT_FALSE(坏的->损坏中);
    EXPECT_TRUE(坏的->空闲);
    EXPECT_EQ(场景->当前损坏机器数量, 0);
    EXPECT_FALSE(场景->当前被破解机器);
    场景->破解机器();
    EXPECT_TRUE(坏的->破解中) << "the one unlocked machine can be hacked again";
}

TEST_F(游戏整体, TheAutomaticPlayerKeepsTheArcadeEarningAndGrowing) {
    开始();
    自动游玩 玩家(*场景);
    const int 赚速 = 存档().赚钱速度(), 人气 = 存档().人气();
    for (int i = 0; i < 60 * 300; ++i) {
        玩家.每帧();
        过(frame);
    }
    EXPECT_GT(存档().赚钱速度(), 赚速);
    EXPECT_GT(存档().人气(), 人气);
    存档().钱 = 0;  // nothing more to buy: whatever it opened, it closes (looking on, no coin landing)
    for (int i = 0; i < 自动游玩::反应帧数 * 4; ++i) 玩家.每帧();
    EXPECT_FALSE(场景->有面板打开());
    EXPECT_FALSE(场景->禁用滑动检测);
    EXPECT_GT(玩家.点击次数(), 0);
    EXPECT_LE(场景->垃圾列表.size(), 1u) << "garbage is tapped away";
    EXPECT_LE(场景->当前损坏机器数量, 1);
    EXPECT_LE(地上的金币().size(), 1u);
    EXPECT_EQ(日志.count(log_level::error), 0u);
}
