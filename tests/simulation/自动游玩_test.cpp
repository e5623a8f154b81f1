// The automatic player on the real game: it serves the desk only when the wish can be played, buys
// the cheapest useful thing through the same panels, dialog and hall covers a player uses, takes the
// best-graded offer, closes what it opened, and taps nothing at all when told to idle.
#include <memory>
#include <vector>

#include "data/员工类.h"
#include "data/活动类.h"
#include "data/游戏类.h"
#include "data/设备类.h"
#include "data/设备词条.h"
#include "data/设施类.h"
#include "simulation/场景设备.h"
#include "simulation/顾客.h"
#include "platform/object_template.h"
#include "platform/widgets.h"
#include "游戏夹具.h"

namespace {

class 自动游玩测试 : public 游戏夹具 {
protected:
    void SetUp() override {
        游戏夹具::SetUp();
        开始();
    }
    // The player looks and taps while the game runs.
    void 玩(自动游玩& 玩家, float 秒数) {
        for (int i = 0; i < static_cast<int>(秒数 * 60); ++i) {
            玩家.每帧();
            过(frame);
        }
    }
    // Looks without game time passing: no coin lands meanwhile.
    void 看而不等(自动游玩& 玩家, int 次数) {
        for (int i = 0; i < 次数 * 自动游玩::反应帧数; ++i) 玩家.每帧();
    }
    场景设备& 街机1() { return *场景->设备字典[1]; }
    // Everything of the arcade hall cheaper than the staff already bought: the staff are next.
    void 只剩员工和主机厅() {
        for (const auto& 设备 : 存档().街机列表()) 设备->主机等级 = 50;
        for (const auto& 游戏 : 存档().街机游戏列表()) 游戏->已解锁 = true;
        for (const auto& 设施 : 存档().设施列表) 设施->已解锁 = true;
        for (const auto& 活动 : 存档().活动列表) {
            活动->已解锁 = true;
            活动->倒计时 = 100000;
        }
        for (const auto& [编号, 设备] : 场景->设备字典) 设备->更新(设备->设备数据);
    }
};

设备词条 词条(词条类型 类型, float 数值) {
    设备词条 r(类型, 数值);
    r.计算词条等级();
    return r;
}

}  // namespace

TEST_F(自动游玩测试, ServesTheDeskOnlyOnceAMachineForTheWishIsFree) {
    存档().钱 = 0;  // nothing to buy meanwhile
    for (int i = 0; i < 60 * 60 && !(场景->当前等待上机顾客 && 场景->当前等待上机顾客->可以上机); ++i) 过(frame);
    const engine::ref<顾客> 客人 = 场景->当前等待上机顾客;
    ASSERT_TRUE(客人);
    ASSERT_TRUE(客人->想玩的游戏 && 客人->想玩的游戏->已解锁) << "the first kind wants the free games";
    街机1().空闲 = false;  // the one machine is taken
    自动游玩 玩家(*场景);
    玩(玩家, 2);
    EXPECT_EQ(场景->当前等待上机顾客, 客人) << "it waits instead of turning the customer away";
    EXPECT_FALSE(客人->生气);
    街机1().空闲 = true;
    玩(玩家, 0.5f);
    ASSERT_TRUE(客人);
    EXPECT_EQ(客人->上机设备.get(), &街机1());
}

TEST_F(自动游玩测试, SpendsTheStartingCoinsOnTheCheapestUpgradesAndClosesThePanel) {
    const int 等级 = 街机1().设备数据->主机等级;
    自动游玩 玩家(*场景);
    玩(玩家, 20);
    EXPECT_GT(街机1().设备数据->主机等级, 等级 + 3);
    EXPECT_LT(存档().钱, 街机1().设备数据->升级价格() + 1000) << "spent as it went";
    EXPECT_FALSE(日志.contains(engine::log_level::info, "你的钱不够")) << "it presses only what it can pay";
    存档().钱 = 0;
    看而不等(玩家, 4);
    EXPECT_FALSE(场景->有面板打开());
    EXPECT_FALSE(场景->禁用滑动检测);
    EXPECT_EQ(日志.count(engine::log_level::error), 0u);
}

