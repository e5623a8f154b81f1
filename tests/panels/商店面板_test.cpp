// The shop panels on the real scene: each opens from its menu button and fills its cards from the
// save; buying goes through the dialog; the game shop's selection; a hired cleaner at work; an
// activity counting down while its panel is away; the catalogue's locked kinds.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/员工类.h"
#include "data/数值.h"
#include "data/数据.h"
#include "data/活动类.h"
#include "data/游戏类.h"
#include "data/设施类.h"
#include "data/顾客类.h"
#include "panels/商店卡片.h"
#include "panels/确认弹窗.h"
#include "panels/购买游戏.h"
#include "面板夹具.h"

namespace {

// Cards are found by object name below their panel: the record's ID for games, facilities,
// activities and customers, but the employee's name for staff. The records the tests hold are the
// save's own shared objects, so a change made through a card shows in them at once.
class 商店 : public 面板夹具 {
protected:
    // Uses EXPECT because an ASSERT needs a function returning void and this one returns a
    // reference. A menu tap that fails is therefore recorded, and the test goes on with the panel
    // looked up by name.
    engine::scene_object& 打开(const std::string& 菜单按钮, const std::string& 面板名) {
        EXPECT_TRUE(点(*根, 菜单按钮)) << 菜单按钮;
        return 对象(面板名);
    }
    engine::scene_object& 卡片(engine::scene_object& 面板, const std::string& 键) { return 对象(面板, 键); }
    engine::scene_object& 弹窗() { return 对象("确认弹窗"); }
    // Buys what the card offers as the player does: its buy button, then the dialog's 确定.
    void 买(engine::scene_object& 牌) {
        // A failed ASSERT in here leaves only this helper; the calling test carries on to its own
        // checks.
        ASSERT_TRUE(点(牌, "解锁按钮"));
        // With too few coins the tap above still succeeds but no dialog opens, so this catches a
        // test that did not set 存档().钱 first.
        ASSERT_TRUE(弹窗().active_self());
        ASSERT_TRUE(点(弹窗(), "确定"));
    }
    // 类型 is the kind: the selection test shows 1 as 街机, 2 as 主机 and 3 as VR. 序号 counts from 0
    // within the kind and is passed on without a range check.
    std::shared_ptr<游戏类> 游戏(int 类型, int 序号) { return 存档().游戏字典[类型][static_cast<std::size_t>(序号)]; }
};

}  // namespace

TEST_F(商店, EveryShopPanelStartsHiddenAndOpensFromItsMenuButton) {
    struct 例 {
        const char* 按钮;
        const char* 面板;
        bool 移开;  // hidden by moving away, not by its visibility
    };
    for (const 例& c : {例{"购买游戏", "购买游戏面板", false}, 例{"辅助设施", "设施面板", true},
                        例{"雇佣员工", "雇佣员工面板", false}, 例{"举办活动", "举办活动面板", true},
                        例{"顾客图鉴", "顾客图鉴面板", false}}) {
        SCOPED_TRACE(c.面板);
        engine::scene_object& 面板 = 对象(c.面板);
        // A panel hidden by moving away is active from the start, so the expected value is 移开
        // itself: true for those two, false for the ones hidden by visibility.
        EXPECT_EQ(面板.active_self(), c.移开);
        if (c.移开) {
            EXPECT_EQ(位置(面板), (engine::vec2{3000, 3000}));
        }
        // A panel that is active but moved away must not count as open. From the second round on
        // this also starts from the state the previous close left.
        EXPECT_FALSE(场景->有面板打开());
        打开(c.按钮, c.面板);
        EXPECT_TRUE(面板.active_self());
        // Both ways of hiding end the same: an open panel sits at the origin.
        EXPECT_EQ(位置(面板), (engine::vec2{0, 0}));
        EXPECT_TRUE(场景->禁用滑动检测);
        EXPECT_TRUE(场景->有面板打开());
        ASSERT_TRUE(点(面板, "关闭面板"));
        EXPECT_FALSE(场景->禁用滑动检测);
        EXPECT_FALSE(场景->有面板打开());
        EXPECT_EQ(最后音效(), "音效/按钮关闭后退");
    }
    // The singleton's handle must lead to the component on this very panel, not to another
    // instance.
    EXPECT_EQ(数据::单例()->购买游戏.get(), 对象("购买游戏面板").get_component<购买游戏>());
}

