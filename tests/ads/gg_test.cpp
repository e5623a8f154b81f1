// The advert controller over a scripted network: loads and their retries in game time, the pause
// after three failures, the periodic check, the preload after a video and the reward action.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/gg.h"
#include "platform/advert_network.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "services/构建设置.h"
#include "support/world_fixture.h"

namespace {

using engine::log_level;
using showing = engine::scripted_advert_provider::showing;

// Drives the advert controller against a scripted network and checks its loads, retries and
// rewards in game time. A test may script the results of loads or showings, then calls 初始化 and
// moves time on with 过 or step; once load_script is used up, loads succeed. 过 goes frame by frame
// so that 加载时刻 receives a time for each entry in the network's own list of loads. 网络 is a bare
// pointer, since ownership of the provider passes to the engine in SetUp.
class 广告控制器 : public world_test {
protected:
    engine::log_capture 日志;
    engine::scripted_advert_provider* 网络 = nullptr;
    gg* 广告 = nullptr;
    // The game time of every load request, in order.
    std::vector<double> 加载时刻;

    void SetUp() override {
        world_test::SetUp();
        const char* 资源 = std::getenv("ARCADE_ASSETS");
        engine::set_asset_folder(资源 ? 资源 : std::filesystem::path(ARCADE_BINARY_DIR) / "assets");
        engine::set_data_folder(std::filesystem::temp_directory_path());
        ASSERT_TRUE(构建设置::载入().广告可用);
        // The singleton outlives a single test, so it is started afresh, and it is fetched only
        // after the scripted network is installed.
        单例基类<gg>::重新开始();
        auto 脚本 = std::make_unique<engine::scripted_advert_provider>();
        网络 = 脚本.get();
        engine::set_advert_network(std::move(脚本));
        广告 = gg::单例();
    }

    void TearDown() override {
        // The world goes first, while the network is still in place; after the next line 网络 must
        // not be used.
        world_test::TearDown();
        engine::set_advert_network(nullptr);
    }

    void 初始化() {
        广告->初始化广告();
        记下新的加载();
    }

    // A load is stamped with the time after the step that issued it, which is why the tests
    // compare times with a tolerance.
    void 记下新的加载() {
        while (加载时刻.size() < 网络->loads().size()) 加载时刻.push_back(w.time());
    }

    void 过(float 秒数) {
        // Adding a half rounds to the nearest frame instead of cutting off: 0.2 s becomes 12
        // steps.
        const int 帧数 = static_cast<int>(秒数 * 60.0f + 0.5f);
        for (int i = 0; i < 帧数; ++i) {
            step();
            记下新的加载();
        }
    }

