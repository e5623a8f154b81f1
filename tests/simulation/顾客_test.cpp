// Customers: the payment formula in its precision, a whole visit along the fixed routes paying exactly
// that price, patience at the desk and the angry exit, wishes the arcade cannot meet, and visits that
// a damaged or hacked machine spoils.
#include <cmath>
#include <string>
#include <vector>

#include "data/设备词条.h"
#include "platform/tween.h"
#include "simulation/掉落金币.h"
#include "演员夹具.h"

namespace {

using engine::log_level;

// One row of the price table, with the text that names it in a failure. The inputs stand in the
// order fee, base, hot-game bonus, rank bonus, member bonus, immersion, service, and the price is
// fee x base x (1 + the three bonuses) x (1 + immersion) + service, cut to whole coins.
struct 价格例 {
    const char* 说明;
    游玩价格 价;
    int 价格;
};

// Each expected price follows from the formula by hand; the comments give the single-precision steps.
const 价格例 价格表[] = {
    {"all bonuses zero pays the base", {1, 10, 0, 0, 0, 0, 0}, 10},
    {"the worked example: 2 x 10 x 2.5 x 1.5 + 2", {2, 10, 1.0f, 0.25f, 0.25f, 0.5f, 2}, 77},
    {"second hot game and a rank bonus: B = 1.7f = 1.70000005", {1, 100, 0.6f, 0.1f, 0, 0, 0}, 170},
    {"third hot game: B = 1.3f = 1.29999995, so 10 x B is just below 13", {1, 10, 0.3f, 0, 0, 0, 0}, 12},
    {"immersion alone: E = 1.3f, just below 1.3", {1, 10, 0, 0, 0, 0.3f, 0}, 12},
    {"member affix: B = 1.5", {1, 40, 0, 0, 0.5f, 0, 0}, 60},
    {"a fee of 5 and a service bonus: 5 x 20 + 3.5", {5, 20, 0, 0, 0, 0, 3.5f}, 103},
    {"a fractional fee: 1.299 x 10 = 12.99 pays 12", {1.299, 10, 0, 0, 0, 0, 0}, 12},
    {"the fee widens exactly: 1.5f x 3 x 1.0", {static_cast<double>(1.5f), 3, 0, 0, 0, 0, 0}, 4},
    {"everything together: B = 2.1f = 2.0999999, 2 x 10 x B x 1.5 + 2 = 64.99999", {2, 10, 0.6f, 0.25f, 0.25f, 0.5f, 2}, 64},
    {"a free play: base 0", {3, 0, 1.0f, 0.5f, 0, 0, 0}, 0},
};

// Tests drive the customer from outside: they tap its button, step the world and read back labels,
// flags, log lines and coins. Each starts with one arcade machine; a test that needs another kind
// adds its record first and then calls 进入() again.
class 顾客行为 : public 演员夹具 {
protected:
    std::shared_ptr<设备类> 街机1;

    void SetUp() override {
        演员夹具::SetUp();
        街机1 = 加设备(1, "街机1", 1, 1);
        进入();
    }

    static void 点(顾客* 顾客) { 顾客->object().find_descendant("点击区域")->get_component<engine::button>()->click(); }

    static std::string 文本(顾客* 顾客, const std::string& 名称) {
        return 顾客->object().find_descendant(名称)->get_component<engine::text_label>()->text;
    }
    static bool 显示(顾客* 顾客, const std::string& 名称) { return 顾客->object().find_descendant(名称)->active_self(); }
    static std::string 角色动画(顾客* 顾客) { return 动画状态(顾客->object().find_descendant("角色")); }

    // A customer called to the desk and standing there, ready to be served.
    顾客* 到前台的顾客() {
        // One frame lets the scene call the customer to the desk, and the walk there takes about a
        // second. The checks are EXPECTs because ASSERT cannot stand in a function that returns a
        // value, so a test goes on even when one fails.
        顾客* 顾客 = 来一位顾客();
        过(frame);
        EXPECT_EQ(场景->当前等待上机顾客.get(), 顾客);
        EXPECT_TRUE(等到([&] { return 顾客->可以上机; }, 1.5f));
        return 顾客;
    }