TEST_F(商店, AFreeGameShowsOwnedAndAPricedOneItsPrice) {
    engine::scene_object& 面板 = 打开("购买游戏", "购买游戏面板");
    const auto 免费 = 游戏(1, 0);
    // Guards the data this test leans on: the first arcade game has to be free, or the card would
    // rightly show a price.
    ASSERT_EQ(免费->游戏价格, 0);
    engine::scene_object& 免费卡 = 卡片(面板, std::to_string(免费->游戏ID));
    EXPECT_FALSE(显示中(免费卡, "解锁按钮"));
    EXPECT_TRUE(显示中(免费卡, "人气文本"));
    EXPECT_EQ(文本(免费卡, "人气文本"), "人气+" + std::to_string(免费->人气值));
    const auto 付费 = 游戏(2, 0);
    engine::scene_object& 付费卡 = 卡片(面板, std::to_string(付费->游戏ID));
    EXPECT_TRUE(显示中(付费卡, "解锁按钮"));
    EXPECT_FALSE(显示中(付费卡, "人气文本"));
    EXPECT_EQ(文本(付费卡, "价格文本"), std::to_string(付费->游戏价格));
    // Compares the pointers, so a copy with equal fields fails here.
    EXPECT_EQ(付费卡.get_component<游戏商品卡片>()->游戏数据, 付费) << "the card holds the save's own record";
}

TEST_F(商店, SelectingAGameShowsItsKindAndTappingItAgainClearsTheSelection) {
    engine::scene_object& 面板 = 打开("购买游戏", "购买游戏面板");
    auto& 商店组件 = *面板.get_component<购买游戏>();
    const auto 街机 = 游戏(1, 3);
    const auto 主机 = 游戏(2, 0);
    engine::scene_object& 街机卡 = 卡片(面板, std::to_string(街机->游戏ID));
    engine::scene_object& 主机卡 = 卡片(面板, std::to_string(主机->游戏ID));

    ASSERT_TRUE(点(街机卡, "选择"));
    EXPECT_TRUE(显示中(街机卡, "选中图片"));
    EXPECT_TRUE(显示中(面板, "选中游戏名称"));
    EXPECT_EQ(文本(面板, "选中游戏文本"), 街机->游戏名称);
    EXPECT_EQ(文本(面板, "类型文本"), "街机游戏");
    EXPECT_EQ(文本(面板, "解锁度文本"), "未解锁");

    // Tapping another card moves the selection in one step: the old highlight goes without the
    // first card being tapped again.
    ASSERT_TRUE(点(主机卡, "选择"));
    EXPECT_FALSE(显示中(街机卡, "选中图片"));
    EXPECT_TRUE(显示中(主机卡, "选中图片"));
    EXPECT_EQ(文本(面板, "类型文本"), "主机游戏");
    EXPECT_EQ(商店组件.选中游戏数据, 主机);

    // The second tap on the selected card is a toggle. The labels fall back to their placeholder
    // words and the record to null, which differs from what closing the panel does below.
    ASSERT_TRUE(点(主机卡, "选择"));
    EXPECT_FALSE(显示中(主机卡, "选中图片"));
    EXPECT_FALSE(显示中(面板, "选中游戏名称"));
    EXPECT_EQ(文本(面板, "类型文本"), "类型");
    EXPECT_EQ(文本(面板, "解锁度文本"), "解锁度");
    EXPECT_EQ(商店组件.选中游戏数据, nullptr);

    const auto vr = 游戏(3, 0);
    engine::scene_object& vr卡 = 卡片(面板, std::to_string(vr->游戏ID));
    ASSERT_TRUE(点(vr卡, "选择"));
    EXPECT_EQ(文本(面板, "类型文本"), "VR游戏");
    // Closed with the VR game still selected, to see what a reopening resets.
    ASSERT_TRUE(点(面板, "关闭面板"));
    打开("购买游戏", "购买游戏面板");
    EXPECT_FALSE(显示中(vr卡, "选中图片")) << "reopened: nothing highlighted";
    EXPECT_FALSE(显示中(面板, "选中游戏名称"));
    EXPECT_EQ(商店组件.选中游戏数据, vr) << "the selected record itself stays";
    // The highlight and the selected record are reset separately: after a reopening the highlight
    // is null while the record is still set, so neither can be inferred from the other.
    EXPECT_EQ(商店组件.选中图片.get(), nullptr);
}

