// Coins: money counts only when a coin lands in the counter, a dropped coin jumps out and waits for a
// tap or collects itself after 3 seconds with auto-collect, and is paid once; the recruit tap text and
// the activity notice rise and vanish.
#include <string>

#include "simulation/掉落金币.h"
#include "演员夹具.h"

namespace {

// Starts inside the arcade with one unlocked machine and, as the tests assume, 1000 in money.
// Coins dropped by 掉一枚 hang under that machine until they are collected.
class 金币测试 : public 演员夹具 {
protected:
    engine::scene_object* 机 = nullptr;

    void SetUp() override {
        演员夹具::SetUp();
        加设备(1, "街机1", 1, 1);
        进入();
        机 = 点位("街机1");
    }

    // A customer's payment dropped beside the machine, as the visit drops it.
    掉落金币* 掉一枚(int 价值, engine::vec2 位置 = {125, 0}) {
        // Filled in by the callback, which must have run by the time 预制体 returns, since the
        // pointer is handed straight back.
        掉落金币* 币 = nullptr;
        资源管理::预制体("掉落金币1", 机, [&](engine::scene_object* 对象) {
            币 = 对象->add_component<掉落金币>();
            币->更新(价值, 位置);
        });
        return 币;
    }
    static void 点(掉落金币* 币) { 币->object().get_component<engine::button>()->click(); }
    // An empty name reads the label on the object itself, as the tap texts need; otherwise the
    // named descendant is read.
    static std::string 标签(engine::scene_object* 对象, const std::string& 名称) {
        engine::scene_object* 子 = 名称.empty() ? 对象 : 对象->find_descendant(名称);
        return 子->get_component<engine::text_label>()->text;
    }
};

}  // namespace

TEST_F(金币测试, ACreatedCoinFliesAtOnceAndPaysOnlyWhenItLands) {
    场景->创建金币(机, 100);
    ASSERT_EQ(金币(点位("金币UI")).size(), 1u);
    engine::scene_object* 币 = 金币(点位("金币UI")).front();
    const engine::ref<engine::scene_object> 引用(币);
    EXPECT_EQ(存档->钱, 1000);
    // The two waits bracket the landing: not paid at 0.45 s, paid by 0.55 s. The object may
    // outlive the payment by a frame.
    过(0.45f);
    EXPECT_EQ(存档->钱, 1000);
    EXPECT_TRUE(引用);
    过(0.1f);
    EXPECT_EQ(存档->钱, 1100);
    过(frame);
    EXPECT_FALSE(引用);
}

TEST_F(金币测试, ADroppedCoinShowsItsValueJumpsOutAndWaitsWithoutAutoCollect) {
    掉落金币* 币 = 掉一枚(64);
    EXPECT_EQ(标签(&币->object(), "文本"), "64");
    EXPECT_FLOAT_EQ(币->掉落倒计时, 3);
    EXPECT_FALSE(币->自动拾取);
    过(0.6f);
    EXPECT_EQ(币->rt->anchored_position, (engine::vec2{125, 0}));
    过(10);
    EXPECT_EQ(币->object().parent(), 机);
    EXPECT_EQ(存档->钱, 1000);
    // Without auto-collect the countdown does not run at all: after 10.6 s it still reads 3.
    EXPECT_FLOAT_EQ(币->掉落倒计时, 3);
}

TEST_F(金币测试, ATappedCoinFliesToTheCounterAndIsPaidOnceHoweverOftenItIsTapped) {
    掉落金币* 币 = 掉一枚(64);
    const engine::ref<掉落金币> 引用(币);
    过(1);
    点(币);
    EXPECT_EQ(币->object().parent(), 点位("金币UI"));
    过(0.2f);
    点(币);  // a second tap starts the move over
    // This is 0.65 s after the first tap but 0.45 s after the second, so the first flight is the
    // one that pays. The 0.2 s that follow let the second run out without paying again.
    过(0.45f);
    EXPECT_EQ(存档->钱, 1064);
    过(0.2f);
    EXPECT_EQ(存档->钱, 1064);
    EXPECT_FALSE(引用);
}

TEST_F(金币测试, TwoFlightsLandingInOneFramePayOnce) {
    掉落金币* 币 = 掉一枚(64);
    const engine::ref<掉落金币> 引用(币);
    过(1);
    点(币);
    // No frame passes between the taps, so the coin is still unpaid when the second flight begins.
    点(币);  // both flights start, and would land, together
    过(0.6f);
    EXPECT_EQ(存档->钱, 1064);
    EXPECT_FALSE(引用);
}