    // Every waypoint the customer stands at or walks to, as it changes, until the condition holds.
    template <class F>
    std::vector<std::string> 记录点位(engine::ref<顾客> 顾客, F&& 直到, float 最长秒数) {
        // The ref turns false once the customer is destroyed, so recording also ends with the
        // visit. Many frames at one waypoint give one entry. The condition is checked before
        // recording, so a waypoint first set in the very frame that meets it is left out.
        std::vector<std::string> 点位;
        for (int i = 0; i < static_cast<int>(最长秒数 * 60) && 顾客 && !直到(); ++i) {
            if (点位.empty() || 点位.back() != 顾客->当前所在点位) 点位.push_back(顾客->当前所在点位);
            过(frame);
        }
        return 点位;
    }

    // Writes only the value, not the grade. The kind must already be in the dictionary, since the
    // found entry is used without a check.
    void 词条(设备类& 设备, 词条类型 类型, float 数值) { 设备.词条字典.find(类型)->second.数值 = 数值; }
};

}  // namespace

TEST(游玩价格, FollowsTheFormulaInItsPrecisionAndTruncates) {
    for (const auto& 例 : 价格表) {
        SCOPED_TRACE(例.说明);
        EXPECT_EQ(例.价.价格(), 例.价格);
    }
}

TEST(游玩价格, BonusIsSummedInSinglePrecisionInTheGivenOrder) {
    const 游玩价格 价{1, 10, 0.3f, 0.1f, 0.2f, 0.5f, 0};
    // Float addition depends on its order, so the parentheses fix the one expected: the hot-game
    // bonus plus 1, then rank, then member. The comparison is exact, with no tolerance to hide a
    // different order.
    EXPECT_EQ(价.总加成(), ((0.3f + 1.0f) + 0.1f) + 0.2f);
    EXPECT_EQ(价.沉浸感加成(), 1.5f);
}

TEST_F(顾客行为, AServedCustomerWalksItsRouteToTheMachinePlaysPaysTheFormulaPriceAndLeaves) {
    存档->当前网费倍率 = 2;
    (*存档->本月热门游戏)[1] = 存档游戏(1);  // the wished game is this month's second hot game: 0.6
    加排名(1, 0, 0.25f);
    词条(*街机1, 词条类型::会员, 0.25f);
    词条(*街机1, 词条类型::沉浸感, 0.5f);
    词条(*街机1, 词条类型::服务, 2);
    顾客* 顾客 = 到前台的顾客();
    ASSERT_EQ(顾客->想玩的游戏, 存档游戏(1));
    EXPECT_EQ(角色动画(顾客), "待机");
    // The variable 顾客 hides the class of that name, hence the ::. The ref later shows whether the
    // customer was destroyed, which the raw pointer cannot.
    const engine::ref<::顾客> 引用(顾客);
    场景设备* 机 = 设备("街机1");

    点(顾客);
    // The tap alone reserves the machine and frees the desk, before the customer has walked
    // anywhere.
    EXPECT_EQ(顾客->上机设备.get(), 机);
    EXPECT_FALSE(机->空闲);
    EXPECT_EQ(场景->当前等待上机顾客.get(), nullptr);
    const auto 去路 = 记录点位(引用, [&] { return 机->顾客已上机; }, 20);
    // The list starts at 2, not at the desk's 1, because the current waypoint already names the
    // target when a leg begins.
    EXPECT_EQ(去路, (std::vector<std::string>{"2", "3", "8", "7", "街机1"}));
    EXPECT_EQ(角色动画(顾客), "背面");
    EXPECT_EQ(顾客->object().parent(), &机->object());

    ASSERT_TRUE(等到([&] { return !金币(&机->object()).empty(); }, 7));
    // B = 0.6 + 1 + 0.25 + 0.25 = 2.1f = 2.0999999; 2 x 10 x B x 1.5 + 2 = 64.99999 → 64.
    EXPECT_EQ(日志次数(log_level::info, "总价格为=64"), 1u);
    EXPECT_EQ(日志次数(log_level::info, "顾客单次收益=10"), 1u);
    EXPECT_EQ(日志次数(log_level::info, "前台网费倍率=2"), 1u);
    EXPECT_EQ(日志次数(log_level::info, "本次游玩游戏=游戏11,热门游戏增益=0.6,游戏店排行榜增益=0.25,会员词条加成=0.25,总加成=2.1"), 1u);
    EXPECT_EQ(日志次数(log_level::info, "沉浸感加成=0.5,总加成=1.5"), 1u);
    EXPECT_EQ(日志次数(log_level::info, "服务加成=2"), 1u);
    auto* 币 = 金币(&机->object()).front()->get_component<掉落金币>();
    ASSERT_NE(币, nullptr);
    EXPECT_EQ(币->价值, 64);
    EXPECT_EQ(币->掉落位置, (engine::vec2{125, 0}));
    EXPECT_EQ(文本(顾客, "Text"), "好玩！");
    EXPECT_EQ(文本(顾客, "想玩游戏文本"), "爱玩！");

    // This condition never holds, so recording runs until the customer is gone or 20 seconds pass;
    // the empty ref below tells the two apart. The way out differs from the way in after waypoint
    // 7.
    const auto 回路 = 记录点位(引用, [] { return false; }, 20);
    EXPECT_EQ(回路, (std::vector<std::string>{"街机1", "7", "12", "5", "0"}));
    EXPECT_FALSE(引用);
    EXPECT_EQ(场景->当前存在顾客数量, 0);
    EXPECT_TRUE(机->空闲);
    EXPECT_FALSE(机->顾客已上机);
    // The payment waits beside the machine: nothing is counted before the coin is collected.
    EXPECT_EQ(存档->钱, 1000);
    EXPECT_EQ(金币(&机->object()).size(), 1u);
}

