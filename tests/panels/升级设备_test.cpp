// The machine panel on the real scene: unlocking and upgrading for coins, the offer that every second
// upgrade brings with its texts and colours, taking and rerolling it, level 50, and the affix
// description box.
#include <memory>
#include <string>
#include <vector>

#include "data/设备类.h"
#include "data/设备词条.h"
#include "panels/升级设备.h"
#include "platform/animator.h"
#include "simulation/场景设备.h"
#include "面板夹具.h"

namespace {

using engine::log_level;

// Works on the panel of the real scene and looks objects up by name on each call. Tests change the
// saved machine records directly and then tap as the player would, so records set up before 打开 are
// what the panel shows.
class 升级面板 : public 面板夹具 {
protected:
    engine::scene_object& 面板() { return 对象("升级解锁设备面板"); }
    升级设备& 组件() { return *面板().get_component<升级设备>(); }
    // Counts from zero, while the machines in the hall and the keys of 设备字典 count from one: 机器(0)
    // is 街机1.
    std::shared_ptr<设备类> 机器(int 序号) { return 存档().街机列表()[static_cast<std::size_t>(序号)]; }
    // The player taps the machine in the hall.
    void 打开(const std::string& 机名) { ASSERT_TRUE(点(*根, 机名)) << 机名; }
    bool 显示(const std::string& 名称) { return 显示中(面板(), 名称); }
    std::string 字(const std::string& 名称) { return 文本(面板(), 名称); }
    engine::text_label& 词条标签(const std::string& 类型名) {
        // The label of an affix is the first child of its button object, so changing that child
        // order in the scene would break this lookup.
        return *对象(面板(), 类型名).child(0)->get_component<engine::text_label>();
    }
    engine::button& 词条按钮(const std::string& 类型名) { return *对象(面板(), 类型名).get_component<engine::button>(); }
    // A known offer, as if the last upgrade had rolled it.
    void 给出可选词条(设备类& 记录, std::vector<设备词条> 可选) {
        // The array and the flag are set together. Each offer gets a new array, so comparing
        // pointers is enough to tell whether an offer was replaced.
        记录.当前可选词条数组 = std::make_shared<std::vector<设备词条>>(std::move(可选));
        记录.有可选词条 = true;
    }
};

设备词条 词条(词条类型 类型, float 数值) {
    设备词条 r(类型, 数值);
    // The constructor is given only type and value; the grade is computed in this separate step.
    r.计算词条等级();
    return r;
}

}  // namespace

TEST_F(升级面板, HiddenAwayUntilAMachineIsTapped) {
    // A closed panel is parked far off screen, so the tests recognise open and closed by position.
    EXPECT_EQ(位置(面板()), (engine::vec2{3000, 3000}));
    EXPECT_FALSE(场景->有面板打开());
    打开("街机1");
    EXPECT_EQ(位置(面板()), (engine::vec2{0, 0}));
    EXPECT_TRUE(场景->禁用滑动检测);
    EXPECT_EQ(组件().设备.get(), 场景->设备字典[1].get());
    const auto& 记录 = *机器(0);
    EXPECT_EQ(字("设备属性文本"), "等级：1\n赚速：" + std::to_string(记录.赚速()) + "/ 分钟\n人气：" +
                                  std::to_string(记录.人气()));
}