TEST_F(商店, BuyingTheSelectedGameThroughTheDialogOwnsItAndKeepsTheShopsSwipeLock) {
    engine::scene_object& 面板 = 打开("购买游戏", "购买游戏面板");
    const auto 新游戏 = 游戏(1, 3);
    engine::scene_object& 牌 = 卡片(面板, std::to_string(新游戏->游戏ID));
    // Selected before it is bought, so that the panel's own labels have something to update when
    // the purchase goes through.
    ASSERT_TRUE(点(牌, "选择"));
    const int 人气 = 存档().人气();
    // Ten coins above the price, so exactly 10 must be left after one payment.
    存档().钱 = 新游戏->游戏价格 + 10;

    ASSERT_TRUE(点(牌, "解锁按钮"));
    ASSERT_TRUE(弹窗().active_self());
    EXPECT_EQ(文本(弹窗(), "弹出名字文本"), "温馨提示");
    EXPECT_EQ(文本(弹窗(), "提示文本"), "确定要进行此次操作吗");
    EXPECT_FALSE(新游戏->已解锁) << "nothing is bought before the answer";
    ASSERT_TRUE(点(弹窗(), "确定"));

    EXPECT_TRUE(新游戏->已解锁);
    EXPECT_EQ(存档().钱, 10);
    EXPECT_EQ(存档().人气(), 人气 + 新游戏->人气值);
    EXPECT_EQ(文本(*根, "人气文本"), std::to_string(人气 + 新游戏->人气值)) << "the HUD follows at once";
    EXPECT_FALSE(显示中(牌, "解锁按钮"));
    EXPECT_EQ(文本(牌, "人气文本"), "人气+" + std::to_string(新游戏->人气值));
    EXPECT_EQ(文本(面板, "解锁度文本"), "已解锁") << "the selected game's labels follow the purchase";
    EXPECT_FALSE(弹窗().active_self());
    EXPECT_TRUE(场景->禁用滑动检测) << "the shop is still open below the dialog";
}

