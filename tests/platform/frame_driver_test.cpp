// The frame loop over a backend: how many frames run, what ends them, the order of a frame's steps,
// the observer's frame numbers, the clocks, and the services a backend lacks.
#include "platform/frame_driver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/headless_backend.h"
#include "platform/link_opener.h"
#include "platform/log.h"
#include "support/world_fixture.h"

namespace {

// Writes down each call a frame makes of it, with the world's frame count at the time; the player
// closes it before frame `closes_at`.
class recording_backend final : public engine::backend {
public:
    std::vector<std::string> calls;
    std::vector<std::string> links;
    // The largest value stands for a player who does not close, since the frame count stays below
    // it.
    std::uint64_t closes_at = UINT64_MAX;

    // A quarter second is exact in binary, so sums of frames have no rounding: two frames make 0.5
    // and 400 make 100.
    recording_backend() : engine::backend(std::make_unique<engine::fixed_step_clock>(0.25f)) {}
    const char* name() const override { return "recording"; }
    // Returning false ends the run as closed. With closes_at 4, the polls at counts 0 to 3 pass
    // and the one at 4 fails, so four frames have run.
    bool poll_input(engine::world& w) override {
        calls.push_back("poll " + std::to_string(w.frame_count()));
        return w.frame_count() < closes_at;
    }
    void present(engine::world& w) override { calls.push_back("present " + std::to_string(w.frame_count())); }
    // Answering true and keeping the link lets a test tell this backend's service from the
    // headless one, which declines.
    bool open_link(const std::string& link) override {
        links.push_back(link);
        return true;
    }
    bool capture_frame(const engine::world&, const std::filesystem::path& file, std::string&) override {
        calls.push_back("capture " + file.string());
        return true;
    }
};

class 帧驱动 : public world_test {
protected:
    // The test framework builds a new fixture for each test, so the recorded calls and the closing
    // frame start fresh.
    recording_backend backend;
};

TEST_F(帧驱动, EachFramePollsRunsTheTurnStepsPresentsAndThenReportsItsNumber) {
    // The callbacks write into the same list as the backend, which puts all the steps of a frame
    // in one order.
    const engine::frames_result result = engine::run_frames(
        backend, w,
        {.frames = 2,
         .before_step = [&](std::uint64_t n) { backend.calls.push_back("before " + std::to_string(n) + " at " + std::to_string(w.frame_count())); },
         .after_frame = [&](std::uint64_t n) { backend.calls.push_back("after " + std::to_string(n) + " at " + std::to_string(w.frame_count())); }});
    EXPECT_EQ(result.frames, 2u);
    EXPECT_EQ(result.end, engine::frames_end::budget_spent);
    // Frame numbers start at zero while the world's count rises in the step. Frame 0 is polled and
    // prepared at count 0 but presented and reported at count 1, which places the step between
    // before_step and present.
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"poll 0", "before 0 at 0", "present 1", "after 0 at 1",
                                                       "poll 1", "before 1 at 1", "present 2", "after 1 at 2"}));
    EXPECT_DOUBLE_EQ(w.time(), 0.5);  // two frames of the backend's clock
}

TEST_F(帧驱动, TheObserverSeesEveryFrameInOrderAcrossABudget) {
    std::vector<std::uint64_t> seen;
    const auto result = engine::run_frames(backend, w, {.frames = 90, .after_frame = [&](std::uint64_t n) { seen.push_back(n); }});
    ASSERT_EQ(result.frames, 90u);
    ASSERT_EQ(seen.size(), 90u);
    // Comparing each entry with its index rules out gaps, repeats and numbers out of order over
    // the 90 frames.
    for (std::uint64_t n = 0; n < seen.size(); ++n) EXPECT_EQ(seen[n], n);
    EXPECT_EQ(w.frame_count(), 90u);
}

TEST_F(帧驱动, WhatEndsARun) {
    struct 情形 {
        const char* 名;
        std::uint64_t 预算;
        int 几帧后停;           // the stop condition holds from this many frames on; -1 never
        std::uint64_t 关闭于;  // the player closes before this frame
        std::uint64_t 帧数;
        engine::frames_end 结束;
    };
    // Where two endings meet, the rows fix which one is reported. With a budget of 0 and a stop
    // that already holds, the budget wins, as it does when both are reached at frame 3. A stop
    // that holds from the start allows no frame at all, and a close at count 2 comes before a stop
    // set for 6.
    const 情形 表[] = {
        {"the budget", 5, -1, UINT64_MAX, 5, engine::frames_end::budget_spent},
        {"no budget at all", 0, 0, UINT64_MAX, 0, engine::frames_end::budget_spent},
        {"the stop condition", 100, 3, UINT64_MAX, 3, engine::frames_end::stopped},
        {"a stop before the first frame", 100, 0, UINT64_MAX, 0, engine::frames_end::stopped},
        {"the stop on the budget's last frame", 3, 3, UINT64_MAX, 3, engine::frames_end::budget_spent},
        {"a close", 100, -1, 4, 4, engine::frames_end::closed},
        {"a close before a stop", 100, 6, 2, 2, engine::frames_end::closed},
    };
    for (const 情形& c : 表) {
        // The rows share one world and one backend. The closing frame and the stop condition are
        // both measured by the world's frame count, so it must return to zero before each row.
        w.reset();
        backend.calls.clear();
        backend.closes_at = c.关闭于;
        // Counts the observer's calls: a turn of the loop that ends in a close or a stop must not
        // be reported as a frame.
        int presented = 0;
        const auto result = engine::run_frames(
            backend, w,
            {.frames = c.预算,
             .stop = [&] { return c.几帧后停 >= 0 && w.frame_count() >= std::uint64_t(c.几帧后停); },
             .after_frame = [&](std::uint64_t) { ++presented; }});
        EXPECT_EQ(result.frames, c.帧数) << c.名;
        EXPECT_EQ(result.end, c.结束) << c.名;
        EXPECT_EQ(w.frame_count(), c.帧数) << c.名;
        EXPECT_EQ(presented, static_cast<int>(c.帧数)) << c.名;
    }
}

