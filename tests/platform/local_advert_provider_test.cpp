// The desktop's advert network: loads that fill after their delay with their chance, and the overlay
// that counts down before its close button; a skip before the end earns nothing.
#include "platform/local_advert_provider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/folders.h"
#include "platform/widgets.h"
#include "platform/world.h"
#include "support/workbook_maker.h"
#include "support/world_fixture.h"

namespace {

using test_workbooks::temp_folder;
using test_workbooks::write_text;

// Runs the local advert provider over simulated frames, with its overlay read from a temporary
// asset folder. The provider must be initialised before a load can fill, and a load must fill
// before it is shown; pumping moves both the loading delay and the countdown on. The callbacks
// turn each event into a string in one shared list, and the tests compare the whole list, so an
// extra or misplaced event fails them. The overlay's buttons are clicked directly, and the outcome
// is read after another frame.
constexpr const char* 画面 = R"({"name": "广告画面", "rect": {"pos": [0, 0], "size": [1080, 1920]},
  "components": [{"type": "Canvas", "sort_order": 100}, {"type": "Image", "color": "000000"}], "children": [
  {"name": "广告倒计时文本", "rect": {"pos": [0, 0], "size": [600, 60]}, "components": [{"type": "Text", "text": ""}]},
  {"name": "广告进度", "rect": {"pos": [0, -100], "size": [600, 40]}, "children": [
    {"name": "广告进度条", "rect": {"pos": [0, 0], "size": [600, 40]},
     "components": [{"type": "Image", "fill": "horizontal", "fill_amount": 0}]}]},
  {"name": "跳过广告", "rect": {"pos": [400, 900], "size": [200, 80]}, "components": [{"type": "Button"}]},
  {"name": "关闭广告", "rect": {"pos": [0, -300], "size": [400, 100]}, "components": [{"type": "Button"}]}]})";

class 本地广告 : public world_test {
protected:
    temp_folder 资源;
    std::vector<std::string> 事件;

    void SetUp() override {
        world_test::SetUp();
        write_text(资源.path() / "广告画面.json", 画面);
        engine::set_asset_folder(资源.path());
    }
    // The default asset folder is put back so that later tests do not look in the temporary one,
    // which is deleted with the fixture.
    void TearDown() override {
        world_test::TearDown();
        engine::set_asset_folder(engine::default_asset_folder());
    }

    // By default every load fills, after two seconds. The fixed 5 is the overlay's length in
    // seconds, and the text is the name of the overlay's file without its ending.
    engine::local_advert_provider 网络(float 填充率 = 1, float 加载秒数 = 2) {
        return engine::local_advert_provider({填充率, 加载秒数, 5, "广告画面"}, 1);
    }
    // The callbacks hold a pointer to the fixture, so the provider must not outlive it; each test
    // keeps its provider as a local variable.
    void 接上(engine::local_advert_provider& p) {
        p.initialise("3xrilav63fv9cy", "k21cftyjd8coyamp6tdhhqrfad3ku7mct");
        p.set_events({
            .loaded = [this] { 事件.push_back("loaded"); },
            .load_failed = [this](const std::string& m) { 事件.push_back("failed: " + m); },
            .video_ended = [this] { 事件.push_back("ended"); },
            .reward = [this] { 事件.push_back("reward"); },
        });
    }
    // Looks only inside the overlay: its own name gives the root, another name a descendant.
    // Without an overlay the answer is null, which is how a test sees that it has gone.
    engine::scene_object* 找(const char* 名) {
        for (engine::scene_object* 顶 : w.roots())
            if (顶->name() == "广告画面") return 名 == std::string("广告画面") ? 顶 : 顶->find_descendant(名);
        return nullptr;
    }
    // Frames as the game pumps the network: once each, after the world's step.
    void 过(engine::local_advert_provider& p, float 秒数) {
        // Seconds are rounded to whole frames: 2.1 gives 126, and 1/60 gives 1.5, cut to 1. Adding
        // the half keeps a product just under a whole number from losing a frame.
        for (int i = 0; i < static_cast<int>(秒数 * 60 + 0.5f); ++i) {
            step();
            p.pump(frame);
        }
    }
    void 载好(engine::local_advert_provider& p) {
        p.load("1hahmmvafi8b6f", {});
        // Just over the default two seconds of loading, so the advert is ready whatever the
        // rounding.
        过(p, 2.1f);
        ASSERT_TRUE(p.ready("1hahmmvafi8b6f"));
        // Drops the "loaded" event, so the tests that follow see only what the showing reports.
        事件.clear();
    }
};