TEST_F(升级面板, ALockedMachineUnlocksForItsPriceAndThenUpgradesFromItsBasePrice) {
    const auto 记录 = 机器(1);
    // Level 0 means locked, which is why the same button reads 解锁 here and 升级 after the first
    // purchase.
    ASSERT_EQ(记录->主机等级, 0);
    打开("街机2");
    EXPECT_EQ(字("升级文本"), "解锁");
    EXPECT_EQ(字("升级价格文本"), std::to_string(记录->解锁价格));
    EXPECT_TRUE(显示("升级按钮"));
    EXPECT_TRUE(显示("升级价格图标"));
    EXPECT_FALSE(显示("可选词条列表"));

    // Five coins more than the price, so the remainder shows that exactly the unlock price was
    // taken.
    存档().钱 = 记录->解锁价格 + 5;
    ASSERT_TRUE(点(面板(), "升级按钮"));
    EXPECT_EQ(记录->主机等级, 1);
    EXPECT_EQ(存档().钱, 5);
    EXPECT_EQ(字("升级文本"), "升级");
    EXPECT_EQ(字("升级价格文本"), std::to_string(记录->基础升级价格));
    EXPECT_EQ(记录->升级价格(), 记录->基础升级价格);
    EXPECT_EQ(文本(*根, "金币文本"), "5") << "the HUD follows at once";
    EXPECT_EQ(对象("街机2").get_component<engine::animator>()->state(), 记录->贴图动画())
        << "the machine in the hall shows its new level";
    EXPECT_EQ(最后音效(), "音效/按钮点击");
}

TEST_F(升级面板, WithoutEnoughCoinsTheUpgradeSaysSoAndChangesNothing) {
    const auto 记录 = 机器(0);
    // One coin short, the closest case that must still be refused.
    存档().钱 = 记录->升级价格() - 1;
    打开("街机1");
    ASSERT_TRUE(点(面板(), "升级按钮"));
    EXPECT_TRUE(日志.contains(log_level::info, "你的钱不够"));
    EXPECT_EQ(记录->主机等级, 1);
    EXPECT_EQ(存档().钱, 记录->升级价格() - 1);
}

TEST_F(升级面板, TheUpgradeThatBringsAnOfferShowsItsThreeAffixesInTheirColours) {
    const auto 记录 = 机器(0);  // machine 1 starts at level 1: its first offer comes at level 3
    存档().钱 = 1000000;
    打开("街机1");
    ASSERT_TRUE(点(面板(), "升级按钮"));
    // This first upgrade reaches level 2 and brings no offer; the next one reaches level 3 and
    // does.
    EXPECT_FALSE(显示("可选词条列表"));
    ASSERT_TRUE(点(面板(), "升级按钮"));
    ASSERT_EQ(记录->主机等级, 3);
    ASSERT_TRUE(记录->有可选词条);
    EXPECT_TRUE(显示("可选词条列表"));
    EXPECT_FALSE(显示("升级按钮"));
    EXPECT_FALSE(显示("升级价格图标"));
    // The reroll price is the level times 200: 3 × 200 = 600.
    EXPECT_EQ(字("刷新词条价格文本"), "600金币刷新");
    for (int i = 0; i < 3; ++i) {
        const std::string 序号 = std::to_string(i + 1);
        const 设备词条& 可选 = (*记录->当前可选词条数组)[static_cast<std::size_t>(i)];
        EXPECT_EQ(字("可选词条文本" + 序号), 可选.词条展示文本());
        EXPECT_EQ(对象(面板(), "词条颜色" + 序号).get_component<engine::image>()->tint, 颜色(可选.词条颜色));
    }
}

TEST_F(升级面板, TakingAnOfferRaisesTheInstalledAffixAndBringsTheUpgradeBack) {
    const auto 记录 = 机器(0);
    记录->词条字典[词条类型::服务] = 设备词条(词条类型::服务, 30);
    记录->词条字典[词条类型::服务].等级 = 2;
    // The middle offer matches the installed affix. Taking it adds its value, 30 + 120 = 150, and
    // raises the level from 2 to 3.
    给出可选词条(*记录, {词条(词条类型::外设, 12), 词条(词条类型::服务, 120), 词条(词条类型::灯光, 0.05f)});
    打开("街机1");
    EXPECT_EQ(词条标签("服务").text, "服务2级");
    ASSERT_TRUE(点(面板(), "可选词条2"));
    const 设备词条& 服务 = 记录->词条字典[词条类型::服务];
    EXPECT_EQ(服务.等级, 3);
    EXPECT_FLOAT_EQ(服务.数值, 150);
    EXPECT_EQ(词条标签("服务").text, "服务3级");
    EXPECT_EQ(记录->词条字典[词条类型::外设].等级, 0) << "only the chosen affix";
    EXPECT_FALSE(记录->有可选词条);
    EXPECT_FALSE(显示("可选词条列表"));
    EXPECT_TRUE(显示("升级按钮"));
    EXPECT_TRUE(显示("升级价格图标"));
}