// Every buying card, every answer of its dialog: short of coins no dialog opens; cancelling or closing
// buys nothing; confirming takes the price once and owns the record; an owned record asks nothing more.
TEST_F(商店, EachCardTakesItsPriceOnceAndOnlyWhenTheDialogIsConfirmed) {
    struct 例 {
        const char* 菜单按钮;
        const char* 面板;
        std::string 卡名;
        // Price and ownership are functions because the four records have unrelated types and
        // ownership changes during a round; each call reads the record as it is now.
        std::function<int()> 价格;
        std::function<bool()> 拥有;
    };
    const auto 游戏记录 = 游戏(1, 3);
    const auto 设施 = 存档().设施列表.front();
    const auto 员工 = 存档().员工列表.front();
    const auto 活动 = 存档().活动列表.front();
    // The lambdas capture the four record pointers by reference, so those locals have to stay
    // declared before this list and in the same scope.
    const std::vector<例> 例子 = {
        {"购买游戏", "购买游戏面板", std::to_string(游戏记录->游戏ID), [&] { return 游戏记录->游戏价格; },
         [&] { return 游戏记录->已解锁; }},
        {"辅助设施", "设施面板", std::to_string(设施->设施ID), [&] { return 设施->设施价格; },
         [&] { return 设施->已解锁; }},
        {"雇佣员工", "雇佣员工面板", 员工->员工名称, [&] { return 员工->雇佣价格; }, [&] { return 员工->已解锁; }},
        {"举办活动", "举办活动面板", std::to_string(活动->活动ID), [&] { return 活动->举办价格; },
         [&] { return 活动->已解锁; }},
    };
    constexpr int 余额 = 7;
    for (const 例& c : 例子) {
        SCOPED_TRACE(c.面板);
        engine::scene_object& 面板 = 打开(c.菜单按钮, c.面板);
        engine::scene_object& 牌 = 卡片(面板, c.卡名);
        // A price of 0 would make the first balance below -1, and an owned record would have no
        // buy button to tap.
        ASSERT_GT(c.价格(), 0);
        ASSERT_FALSE(c.拥有());

        // One coin short, the button can still be tapped; it is the dialog that stays away.
        存档().钱 = c.价格() - 1;
        ASSERT_TRUE(点(牌, "解锁按钮"));
        EXPECT_FALSE(弹窗().active_self()) << "short of one coin: no question";

        存档().钱 = c.价格() + 余额;
        // Both refusals must leave the card exactly as it was, since the second one and then the
        // purchase start from the same balance and the same button.
        for (const char* 不买 : {"取消", "关闭面板"}) {
            SCOPED_TRACE(不买);
            ASSERT_TRUE(点(牌, "解锁按钮"));
            ASSERT_TRUE(弹窗().active_self());
            ASSERT_TRUE(点(弹窗(), 不买));
            EXPECT_FALSE(弹窗().active_self());
            EXPECT_FALSE(c.拥有());
            EXPECT_EQ(存档().钱, c.价格() + 余额);
            EXPECT_TRUE(显示中(牌, "解锁按钮"));
            EXPECT_TRUE(场景->禁用滑动检测) << "the shop is still open below the dialog";
        }

        // The third question on this card is the one confirmed: price + 7 coins minus one price
        // leaves 7, whatever the two refusals before it did on screen.
        ASSERT_TRUE(点(牌, "解锁按钮"));
        ASSERT_TRUE(点(弹窗(), "确定"));
        EXPECT_TRUE(c.拥有());
        EXPECT_EQ(存档().钱, 余额);
        EXPECT_EQ(文本(*根, "金币文本"), std::to_string(余额)) << "the HUD follows at once";
        EXPECT_FALSE(显示中(牌, "解锁按钮"));
        EXPECT_TRUE(显示中(牌, "人气文本"));
        EXPECT_TRUE(场景->禁用滑动检测);

        // Enough for two more purchases, so a shortage of coins cannot be what stops the calls
        // below.
        存档().钱 = c.价格() * 2;
        EXPECT_FALSE(点(牌, "解锁按钮")) << "owned: the buy button is gone";
        // Called directly because the hidden button cannot be tapped. The card has to refuse by
        // itself, here at the question and below at the purchase step that the dialog would
        // otherwise guard.
        牌.get_component<购买卡片>()->解锁按钮();
        EXPECT_FALSE(弹窗().active_self()) << "owned: no question";
        牌.get_component<购买卡片>()->确定解锁();
        EXPECT_EQ(存档().钱, c.价格() * 2) << "owned: nothing taken";
        ASSERT_TRUE(点(面板, "关闭面板"));
        EXPECT_FALSE(场景->禁用滑动检测);
    }
}

TEST_F(商店, TheBuyButtonAsksNothingWithoutTheCoinsAndTheAnswerTestsThemAgain) {
    engine::scene_object& 面板 = 打开("辅助设施", "设施面板");
    const auto 设施 = 存档().设施列表.front();
    engine::scene_object& 牌 = 卡片(面板, std::to_string(设施->设施ID));
    存档().钱 = 设施->设施价格 - 1;
    ASSERT_TRUE(点(牌, "解锁按钮"));
    EXPECT_FALSE(弹窗().active_self());

    // Exactly the price is enough: the limit includes equality, while one coin less was refused
    // above.
    存档().钱 = 设施->设施价格;
    ASSERT_TRUE(点(牌, "解锁按钮"));
    ASSERT_TRUE(弹窗().active_self());
    存档().钱 = 设施->设施价格 - 1;  // spent meanwhile
    // The dialog opened while the coins sufficed, so the answer must test them again; taking the
    // price now would leave -1.
    ASSERT_TRUE(点(弹窗(), "确定"));
    EXPECT_FALSE(设施->已解锁);
    EXPECT_EQ(存档().钱, 设施->设施价格 - 1);
}