TEST_F(帧驱动, WithoutABudgetFramesRunUntilStopped) {
    // With no frames field given there is no budget, so only the stop ends the run: 100 seconds at
    // 0.25 a frame is 400 frames.
    const auto result = engine::run_frames(backend, w, {.stop = [&] { return w.time() >= 100; }});
    EXPECT_EQ(result.frames, 400u);
    EXPECT_EQ(result.end, engine::frames_end::stopped);
}

TEST_F(帧驱动, TheGameReachesTheServicesOfTheBackendWhoseFramesRunAndNoOtherAfterwards) {
    engine::log_capture 日志;
    bool opened = false;
    std::string error;
    // The calls go through the engine's free functions, not through the backend object, so they
    // show which backend is current while a frame runs.
    engine::run_frames(backend, w, {.frames = 1, .after_frame = [&](std::uint64_t) {
                                        opened = engine::open_link("https://example.com/group");
                                        engine::capture_screen("frame.png", error);
                                    }});
    EXPECT_TRUE(opened);
    EXPECT_EQ(backend.links, (std::vector<std::string>{"https://example.com/group"}));
    EXPECT_EQ(backend.calls.back(), "capture frame.png");
    // Once run_frames has returned, the headless backend is current again, so the link is declined
    // and the recorded list stays at one.
    EXPECT_FALSE(engine::open_link("https://example.com/later"));
    EXPECT_EQ(backend.links.size(), 1u);
    EXPECT_STREQ(engine::current_backend().name(), "headless");
}

TEST_F(帧驱动, AFixedStepClockMovesTheLocalClockOnlyWhenAsked) {
    const engine::date_time 起点 = *engine::date_time::from_civil({2024, 1, 1, 9, 0, 0, 0});
    for (const bool moves : {false, true}) {
        w.reset();
        // The local clock is faked from the same start in both rounds, so real time passing during
        // the test does not count.
        engine::local_clock::fake_scope 时钟(起点);
        engine::headless_backend headless(std::make_unique<engine::fixed_step_clock>(1.0f / 60, moves));
        // 120 frames of 1/60 second make 2 seconds of world time. As 1/60 is not exact in a float,
        // the checks below allow a small error.
        engine::run_frames(headless, w, {.frames = 120});
        EXPECT_NEAR(w.time(), 2.0, 1e-5);
        // The tick difference is made a double before the division, so fractions of a second are
        // kept.
        const double 走了 = double(engine::local_clock::now().ticks() - 起点.ticks()) / engine::date_time::ticks_per_second;
        EXPECT_NEAR(走了, moves ? 2.0 : 0.0, 1e-5) << moves;
    }
}

TEST(实时时钟, TheFirstFrameTakesNoTimeAndAStallIsCapped) {
    // The argument is the longest time one frame may report, in seconds: roomy allows a full
    // second, tight a single nanosecond.
    engine::real_time_clock roomy(1.0f), tight(1e-9f);
    // The first call has no earlier frame to measure from, so it reports zero.
    EXPECT_EQ(roomy.next_frame(), 0.0f);
    EXPECT_EQ(tight.next_frame(), 0.0f);
    // The volatile variable keeps the compiler from dropping the loop, which would leave hardly
    // any time to measure.
    volatile double busy = 0;  // some real time between the frames, far more than a nanosecond
    for (int i = 0; i < 100000; ++i) busy = busy + i;
    const float taken = roomy.next_frame();
    EXPECT_GT(taken, 0.0f);
    EXPECT_LT(taken, 1.0f);
    // The real gap is far above the cap, so the result is exactly the cap.
    EXPECT_EQ(tight.next_frame(), 1e-9f);
}

// Once per process: the checks run in a process of their own, whatever the other tests asked.
TEST(后端服务, AServiceTheHeadlessBackendLacksWarnsOnceAndAnswersItsDefault) {
    // This style starts the test binary anew for the child instead of only forking, so a warning
    // already given in this process cannot use up the child's one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child answers through its exit code, 0 when the whole chain holds. Three link requests,
    // two for audio and two captures must give just three warnings, one for each service. The
    // chain runs left to right, so the error text is compared after capture_frame has filled it.
    EXPECT_EXIT(
        {
            engine::log_capture 日志;
            engine::headless_backend headless(std::make_unique<engine::fixed_step_clock>(1.0f / 60));
            std::string error;
            const bool ok = !headless.open_link("https://example.com/a") && !headless.open_link("https://example.com/b") &&
                            !engine::open_link("https://example.com/c") && !headless.open_audio() && !headless.open_audio() &&
                            !headless.capture_frame(engine::world::current(), "x.png", error) &&
                            error == "no screen to capture in the headless backend" &&
                            !engine::capture_screen("y.png", error) && 日志.count(engine::log_level::warning) == 3 &&
                            日志.contains(engine::log_level::warning, "the headless backend has no browser: links are not opened") &&
                            日志.contains(engine::log_level::warning, "the headless backend has no sound output") &&
                            日志.contains(engine::log_level::warning, "the headless backend has no screen to capture") &&
                            日志.contains(engine::log_level::info, "没有可用的浏览器，不打开链接: https://example.com/b");
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