TEST_F(顾客行为, WalksTheRouteAtTwoHundredUnitsASecond) {
    顾客* 顾客 = 到前台的顾客();
    场景设备* 机 = 设备("街机1");
    float 路程 = 0;
    engine::vec3 从 = 点位("1")->get_transform().position();
    for (const char* 名 : {"2", "3", "8", "7", "街机1"}) {
        const engine::vec3 到 = 点位(名)->get_transform().position();
        路程 += engine::distance(从, 到);
        从 = 到;
    }
    点(顾客);
    int 帧数 = 0;
    while (!机->顾客已上机 && 帧数 < 60 * 30) {
        过(frame);
        ++帧数;
    }
    // One frame per waypoint is spent on arriving exactly before the next leg starts.
    EXPECT_NEAR(帧数 * frame, 路程 / 顾客::走路速度, 6 * frame);
}

TEST_F(顾客行为, AnUnservedCustomerLeavesAngrilyFifteenSecondsAfterReachingTheDesk) {
    顾客* 顾客 = 来一位顾客();
    const engine::ref<::顾客> 引用(顾客);
    过(frame);  // called to the desk
    ASSERT_EQ(场景->当前等待上机顾客.get(), 顾客);
    EXPECT_EQ(顾客->当前所在点位, "1");
    // One second of walking and 14.9 of waiting stay just below the limit of 15; the 0.2 added
    // next crosses it.
    过(1.0f + 14.9f);
    EXPECT_TRUE(顾客->等待中);
    EXPECT_FALSE(顾客->生气);
    过(0.2f);
    EXPECT_TRUE(顾客->生气);
    EXPECT_TRUE(顾客->生气离开已触发);
    EXPECT_FALSE(顾客->等待中);
    EXPECT_FALSE(显示(顾客, "点击区域"));
    EXPECT_TRUE(显示(顾客, "生气气泡"));
    EXPECT_FALSE(显示(顾客, "想玩气泡"));
    // Waypoint and parent change to the door at once, though the walk there takes about another
    // second, during which the customer still counts as present.
    EXPECT_EQ(顾客->当前所在点位, "0");
    EXPECT_EQ(顾客->object().parent(), 点位("0"));
    EXPECT_EQ(场景->当前存在顾客数量, 1);
    // The desk stays taken until the angry customer is gone.
    EXPECT_EQ(场景->当前等待上机顾客.get(), 顾客);
    过(1.1f);
    EXPECT_FALSE(引用);
    EXPECT_EQ(场景->当前存在顾客数量, 0);
    EXPECT_EQ(场景->当前等待上机顾客.get(), nullptr);
}