TEST_F(升级面板, RerollingCostsTheLevelTimesTwoHundredWhenTheCoinsSuffice) {
    const auto 记录 = 机器(0);
    记录->主机等级 = 7;
    给出可选词条(*记录, {词条(词条类型::外设, 12), 词条(词条类型::服务, 120), 词条(词条类型::灯光, 0.05f)});
    打开("街机1");
    EXPECT_EQ(字("刷新词条价格文本"), "1400金币刷新");

    存档().钱 = 1399;
    // Holding the old array keeps it alive, so a new offer cannot land at the same address and
    // pass for the old one.
    const auto 原来的 = 记录->当前可选词条数组;
    ASSERT_TRUE(点(面板(), "刷新可选词条"));
    EXPECT_EQ(存档().钱, 1399);
    EXPECT_EQ(记录->当前可选词条数组, 原来的) << "short of coins: the same offer";

    // The price is 7 × 200 = 1400, so 1500 leaves 100.
    存档().钱 = 1500;
    ASSERT_TRUE(点(面板(), "刷新可选词条"));
    EXPECT_EQ(存档().钱, 100);
    ASSERT_NE(记录->当前可选词条数组, 原来的);
    EXPECT_TRUE(记录->有可选词条);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(字("可选词条文本" + std::to_string(i + 1)),
                  (*记录->当前可选词条数组)[static_cast<std::size_t>(i)].词条展示文本());
}

TEST_F(升级面板, AtLevelFiftyTheFullCaptionShowsBesideAWaitingOfferAndUpgradingDoesNothing) {
    const auto 记录 = 机器(0);
    记录->主机等级 = 50;
    给出可选词条(*记录, {词条(词条类型::外设, 12), 词条(词条类型::服务, 120), 词条(词条类型::灯光, 0.05f)});
    // More than enough coins, so a refusal can only be due to the level.
    存档().钱 = 100000000;
    打开("街机1");
    EXPECT_TRUE(显示("可选词条列表"));
    // Below level 50 a waiting offer hides this button; at 50 both are visible and the button only
    // carries the caption.
    EXPECT_TRUE(显示("升级按钮"));
    EXPECT_FALSE(显示("升级价格图标"));
    EXPECT_EQ(字("升级文本"), "已满级");
    ASSERT_TRUE(点(面板(), "升级按钮"));
    EXPECT_EQ(记录->主机等级, 50);
    EXPECT_EQ(存档().钱, 100000000);
}

