// The lucky-cat adverts: each reward only after its video, the one-off offers gone afterwards, the
// temporary boost adding up and counting down on the panel.
#include <string>

#include "panels/招财猫广告.h"
#include "单个面板夹具.h"

namespace {

using showing = engine::scripted_advert_provider::showing;

class 招财猫 : public 单个面板夹具 {
protected:
    void SetUp() override {
        单个面板夹具::SetUp();
        所在面板 = "招财猫广告";
        按("招财猫");
    }
    // The advert plays and its reward arrives a frame after the network reports it.
    void 看广告(const std::string& 按钮) {
        点(按钮);
        过(frame * 3);
    }
};

TEST_F(招财猫, OpensWithEveryOfferOfANewSaveAndLocksSwipes) {
    EXPECT_TRUE(面板打开("招财猫广告"));
    EXPECT_TRUE(场景->禁用滑动检测);
    for (const char* 广告 : {"广告1", "广告2", "广告3", "广告4"}) EXPECT_TRUE(显示中(广告)) << 广告;
    EXPECT_EQ(文本("广告3文本"), "临时增加顾客\n刷新速度5分钟\n（可重复观看）");
}

TEST_F(招财猫, AdvertOneCollectsCoinsByThemselvesAndIsNotOfferedAgain) {
    看广告("广告1");
    EXPECT_TRUE(存档().自动拾取网费);
    EXPECT_FALSE(显示中("广告1"));
    点("关闭按钮");
    按("招财猫");
    EXPECT_FALSE(显示中("广告1"));
    EXPECT_TRUE(显示中("广告4"));
}

TEST_F(招财猫, AdvertTwoPaysOneHundredThousandCoinsThroughACoin) {
    const int 之前 = 存档().钱;
    看广告("广告2");
    等金币落袋();
    EXPECT_EQ(存档().钱, 之前 + 100000);
    EXPECT_TRUE(显示中("广告2")) << "offered again";
}

TEST_F(招财猫, AdvertThreeTwiceGivesTenMinutesShownAsTheWholeSecondsLeft) {
    看广告("广告3");
    过(2.5f);  // the next advert loads two seconds after a video
    const float 之前 = 存档().临时加倍顾客刷新倒计时;
    看广告("广告3");
    EXPECT_TRUE(存档().临时加倍顾客刷新速度);
    EXPECT_NEAR(存档().临时加倍顾客刷新倒计时 - 之前, 300, 0.1);
    EXPECT_NEAR(存档().临时加倍顾客刷新倒计时, 600, 3);
    过(10);
    const int 剩下 = static_cast<int>(存档().临时加倍顾客刷新倒计时);
    EXPECT_NEAR(剩下, 587, 3);
    EXPECT_EQ(文本("广告3文本"), std::to_string(剩下));
}

TEST_F(招财猫, AdvertFourMakesTheBoostPermanentAndIsNotOfferedAgain) {
    看广告("广告4");
    EXPECT_TRUE(存档().永久加倍顾客刷新速度);
    EXPECT_FALSE(显示中("广告4"));
    点("关闭面板");
    EXPECT_FALSE(场景->禁用滑动检测);
    按("招财猫");
    EXPECT_FALSE(显示中("广告4"));
    EXPECT_TRUE(显示中("广告1"));
}

TEST_F(招财猫, NoRewardWithoutAWatchedVideo) {
    广告网络->show_script = {showing::closed_early};
    看广告("广告4");
    EXPECT_FALSE(存档().永久加倍顾客刷新速度);
    EXPECT_TRUE(显示中("广告4"));
    // Straight after a video nothing is loaded yet: the tap starts a load and is not kept for later.
    看广告("广告1");
    过(3);
    EXPECT_FALSE(存档().自动拾取网费);
    EXPECT_EQ(广告网络->shows(), 1);
    看广告("广告1");
    EXPECT_TRUE(存档().自动拾取网费);
}

}  // namespace