TEST_F(顾客行为, ACustomerWhoseGameIsNotOwnedLeavesAngrilyWhenTappedThoughAMachineIsFree) {
    存档游戏(1)->已解锁 = false;
    顾客* 顾客 = 到前台的顾客();
    const engine::ref<::顾客> 引用(顾客);
    点(顾客);
    EXPECT_TRUE(顾客->生气);
    EXPECT_EQ(顾客->上机设备.get(), nullptr);
    EXPECT_TRUE(设备("街机1")->空闲);
    过(1.1f);
    EXPECT_FALSE(引用);
    EXPECT_EQ(场景->当前存在顾客数量, 0);
}

TEST_F(顾客行为, ACustomerFindingNoFreeMachineOfItsKindLeavesAngrily) {
    设备("街机1")->空闲 = false;
    顾客* 顾客 = 到前台的顾客();
    点(顾客);
    EXPECT_TRUE(顾客->生气);
    EXPECT_EQ(顾客->上机设备.get(), nullptr);
}

TEST_F(顾客行为, ATapInTheLastMomentOfPatienceStartsOneExitOnly) {
    存档游戏(1)->已解锁 = false;
    顾客* 顾客 = 到前台的顾客();
    const engine::ref<::顾客> 引用(顾客);
    // About 0.05 seconds of patience are left, so it would run out while the tapped customer is
    // still on its way to the door. The final count of zero shows that the visit was taken off
    // once.
    过(14.95f);
    ASSERT_TRUE(顾客->等待中);
    点(顾客);
    过(1.5f);
    EXPECT_FALSE(引用);
    EXPECT_EQ(场景->当前存在顾客数量, 0);
}

TEST_F(顾客行为, AFailedServeInThePatiencesLastFrameLeavesOnceEvenWhenBothExitsWouldEndInOneFrame) {
    存档游戏(1)->已解锁 = false;
    顾客* 顾客 = 到前台的顾客();
    const engine::ref<::顾客> 引用(顾客);
    场景->当前存在顾客数量 = 1;
    while (顾客->进店倒计时 > frame) 过(frame);
    点(顾客);    // the serve fails: the customer sets off angrily
    过(frame);  // and the patience runs out in this very frame
    // One long frame ends the walk out of every exit that was started.
    w.step(2.0f);
    w.step(frame);
    EXPECT_FALSE(引用);
    EXPECT_EQ(场景->当前存在顾客数量, 0);
}

TEST_F(顾客行为, ReturningHomeWhileACustomerIsOnItsWayOutLeavesTheCountAtZero) {
    存档游戏(1)->已解锁 = false;
    顾客* 顾客 = 到前台的顾客();
    const engine::ref<::顾客> 引用(顾客);
    场景->当前存在顾客数量 = 1;
    点(顾客);  // off to the door, out in one second
    过(0.5f);
    // Half of the one-second walk out remains, so the long step below meets both the end of the
    // walk and the removal by the scene. Between them they may lower the count only once.
    场景->返回首页();
    // The frame that ends the walk out is the one that removes the customers.
    w.step(1.0f);
    EXPECT_FALSE(引用);
    EXPECT_EQ(场景->当前存在顾客数量, 0);
}

TEST_F(顾客行为, TappingAQueuedCustomerDoesNothingAndTheNextIsCalledOnlyWhenTheDeskIsFree) {
    顾客* 第一位 = 到前台的顾客();
    顾客* 第二位 = 来一位顾客();
    过(frame);
    // The second customer has not been called yet, so the tap leaves it at the door with its
    // button still showing, and the first keeps the desk.
    点(第二位);
    EXPECT_FALSE(第二位->可以上机);
    EXPECT_TRUE(显示(第二位, "点击区域"));
    EXPECT_EQ(第二位->当前所在点位, "0");
    EXPECT_EQ(场景->当前等待上机顾客.get(), 第一位);
    点(第一位);
    过(frame);
    EXPECT_EQ(场景->当前等待上机顾客.get(), 第二位);
    EXPECT_EQ(第二位->当前所在点位, "1");
}