TEST_F(本地广告, ALoadFillsAfterItsDelayForItsPlacementOnly) {
    auto p = 网络();
    接上(p);
    p.load("1hahmmvafi8b6f", {});
    过(p, 1.9f);
    EXPECT_FALSE(p.ready("1hahmmvafi8b6f"));
    EXPECT_TRUE(事件.empty());
    // 1.9 and 0.2 seconds together pass the two-second delay, so the load fills between the two
    // checks.
    过(p, 0.2f);
    EXPECT_TRUE(p.ready("1hahmmvafi8b6f"));
    EXPECT_FALSE(p.ready("another000000"));
    EXPECT_EQ(事件, std::vector<std::string>{"loaded"});
}

TEST_F(本地广告, WithNoFillEveryLoadFailsWithAMessage) {
    // A fill chance of 0 makes the load fail, and with no delay a single frame is enough for the
    // report.
    auto p = 网络(0, 0);
    接上(p);
    p.load("1hahmmvafi8b6f", {});
    过(p, frame);
    EXPECT_FALSE(p.ready("1hahmmvafi8b6f"));
    EXPECT_EQ(事件, std::vector<std::string>{"failed: 暂无可播放的广告"});
}

TEST_F(本地广告, BeforeInitialisationALoadFails) {
    auto p = 网络();
    // Only the failure callback is set, and initialise is left out on purpose. Three seconds
    // exceed the loading delay, so a late fill or a second report would have had time to appear.
    engine::advert_events 只听失败;
    只听失败.load_failed = [this](const std::string& m) { 事件.push_back("failed: " + m); };
    p.set_events(只听失败);
    p.load("1hahmmvafi8b6f", {});
    过(p, 3);
    EXPECT_EQ(事件, std::vector<std::string>{"failed: 广告网络未初始化"});
}

TEST_F(本地广告, TheOverlayCountsDownThenItsCloseButtonEarnsTheReward) {
    auto p = 网络();
    接上(p);
    载好(p);
    p.show("1hahmmvafi8b6f");
    ASSERT_TRUE(p.showing());
    EXPECT_FALSE(p.ready("1hahmmvafi8b6f")) << "one showing per load";
    ASSERT_NE(找("广告画面"), nullptr);
    EXPECT_FALSE(找("关闭广告")->active_self());
    EXPECT_TRUE(找("跳过广告")->active_self());
    过(p, 1);
    // After one of five seconds, four remain and the bar stands at 1/5, or 0.2. The margin of 0.01
    // is worth three frames.
    EXPECT_EQ(找("广告倒计时文本")->get_component<engine::text_label>()->text, "4秒后可领取奖励");
    EXPECT_NEAR(找("广告进度条")->get_component<engine::image>()->fill_amount, 0.2f, 0.01f);
    // 1 and 4.1 seconds pass the five-second end, where the close button takes the place of the
    // skip button.
    过(p, 4.1f);
    EXPECT_TRUE(找("关闭广告")->active_self());
    EXPECT_FALSE(找("跳过广告")->active_self());
    EXPECT_TRUE(事件.empty()) << "nothing is reported while the overlay shows";
    找("关闭广告")->get_component<engine::button>()->click();
    过(p, frame);
    // The reward comes before the end of the video, so a listener that acts on the end already
    // knows whether it was earned.
    EXPECT_EQ(事件, (std::vector<std::string>{"reward", "ended"}));
    EXPECT_FALSE(p.showing());
    EXPECT_EQ(找("广告画面"), nullptr);
}

TEST_F(本地广告, SkippingBeforeTheEndOnlyEndsTheVideo) {
    auto p = 网络();
    接上(p);
    载好(p);
    p.show("1hahmmvafi8b6f");
    过(p, 2);
    // Two of the five seconds have passed, so the skip button is still active and no reward is
    // due.
    找("跳过广告")->get_component<engine::button>()->click();
    过(p, frame);
    EXPECT_EQ(事件, std::vector<std::string>{"ended"});
    EXPECT_FALSE(p.showing());
}

TEST_F(本地广告, AMissingOverlayEndsTheVideoWithoutAReward) {
    auto p = 网络();
    接上(p);
    载好(p);
    // The folder is changed after the load and before the showing, so the load itself succeeds and
    // only the overlay cannot be found.
    engine::set_asset_folder(资源.path() / "nowhere");
    p.show("1hahmmvafi8b6f");
    过(p, frame);
    // The end is still reported, so a game waiting for the video to finish can go on.
    EXPECT_EQ(事件, std::vector<std::string>{"ended"});
}

}  // namespace