TEST_F(商店, AConfirmationReachedTwiceBuysOnce) {
    engine::scene_object& 面板 = 打开("辅助设施", "设施面板");
    const auto 设施 = 存档().设施列表.front();
    engine::scene_object& 牌 = 卡片(面板, std::to_string(设施->设施ID));
    // Coins for three purchases, so only the ownership test can stop the repeats. One payment
    // leaves two prices.
    存档().钱 = 设施->设施价格 * 3;
    ASSERT_TRUE(点(牌, "解锁按钮"));
    ASSERT_TRUE(点(牌, "解锁按钮"));  // a double click on the card: the dialog shows once more
    auto* 弹窗组件 = 弹窗().get_component<确认弹窗>();
    // A copy taken before the answer, so it can still be called after the dialog has closed.
    const auto 确认 = 弹窗组件->确认方法;
    ASSERT_TRUE(点(弹窗(), "确定"));
    EXPECT_FALSE(点(弹窗(), "确定")) << "the dialog is gone after the first answer";
    确认();  // the same confirmation run once more
    牌.get_component<设施卡片>()->确定解锁();
    EXPECT_TRUE(设施->已解锁);
    EXPECT_EQ(存档().钱, 设施->设施价格 * 2);
}

TEST_F(商店, ABoughtFacilityShowsItsGainAndTheVendingMachineAppears) {
    engine::scene_object& 面板 = 打开("辅助设施", "设施面板");
    const auto 贩卖机 = 存档().设施列表.front();
    engine::scene_object& 牌 = 卡片(面板, std::to_string(贩卖机->设施ID));
    // The gain appears in two labels: here in the description before the purchase, and with "/分钟"
    // added in 人气文本 once the facility is owned.
    EXPECT_EQ(文本(牌, "活动介绍"), "赚速+" + std::to_string(贩卖机->设施赚速));
    EXPECT_FALSE(对象("贩卖机").active_self());
    const int 赚速 = 存档().赚钱速度();
    存档().钱 = 贩卖机->设施价格;
    买(牌);
    EXPECT_TRUE(贩卖机->已解锁);
    EXPECT_EQ(文本(牌, "人气文本"), "赚速+" + std::to_string(贩卖机->设施赚速) + "/分钟");
    EXPECT_EQ(存档().赚钱速度(), 赚速 + 贩卖机->设施赚速);
    EXPECT_TRUE(对象("贩卖机").active_self());
}

TEST_F(商店, AHiredCleanerAppearsAndSweepsTheGarbage) {
    engine::scene_object& 面板 = 打开("雇佣员工", "雇佣员工面板");
    const auto 清洁工 = 存档().员工列表[1];
    // Pins the index to the cleaner, because the scene object 保洁 checked below belongs to that
    // employee alone.
    ASSERT_EQ(清洁工->员工名称, "清洁工");
    engine::scene_object& 牌 = 卡片(面板, "清洁工");
    EXPECT_EQ(文本(牌, "价格文本"), std::to_string(清洁工->雇佣价格));
    EXPECT_FALSE(对象("保洁").active_self());
    存档().钱 = 清洁工->雇佣价格;
    买(牌);
    EXPECT_TRUE(存档().清洁工解锁());
    EXPECT_EQ(文本(牌, "人气文本"), "人气+" + std::to_string(清洁工->员工人气));
    EXPECT_TRUE(对象("保洁").active_self());
    ASSERT_TRUE(点(面板, "关闭面板"));
    场景->当前垃圾数量 += 1;  // as the incident roll counts a piece it drops
    // Creating the piece fills the list but leaves the counter to the caller, hence the line
    // above. Sweeping has to undo both, the list to empty and the counter from 1 to 0.
    场景->创建垃圾();
    ASSERT_EQ(场景->垃圾列表.size(), 1u);
    过(30);
    EXPECT_TRUE(场景->垃圾列表.empty()) << "the cleaner swept it";
    EXPECT_EQ(场景->当前垃圾数量, 0);
}