TEST_F(顾客行为, WithNoGameWithinItsDemandTheCustomerHasNoWishAndLeavesWhenServed) {
    // A demand of 1 rules out the games here, so there is no wish from the start. Serving has to
    // cope with the null and leave the machine free.
    存档->顾客列表.front()->游戏需求值 = 1;
    顾客* 顾客 = 到前台的顾客();
    EXPECT_EQ(顾客->想玩的游戏, nullptr);
    EXPECT_FALSE(显示(顾客, "想玩气泡"));
    EXPECT_EQ(日志次数(log_level::warning, "顾客顾客1没有符合游戏需求值1的游戏，将生气离开"), 1u);
    const engine::ref<::顾客> 引用(顾客);
    点(顾客);
    EXPECT_TRUE(顾客->生气);
    过(1.1f);
    EXPECT_FALSE(引用);
    EXPECT_TRUE(设备("街机1")->空闲);
}

TEST_F(顾客行为, AMachineThatBreaksOnTheWayGetsNoPlayAndNoPayment) {
    顾客* 顾客 = 到前台的顾客();
    const engine::ref<::顾客> 引用(顾客);
    场景设备* 机 = 设备("街机1");
    点(顾客);
    过(0.5f);
    机->被损坏();
    // The customer walks on to the broken machine and takes its place there before asking for the
    // refund, so arrival is still awaited.
    ASSERT_TRUE(等到([&] { return 机->顾客已上机; }, 20));
    过(frame);
    EXPECT_EQ(文本(顾客, "Text"), "退钱！");
    EXPECT_EQ(文本(顾客, "想玩游戏文本"), "退钱！退钱！");
    EXPECT_FALSE(显示(顾客, "想玩气泡"));
    EXPECT_TRUE(机->空闲);
    ASSERT_TRUE(等到([&] { return !引用; }, 20));
    EXPECT_TRUE(金币(&机->object()).empty());
    EXPECT_EQ(日志次数(log_level::info, "总价格为=10"), 0u);
}

TEST_F(顾客行为, AMachineThatBreaksDuringPlayEndsTheVisitUnpaid) {
    顾客* 顾客 = 到前台的顾客();
    场景设备* 机 = 设备("街机1");
    点(顾客);
    ASSERT_TRUE(等到([&] { return 机->顾客已上机; }, 20));
    过(1);
    机->被损坏();
    过(2 * frame);
    EXPECT_EQ(文本(顾客, "Text"), "什么情况？");
    EXPECT_EQ(文本(顾客, "想玩游戏文本"), "啊！");
    EXPECT_TRUE(机->空闲);
    EXPECT_TRUE(金币(&机->object()).empty());
}