TEST_F(金币测试, WithAutoCollectACoinFliesByItselfThreeSecondsAfterItDropped) {
    存档->自动拾取网费 = true;
    掉落金币* 币 = 掉一枚(30);
    // 2.9 s and then 3.1 s bracket the countdown; the flight to the counter comes on top of it.
    过(2.9f);
    EXPECT_FALSE(币->自动拾取);
    EXPECT_EQ(币->object().parent(), 机);
    过(0.2f);
    EXPECT_TRUE(币->自动拾取);
    EXPECT_EQ(币->object().parent(), 点位("金币UI"));
    EXPECT_EQ(存档->钱, 1000);
    过(0.6f);
    EXPECT_EQ(存档->钱, 1030);
}

TEST_F(金币测试, WithAutoCollectATapBeforeTheThreeSecondsCollectsEarlierAndOnce) {
    存档->自动拾取网费 = true;
    掉落金币* 币 = 掉一枚(30);
    // The tap comes 0.2 s before the countdown ends, so the automatic flight starts while the
    // tapped one is in the air. Payment is due by 3.3 s, and the last check at 4.3 s leaves time
    // for a second one to show.
    过(2.8f);
    点(币);
    过(0.5f);  // auto-collect starts a second flight meanwhile
    EXPECT_EQ(存档->钱, 1030);
    过(1);
    EXPECT_EQ(存档->钱, 1030);
}

TEST_F(金币测试, APaymentOfZeroStillDropsACoinThatAddsNothing) {
    掉落金币* 币 = 掉一枚(0);
    EXPECT_EQ(标签(&币->object(), "文本"), "0");
    点(币);
    过(0.6f);
    EXPECT_EQ(存档->钱, 1000);
}

TEST_F(金币测试, CoinsSaturateTheMoneyInsteadOfWrapping) {
    // 2147483600 + 100 would be 2147483700, which is 53 above the largest 32-bit signed value, so
    // the sum has to stop at 2147483647.
    存档->钱 = 2147483600;
    场景->创建金币(机, 100);
    过(0.6f);
    EXPECT_EQ(存档->钱, 2147483647);
}

TEST_F(金币测试, ARecruitTapTextRisesAndACriticalOnePulsesAndFadesToo) {
    struct 例 {
        int 暴击;
        const char* 文字;
    };
    for (const 例& e : {例{1, "+1"}, 例{2, "暴击×2"}, 例{5, "暴击×5"}}) {
        SCOPED_TRACE(e.文字);
        场景->创建暴击文本动画(e.暴击);
        engine::scene_object* 按钮 = 点位("招募顾客");
        // A count of one also proves that the previous case's text is gone.
        ASSERT_EQ(按钮->child_count(), 1u);
        engine::scene_object* 文本 = 按钮->child(0);
        const engine::ref<engine::scene_object> 引用(文本);
        EXPECT_EQ(标签(文本, ""), e.文字);
        EXPECT_EQ(文本->rect()->anchored_position, (engine::vec2{0, 100}));
        过(0.2f);
        // At 0.2 s a critical text is near double size, while the plain one keeps its scale of 1.
        EXPECT_NEAR(文本->get_transform().local_scale().x, e.暴击 == 1 ? 1.0f : 2.0f, 0.05f);
        // 1.95 s in total: the text has risen from 100 to about 200 and still exists, then is gone
        // by 2.05 s.
        过(1.75f);
        EXPECT_TRUE(引用);
        EXPECT_NEAR(文本->rect()->anchored_position.y, 200, 5);
        if (e.暴击 != 1) {
            EXPECT_LT(文本->get_component<engine::image>()->tint.a, 0.2f);
        }
        过(0.1f);
        EXPECT_FALSE(引用);
    }
}

TEST_F(金币测试, AnOtherCountKeepsTheTemplatesText) {
    // 3 is not among the values 1, 2 and 5 that get a wording of their own above, so the prefab's
    // text remains.
    场景->创建暴击文本动画(3);
    EXPECT_EQ(标签(点位("招募顾客")->child(0), ""), "模板文字");
}

TEST_F(金币测试, TheActivityNoticeShowsBigBoldTextAndRisesAwayInTwoSeconds) {
    场景->创建活动提示文本("举办活动:夏日祭\n临时人气+50\n临时赚速+1.2");
    // The notice is found as the last child of the root, so nothing else may be added there
    // between its creation and this line.
    engine::scene_object* 文本 = 根->child(根->child_count() - 1);
    const engine::ref<engine::scene_object> 引用(文本);
    auto* 标签 = 文本->get_component<engine::text_label>();
    ASSERT_NE(标签, nullptr);
    EXPECT_EQ(标签->text, "举办活动:夏日祭\n临时人气+50\n临时赚速+1.2");
    EXPECT_EQ(标签->font_size, 42);
    EXPECT_TRUE(标签->bold);
    EXPECT_EQ(文本->rect()->anchored_position, (engine::vec2{0, 0}));
    过(1.95f);
    EXPECT_TRUE(引用);
    过(0.1f);
    EXPECT_FALSE(引用);
}