TEST_F(自动游玩测试, TakesTheBestGradedOfferOfTheMachine) {
    存档().钱 = 0;
    设备类& 记录 = *街机1().设备数据;
    const std::vector<设备词条> 可选{词条(词条类型::外设, 7), 词条(词条类型::服务, 195), 词条(词条类型::装饰, 220)};
    ASSERT_EQ(可选[1].品质等级, 6);
    记录.当前可选词条数组 = std::make_shared<std::vector<设备词条>>(可选);
    记录.有可选词条 = true;
    自动游玩 玩家(*场景);
    看而不等(玩家, 4);
    EXPECT_FALSE(记录.有可选词条);
    EXPECT_EQ(记录.词条字典[词条类型::服务].等级, 1);
    EXPECT_EQ(记录.词条字典[词条类型::外设].等级, 0);
    EXPECT_EQ(记录.词条字典[词条类型::装饰].等级, 0);
    EXPECT_FALSE(场景->有面板打开()) << "and closes the panel, nothing else being affordable";
}

TEST_F(自动游玩测试, HiresThroughTheStaffPanelAndTheDialog) {
    只剩员工和主机厅();
    const auto 前台 = 存档().员工列表[0];
    存档().钱 = 前台->雇佣价格;
    自动游玩 玩家(*场景);
    玩(玩家, 3);
    EXPECT_TRUE(存档().前台解锁());
    EXPECT_EQ(存档().钱, 0);
    EXPECT_FALSE(场景->有面板打开());
    EXPECT_FALSE(场景->禁用滑动检测);
}

TEST_F(自动游玩测试, GoesToTheConsoleHallToUnlockItWhenItIsTheCheapestPurchase) {
    只剩员工和主机厅();
    for (const auto& 员工 : 存档().员工列表) 员工->已解锁 = true;
    存档().钱 = 100001;
    自动游玩 玩家(*场景);
    玩(玩家, 3);
    EXPECT_TRUE(存档().主机房已解锁);
    EXPECT_EQ(场景->所在场景, 3);
    EXPECT_LT(存档().钱, 100001 - 100000 + 1);
}

TEST_F(自动游玩测试, TheIdleStrategyTapsNothing) {
    自动游玩 玩家(*场景, 游玩策略::放置);
    玩(玩家, 30);
    EXPECT_EQ(玩家.点击次数(), 0);
    EXPECT_EQ(存档().钱, 1000);
    EXPECT_EQ(街机1().设备数据->主机等级, 1);
}

// The desktop's advert covers the game: nothing under it is tapped during the countdown, and once its
// close button shows the player closes it for the reward.
TEST_F(自动游玩测试, WaitsOutAnAdvertOnTheScreenThenClosesIt) {
    std::string 错误;
    const auto 模板 = engine::load_asset<engine::object_template>("预制体/广告画面");
    ASSERT_TRUE(模板);
    engine::scene_object* 画面 = engine::instantiate(*模板, nullptr, 错误);
    ASSERT_TRUE(画面) << 错误;
    engine::scene_object* 关闭 = 画面->find_descendant("关闭广告");
    ASSERT_TRUE(关闭);
    关闭->set_active(false);  // still counting down
    bool 关上了 = false;
    关闭->get_component<engine::button>()->on_click.add([&] { 关上了 = true; });
    自动游玩 玩家(*场景, 游玩策略::贪心);
    看而不等(玩家, 20);
    EXPECT_EQ(玩家.点击次数(), 0);
    EXPECT_EQ(存档().钱, 1000);
    关闭->set_active(true);
    看而不等(玩家, 1);
    EXPECT_TRUE(关上了);
    EXPECT_EQ(玩家.点击次数(), 1);
}