    // Compares whole lines, so the attempt number or delay inside a message must match too.
    std::size_t 次数(const std::string& 文本) const {
        std::size_t n = 0;
        for (const auto& 行 : 日志.lines()) n += 行.text == 文本 ? 1 : 0;
        return n;
    }
};

TEST_F(广告控制器, InitialisesTheNetworkWithTheBuildSettingsAndLoadsAtOnce) {
    初始化();
    const 构建设置& 设置 = 构建设置::当前();
    EXPECT_EQ(网络->app_id(), 设置.广告应用ID);
    EXPECT_EQ(网络->app_key(), 设置.广告应用密钥);
    EXPECT_EQ(广告->ggid, 设置.广告位ID);
    ASSERT_EQ(网络->loads().size(), 1u);
    EXPECT_EQ(网络->loads()[0].placement, 设置.广告位ID);
    EXPECT_TRUE(网络->loads()[0].extras.empty());
    EXPECT_TRUE(日志.contains(log_level::info, "正在加载广告 (第1次尝试)"));
    EXPECT_TRUE(广告->正在加载中);
    过(frame);
    EXPECT_TRUE(次数("广告加载成功") == 1);
    EXPECT_FALSE(广告->正在加载中);
    EXPECT_TRUE(广告->检测广告是否准备好());
}

TEST_F(广告控制器, FailedLoadsRetryAfterFiveThenSevenAndAHalfSecondsThenPauseAMinute) {
    网络->load_script = {"无网络", "无网络", "无网络"};
    初始化();
    广告->stop_routine(广告->定时检查协程);  // its load at 30 s is another test's
    // The loads fall at about 0, 5, 12.5 and 72.5 s, so 80 s takes in the fourth and some time
    // after it.
    过(80);
    ASSERT_GE(加载时刻.size(), 4u);
    const double 起点 = 加载时刻[0];
    // Each failure arrives one frame after its load; the waits start there.
    EXPECT_NEAR(加载时刻[1] - 起点, 5 + frame, 0.02);
    EXPECT_NEAR(加载时刻[2] - 加载时刻[1], 7.5 + frame, 0.02);
    EXPECT_NEAR(加载时刻[3] - 加载时刻[2], 60 + frame, 0.02);
    EXPECT_EQ(加载时刻.size(), 4u) << "the fourth load fills and nothing more is asked";
    EXPECT_EQ(次数("广告加载失败 (第1次) - 错误信息: 无网络"), 1u);
    EXPECT_EQ(次数("将在5秒后重试加载广告"), 1u);
    EXPECT_EQ(次数("将在7.5秒后重试加载广告"), 1u);
    EXPECT_EQ(次数("广告加载失败 (第3次) - 错误信息: 无网络"), 1u);
    EXPECT_EQ(次数("广告加载重试次数已达上限，将在60秒后重置重试计数"), 1u);
    EXPECT_EQ(次数("重试计数已重置，尝试重新加载广告"), 1u);
    EXPECT_EQ(次数("正在加载广告 (第1次尝试)"), 2u) << "the count starts again after the pause";
    EXPECT_EQ(次数("正在加载广告 (第3次尝试)"), 1u);
    EXPECT_EQ(广告->重试次数, 0);
    EXPECT_FLOAT_EQ(广告->重试间隔, 5);
}

TEST_F(广告控制器, ASuccessPutsTheGrownRetryDelayBackToFive) {
    网络->load_script = {"超时", "超时"};
    初始化();
    // The retry at about 5 s has failed by now, which raised the delay; the next one, at about
    // 12.5 s, succeeds within the 7 s below.
    过(6);
    ASSERT_EQ(网络->loads().size(), 2u);
    EXPECT_FLOAT_EQ(广告->重试间隔, 7.5f);
    过(7);
    ASSERT_EQ(网络->loads().size(), 3u);
    EXPECT_EQ(广告->重试次数, 0);
    EXPECT_FLOAT_EQ(广告->重试间隔, 5);
}

TEST_F(广告控制器, TwoShowRequestsWhileNotReadyStartOneLoad) {
    网络->load_script = {"无填充"};
    初始化();
    过(1);  // failed; the retry waits
    ASSERT_FALSE(广告->检测广告是否准备好());
    const std::size_t 之前 = 网络->loads().size();
    int 奖励 = 0;
    广告->播放广告([&] { ++奖励; });
    广告->播放广告([&] { ++奖励; });
    // The retry is not due before about 5 s, so the one new load comes from the first request; the
    // second finds it under way.
    EXPECT_EQ(网络->loads().size(), 之前 + 1);
    EXPECT_EQ(次数("广告未准备好，尝试立即加载"), 2u);
    EXPECT_EQ(次数("广告正在加载中，跳过重复加载"), 0u);
    过(1);
    EXPECT_EQ(网络->shows(), 0);
    EXPECT_EQ(奖励, 0) << "an action given while nothing was ready is dropped";
}

TEST_F(广告控制器, TheRewardRunsOneFrameAfterItsEventAndAVideoPreloadsTheNextTwoSecondsLater) {
    初始化();
    过(frame);
    int 奖励 = 0;
    广告->播放广告([&] { ++奖励; });
    EXPECT_EQ(网络->shows(), 1);
    step();  // the network reports the reward and the video's end
    EXPECT_EQ(奖励, 0);
    EXPECT_TRUE(日志.contains(log_level::info, "广告播放结束，开始预加载下一个广告"));
    step();
    EXPECT_EQ(奖励, 1);
    const std::size_t 之前 = 网络->loads().size();
    // One step has already passed since the video's end, so this reaches about 1.92 s, short of
    // the two seconds; the next 0.2 s goes beyond them.
    过(1.9f);
    EXPECT_EQ(网络->loads().size(), 之前);
    过(0.2f);
    EXPECT_EQ(网络->loads().size(), 之前 + 1);
}

TEST_F(广告控制器, ARewardDeliveredTwiceForOneShowingGrantsOnce) {
    初始化();
    过(frame);
    网络->show_script = {showing::reward_twice};
    int 奖励 = 0;
    广告->播放广告([&] { ++奖励; });
    过(1);
    // The second delivery finds no action left to run.
    EXPECT_EQ(奖励, 1);
}

TEST_F(广告控制器, AVideoClosedBeforeItsEndNeverRunsTheAction) {
    初始化();
    过(frame);
    网络->show_script = {showing::closed_early};
    int 奖励 = 0;
    广告->播放广告([&] { ++奖励; });
    过(3);
    EXPECT_EQ(奖励, 0);
    EXPECT_TRUE(广告->检测广告是否准备好()) << "the next one was preloaded";
    网络->show_script = {showing::watched};
    // Adds 10 rather than 1, so an action left over from the closed video would show as 11.
    广告->播放广告([&] { 奖励 += 10; });
    过(1);
    EXPECT_EQ(奖励, 10) << "only the latest showing's action runs";
}

// Three failures pause the retries; the check thirty seconds after the start loads anyway, and its
// failure starts a second pause.
TEST_F(广告控制器, ThePeriodicCheckLoadsDuringThePauseAndItsFailurePausesAgain) {
    网络->load_script = {"无网络", "无网络", "无网络", "无网络"};
    初始化();
    // Loads at about 0, 5 and 12.5 s have failed, and the pause that follows lasts until about
    // 72.5 s, so the load near 30 s can only come from the check.
    过(29);
    EXPECT_EQ(网络->loads().size(), 3u);
    过(2);
    EXPECT_EQ(次数("定时检查发现广告未准备好，开始重新加载"), 1u);
    EXPECT_EQ(网络->loads().size(), 4u);
    EXPECT_NEAR(加载时刻[3], 30, 0.05);
    // The count goes on from three, because the pause that would reset it has not ended.
    EXPECT_EQ(广告->重试次数, 4);
    EXPECT_EQ(次数("广告加载重试次数已达上限，将在60秒后重置重试计数"), 2u);
}

TEST_F(广告控制器, ThePeriodicCheckLeavesAReadyAdvertAlone) {
    初始化();
    // Long enough to pass the 30 s mark twice over.
    过(61);
    EXPECT_EQ(网络->loads().size(), 1u);
    EXPECT_FALSE(日志.contains(log_level::info, "定时检查发现广告未准备好，开始重新加载"));
}

}  // namespace