TEST_F(顾客行为, OnAHackedMachineTheCustomerPlaysFifteenSecondsAndPaysOnlyIfItWasRepaired) {
    for (const bool 修好 : {false, true}) {
        SCOPED_TRACE(修好 ? "repaired meanwhile" : "still hacked");
        场景设备* 机 = 设备("街机1");
        // Both cases use the same machine, so its state is set up anew on each pass. The hack is
        // set by hand in two places, the machine's flag and the scene's pointer.
        机->更新(街机1);
        机->破解中 = true;
        场景->当前被破解机器 = 机;
        顾客* 顾客 = 到前台的顾客();
        const engine::ref<::顾客> 引用(顾客);
        点(顾客);
        ASSERT_TRUE(等到([&] { return 机->顾客已上机; }, 20));
        EXPECT_EQ(文本(顾客, "Text"), "嘿嘿!");
        EXPECT_EQ(文本(顾客, "想玩游戏文本"), "破解免费玩!");
        EXPECT_TRUE(显示(顾客, "想玩气泡"));
        EXPECT_TRUE(机->object().find_descendant("设备损坏")->active_self());
        EXPECT_EQ(动画状态(机->object().find_descendant("设备损坏")), "破解");
        过(5);
        if (修好) {
            机->修复();
            过(frame);
            EXPECT_EQ(文本(顾客, "想玩游戏文本"), "不嘿嘿!");
        }
        // 5 + 9.5 = 14.5 seconds, just short of 15. A repair midway changes the words and the
        // payment but neither restarts nor shortens the play.
        过(9.5f);
        EXPECT_TRUE(机->顾客已上机);  // still playing after 14.5 seconds
        ASSERT_TRUE(等到([&] { return !机->顾客已上机; }, 1));
        EXPECT_EQ(文本(顾客, "Text"), 修好 ? "保安！" : "曼波！");
        EXPECT_EQ(文本(顾客, "想玩游戏文本"), 修好 ? "坏！" : "曼波！曼波！");
        EXPECT_EQ(金币(&机->object()).size(), 修好 ? 1u : 0u);
        ASSERT_TRUE(等到([&] { return !引用; }, 20));
        // Clears the coins so that the size check above counts those of one visit only, whatever
        // the order of the cases.
        for (engine::scene_object* 币 : 金币(&机->object())) w.destroy_now(币);
    }
}

TEST_F(顾客行为, TheCoinLandsBesideTheMachineByItsKind) {
    struct 例 {
        const char* 机名;
        int 类型;
        engine::vec2 偏移;
    };
    for (const 例& e : {例{"主机1", 2, {158.5f, -51.9f}}, 例{"vr1", 3, {200, -100}}}) {
        SCOPED_TRACE(e.机名);
        加设备(e.类型 * 100, e.机名, e.类型, 1);
        // Popularity steers the wish: 5 brings this game within the customer's demand, while 100
        // puts the arcade game out of reach. Setting it to 100 at the end of the pass keeps it
        // from being wished for in the next.
        存档游戏(e.类型)->人气值 = 5;
        存档游戏(1)->人气值 = 100;
        进入();
        顾客* 顾客 = 到前台的顾客();
        场景设备* 机 = 设备(e.机名);
        点(顾客);
        ASSERT_EQ(顾客->上机设备.get(), 机);
        ASSERT_TRUE(等到([&] { return !金币(&机->object()).empty(); }, 30));
        EXPECT_EQ(金币(&机->object()).front()->get_component<掉落金币>()->掉落位置, e.偏移);
        const engine::ref<::顾客> 引用(顾客);
        ASSERT_TRUE(等到([&] { return !引用; }, 30));
        存档游戏(e.类型)->人气值 = 100;
    }
}

TEST_F(顾客行为, SeatsOnAConsoleBehindItsNeighboursAndInsideTheVrScreen) {
    加设备(200, "主机1", 2, 1);
    加设备(300, "vr1", 3, 1);
    进入();
    struct 例 {
        int 类型;
        const char* 机名;
        const char* 父名;
        engine::vec2 座位;
    };
    for (const 例& e : {例{2, "主机1", "主机1", {0, -150}}, 例{3, "vr1", "vr屏幕", {-25, 40}}}) {
        SCOPED_TRACE(e.机名);
        for (int 类型 : {1, 2, 3}) 存档游戏(类型)->人气值 = 类型 == e.类型 ? 5 : 100;
        顾客* 顾客 = 到前台的顾客();
        点(顾客);
        ASSERT_TRUE(等到([&] { return 设备(e.机名)->顾客已上机; }, 30));
        // For VR the parent is the object vr屏幕, not the machine itself, so the seat offset is
        // measured from there.
        EXPECT_EQ(顾客->object().parent()->name(), e.父名);
        EXPECT_EQ(顾客->rt->anchored_position, e.座位);
        if (e.类型 == 2) {
            // Index 0 makes the customer the first child, drawn before its siblings and so behind
            // them.
            EXPECT_EQ(顾客->object().sibling_index(), 0);
        }
        const engine::ref<::顾客> 引用(顾客);
        ASSERT_TRUE(等到([&] { return !引用; }, 30));
    }
}