TEST_F(升级面板, AnAffixDescriptionOpensFiftyBelowItsButtonAndFollowsTheHighlight) {
    const auto 记录 = 机器(0);
    记录->词条字典[词条类型::外设] = 设备词条(词条类型::外设, 14);
    打开("街机1");
    engine::scene_object& 介绍 = 对象(面板(), "词条介绍");
    engine::scene_object& 蒙版 = 对象(面板(), "设备词条介绍蒙版");
    EXPECT_FALSE(蒙版.active_self());

    词条按钮("外设").click();
    EXPECT_TRUE(蒙版.active_self());
    EXPECT_TRUE(介绍.active_self());
    EXPECT_EQ(文本(面板(), "词条介绍文本"), "直接增加赚速：14");
    // The box is placed relative to a button elsewhere in the panel but has to end up as a child
    // of the mask, so that hiding the mask hides it too.
    EXPECT_EQ(介绍.parent(), &蒙版) << "back under the mask, above everything there";
    const engine::vec3 按钮处 = 对象(面板(), "外设").get_transform().position();
    const engine::vec3 介绍处 = 介绍.get_transform().position();
    EXPECT_NEAR(介绍处.x, 按钮处.x, 0.01);
    EXPECT_NEAR(介绍处.y, 按钮处.y - 50, 0.01);
    EXPECT_EQ(词条标签("外设").tint, 颜色(升级设备::选中词条颜色));
    EXPECT_FALSE(词条按钮("外设").interactable);

    // Invoking the event directly goes around the interactable check that click() makes. The
    // selection must stay as it is and not toggle off.
    词条按钮("外设").on_click.invoke();  // the same button again, even if it were reached
    EXPECT_TRUE(蒙版.active_self());
    EXPECT_EQ(组件().当前点击词条按钮.get(), &词条按钮("外设"));

    词条按钮("灯光").click();
    // No affix was installed for 灯光, so its description shows a zero value. The move to a new
    // button also has to restore the colour and the clickability of the previous one.
    EXPECT_EQ(文本(面板(), "词条介绍文本"), "比例人气增加：0.00%");
    EXPECT_EQ(词条标签("外设").tint, 颜色(升级设备::普通词条颜色));
    EXPECT_TRUE(词条按钮("外设").interactable);
    EXPECT_EQ(词条标签("灯光").tint, 颜色(升级设备::选中词条颜色));
    EXPECT_NEAR(介绍.get_transform().position().y, 对象(面板(), "灯光").get_transform().position().y - 50, 0.01);

    ASSERT_TRUE(点(面板(), "设备词条介绍蒙版"));
    EXPECT_FALSE(蒙版.active_self());
    EXPECT_FALSE(介绍.active_self());
    EXPECT_TRUE(词条按钮("灯光").interactable);
    EXPECT_EQ(词条标签("灯光").tint, 颜色(升级设备::普通词条颜色));
    // The remembered button is cleared with the box, so the same affix can be opened again
    // afterwards.
    EXPECT_EQ(组件().当前点击词条按钮.get(), nullptr);
}

// Esc closes the panel even while an affix description covers it; the next machine's panel must not
// open on the last one's description.
TEST_F(升级面板, APanelClosedBeneathItsAffixDescriptionOpensAgainWithoutIt) {
    机器(0)->词条字典[词条类型::外设] = 设备词条(词条类型::外设, 14);
    打开("街机1");
    词条按钮("外设").click();
    ASSERT_TRUE(显示("词条介绍"));
    engine::input().keys_pressed = {engine::key::escape};
    过(frame);
    // The key counts as pressed for exactly one frame; left in place it would act again on the
    // frames that follow.
    engine::input().keys_pressed.clear();
    ASSERT_EQ(位置(面板()), (engine::vec2{3000, 3000}));

    打开("街机2");
    EXPECT_FALSE(对象(面板(), "设备词条介绍蒙版").active_self());
    EXPECT_FALSE(对象(面板(), "词条介绍").active_self());
    // The selection is part of the panel and not of the machine, so it has to be reset between
    // machines along with the mask, the box, the colour and the button.
    EXPECT_EQ(组件().当前点击词条按钮.get(), nullptr);
    EXPECT_TRUE(词条按钮("外设").interactable);
    EXPECT_EQ(词条标签("外设").tint, 颜色(升级设备::普通词条颜色));
}

TEST_F(升级面板, ClosingPutsThePanelAwayAndGivesTheSwipesBack) {
    打开("街机1");
    ASSERT_TRUE(点(面板(), "关闭面板"));
    EXPECT_EQ(位置(面板()), (engine::vec2{3000, 3000}));
    // Opening had switched swipe detection off; if closing did not restore it, the hall could no
    // longer be swiped.
    EXPECT_FALSE(场景->禁用滑动检测);
    EXPECT_FALSE(场景->有面板打开());
    EXPECT_EQ(最后音效(), "音效/按钮关闭后退");
}