TEST_F(商店, AnActivityCountsDownWhileItsPanelIsAwayAndCanBeHeldAgainAtItsEnd) {
    engine::scene_object& 面板 = 打开("举办活动", "举办活动面板");
    const auto 活动 = 存档().活动列表[1];
    // Set before the panel is opened again, so the card picks it up. 300 seconds give the 05:00
    // expected after each purchase.
    活动->持续时间 = 300;
    engine::scene_object& 牌 = 卡片(面板, std::to_string(活动->活动ID));
    ASSERT_TRUE(点(面板, "关闭面板"));
    打开("举办活动", "举办活动面板");  // the card shows the new duration's record
    EXPECT_EQ(文本(牌, "活动介绍"), "赚速+" + 百分比文本(活动->活动赚速增益) + "\n人气+" +
                                      std::to_string(活动->活动临时人气));
    const int 人气 = 存档().人气();
    存档().钱 = 活动->举办价格 + 1;
    // Starts the current second afresh, so the single frame after the purchase does not complete a
    // tick and the label still reads 05:00.
    场景->计时器 = 0;
    买(牌);
    EXPECT_TRUE(活动->已解锁);
    EXPECT_EQ(存档().钱, 1);
    EXPECT_EQ(存档().人气(), 人气 + 活动->活动临时人气);
    EXPECT_FALSE(显示中(牌, "解锁按钮"));
    过(frame);
    EXPECT_EQ(文本(牌, "人气文本"), "05:00");
    // Closing this panel only moves it away, so its cards stay active and keep writing the
    // countdown. Deactivating it instead would break the checks that follow.
    ASSERT_TRUE(点(面板, "关闭面板"));

    // One tick a second of play (never two in one second), so the countdown is followed by its value.
    for (int 帧 = 0; 帧 < 70 * 60 && 活动->倒计时 > 240; ++帧) 过(frame);
    // The frame limit merely ends the loop if the countdown stalls. The exact comparison catches
    // that, and also a tick that jumps past the value: 300 - 60 = 240, shown as 04:00.
    ASSERT_EQ(活动->倒计时, 240);
    过(frame);
    EXPECT_EQ(文本(牌, "人气文本"), "04:00") << "counting while the panel is away";
    for (int 帧 = 0; 帧 < 300 * 70 && 活动->已解锁; ++帧) 过(frame);
    EXPECT_FALSE(活动->已解锁);
    过(frame);
    EXPECT_TRUE(牌.active_in_hierarchy());
    EXPECT_TRUE(显示中(牌, "解锁按钮")) << "buyable again at its end";
    EXPECT_FALSE(显示中(牌, "人气文本"));

    打开("举办活动", "举办活动面板");
    存档().钱 = 活动->举办价格;
    买(牌);
    EXPECT_TRUE(活动->已解锁) << "held a second time";
    过(frame);
    // The new run must start from the full duration again, not from what the first run left in the
    // countdown.
    EXPECT_EQ(文本(牌, "人气文本"), "05:00") << "the second run counts from its start";
}

TEST_F(商店, TheCatalogueMarksTheKindsNotYetUnlocked) {
    engine::scene_object& 面板 = 打开("顾客图鉴", "顾客图鉴面板");
    for (const auto& 顾客 : 存档().顾客列表) {
        SCOPED_TRACE(顾客->顾客名称);
        engine::scene_object& 牌 = 卡片(面板, std::to_string(顾客->顾客id));
        // A kind whose threshold equals the current popularity counts as unlocked; the icon needs
        // a strictly greater threshold.
        EXPECT_EQ(显示中(牌, "未解锁图标"), 顾客->解锁人气 > 存档().人气());
        EXPECT_EQ(文本(牌, "名称文本"), 顾客->顾客名称);
        EXPECT_EQ(文本(牌, "解锁人气文本"), "解锁：" + std::to_string(顾客->解锁人气) + "人气");
        EXPECT_EQ(文本(牌, "介绍文本"), 顾客->顾客介绍);
        EXPECT_EQ(文本(牌, "收益文本"), "单次收益：" + std::to_string(顾客->单次收益));
    }
    // Makes sure the loop met at least one locked kind; otherwise it could pass with the icon
    // never shown.
    EXPECT_TRUE(显示中(卡片(面板, std::to_string(存档().顾客列表.back()->顾客id)), "未解锁图标"));
}
