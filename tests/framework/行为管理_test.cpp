// The scheduler: per-frame table, named routines with their watcher, delayed and repeated calls.
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/行为管理.h"
#include "platform/log.h"
#include "support/world_fixture.h"

namespace {

using engine::log_level;

// Gives each test a fresh scheduler in a fresh world. s is a plain pointer to an object of that
// world, so it is valid only until TearDown.
class 调度 : public world_test {
protected:
    行为管理* s = nullptr;
    void SetUp() override {
        world_test::SetUp();
        // The reset must come between building the world and fetching the instance, so that s
        // belongs to the current world and not to an earlier one.
        行为管理::重新开始();
        s = 行为管理::单例();
    }
    void TearDown() override {
        world_test::TearDown();
        行为管理::重新开始();
    }
    // Steps until game time reaches t (seconds), returning the times at which calls happened.
    std::vector<double> 时刻;
    // Hands out a callable that appends the current game time, so a test can check both how often
    // and when it was called.
    std::function<void()> 记录() {
        return [this] { 时刻.push_back(w.time()); };
    }
};

engine::routine 等待(float 秒) { co_await engine::wait_seconds{秒}; }

}  // namespace

TEST_F(调度, DelayedCallOfZeroRunsOnALaterFrame) {
    const std::string id = s->延时调用(记录(), 0);
    EXPECT_EQ(id.rfind("延时调用_", 0), 0u);
    // Even a zero delay does not call from inside 延时调用; the caller has the id in hand before the
    // callback can run.
    EXPECT_TRUE(时刻.empty());
    step();
    EXPECT_EQ(时刻.size(), 1u);
}

TEST_F(调度, RepeatedCallFiresAtOneThreeAndFiveSecondsThenReportsCompletion) {
    engine::log_capture capture;
    // First delay 1, interval 2, three calls: 1, 1 + 2 = 3, 3 + 2 = 5.
    const std::string id = s->延时重复调用(记录(), 1, 2, 3);
    run_seconds(6);
    ASSERT_EQ(时刻.size(), 3u);
    // Calls happen on frame boundaries, so each time is compared with a small tolerance.
    EXPECT_NEAR(时刻[0], 1, 0.02);
    EXPECT_NEAR(时刻[1], 3, 0.02);
    EXPECT_NEAR(时刻[2], 5, 0.02);
    EXPECT_FALSE(s->协程是否运行中(id));
    EXPECT_TRUE(capture.contains(log_level::info, "协程 " + id + " 已完成并自动移除"));
}

TEST_F(调度, RepeatCountsZeroAndEndless) {
    s->延时重复调用(记录(), 0, 1, 0);
    run_seconds(3);
    EXPECT_TRUE(时刻.empty());
    // A count of -1 repeats until cancelled. With no first delay and an interval of 1, calls fall
    // near 0, 1, 2, 3 and 4 seconds, five within 4.5 seconds.
    const std::string id = s->延时重复调用(记录(), 0, 1, -1);
    run_seconds(4.5f);
    EXPECT_EQ(时刻.size(), 5u);
    EXPECT_TRUE(s->取消延时调用(id));
    run_seconds(3);
    EXPECT_EQ(时刻.size(), 5u);
}

TEST_F(调度, CancellingAFiredCallWarnsAndFails) {
    const std::string id = s->延时调用(记录(), 0.1f);
    run_seconds(0.5f);
    engine::log_capture capture;
    // Once the call has fired its entry is gone, so cancelling it is reported like an unknown
    // name.
    EXPECT_FALSE(s->取消延时调用(id));
    EXPECT_TRUE(capture.contains(log_level::warning, "未找到名为 " + id + " 的协程"));
}

TEST_F(调度, InvalidArgumentsAreRefusedWithErrors) {
    engine::log_capture capture;
    // A refused call returns an empty id, which callers can test for; the routine and removal
    // functions return false instead.
    EXPECT_EQ(s->延时调用(记录(), -1), "");
    EXPECT_EQ(s->延时调用(nullptr, 1), "");
    EXPECT_EQ(s->延时重复调用(记录(), 1, -1, 2), "");
    EXPECT_FALSE(s->开启协程("", 等待(1)));
    EXPECT_FALSE(s->开启协程("x", engine::routine{}));
    EXPECT_FALSE(s->移除每帧调用(""));
    EXPECT_TRUE(capture.contains(log_level::error, "延时时间不能为负数"));
    EXPECT_TRUE(capture.contains(log_level::error, "方法不能为空"));
    EXPECT_TRUE(capture.contains(log_level::error, "时间参数不能为负数"));
    EXPECT_TRUE(capture.contains(log_level::error, "协程名不能为空"));
    EXPECT_TRUE(capture.contains(log_level::error, "协程方法不能为空"));
    EXPECT_TRUE(capture.contains(log_level::error, "方法名不能为空"));
}

TEST_F(调度, RestartingANameStopsTheOldRoutineWhoseEndNeverRemovesTheNewEntry) {
    std::vector<std::string> 痕迹;
    // Everything is passed as a parameter because a coroutine keeps its parameters in its own
    // frame, whereas captures would stay in the lambda object. The string is copied; the vector is
    // a reference and must outlive the routine.
    auto 任务 = [](std::vector<std::string>& 痕迹, std::string 名, float 秒) -> engine::routine {
        co_await engine::wait_seconds{秒};
        痕迹.push_back(名);
    };
    s->开启协程("任务", 任务(痕迹, "旧", 0.5f));
    s->开启协程("任务", 任务(痕迹, "新", 2.0f));
    run_seconds(1);
    EXPECT_TRUE(痕迹.empty());
    // At one second the old routine's 0.5 would have passed. The entry must still be there, since
    // it now belongs to the new routine, which ends at 2.0.
    EXPECT_TRUE(s->协程是否运行中("任务"));
    run_seconds(1.5f);
    EXPECT_EQ(痕迹, (std::vector<std::string>{"新"}));
    EXPECT_FALSE(s->协程是否运行中("任务"));
}

TEST_F(调度, StopAllLeavesOtherComponentsRoutinesRunning) {
    struct 别处 : engine::component {};
    auto* 其他 = w.create_object("别处")->add_component<别处>();
    // Started on a different component, so it runs in the same world but is not in the scheduler's
    // table of named routines.
    auto 外部 = 其他->start_routine(等待(5));
    s->开启协程("甲", 等待(5));
    engine::log_capture capture;
    s->关闭所有协程();
    EXPECT_FALSE(s->协程是否运行中("甲"));
    EXPECT_TRUE(w.routines().running(外部));
    EXPECT_TRUE(capture.contains(log_level::info, "已关闭所有协程"));
}

TEST_F(调度, AddingTheSameNameTwiceReplacesInPlaceWithWarning) {
    std::vector<std::string> 痕迹;
    s->添加每帧调用("a", [&] { 痕迹.push_back("a1"); });
    s->添加每帧调用("b", [&] { 痕迹.push_back("b"); });
    engine::log_capture capture;
    s->添加每帧调用("a", [&] { 痕迹.push_back("a2"); });
    EXPECT_TRUE(capture.contains(log_level::warning, "已存在名为 a 的方法，将被替换"));
    EXPECT_EQ(s->每帧调用方法字典.size(), 2u);
    step();
    // The replacement keeps the place of the first "a", so a2 runs before b although it was added
    // after it.
    EXPECT_EQ(痕迹, (std::vector<std::string>{"a2", "b"}));
}

TEST_F(调度, CallbackRemovingItselfEndsThatPassWithAnError) {
    std::vector<std::string> 痕迹;
    s->添加每帧调用("自删", [&] {
        痕迹.push_back("自删");
        s->移除每帧调用("自删");
    });
    s->添加每帧调用("后者", [&] { 痕迹.push_back("后者"); });
    engine::log_capture capture;
    step();
    // Removing an entry while the table is being walked ends that pass with one error. 后者 misses
    // this frame and runs in the next.
    EXPECT_EQ(痕迹, (std::vector<std::string>{"自删"}));
    EXPECT_EQ(capture.count(log_level::error), 1u);
    step();
    EXPECT_EQ(痕迹, (std::vector<std::string>{"自删", "后者"}));
}

TEST_F(调度, FailingCallbackEndsThePassAndRunsAgainNextFrame) {
    int 次数 = 0;
    std::vector<std::string> 痕迹;
    s->添加每帧调用("坏", [&] {
        if (++次数 == 1) throw std::runtime_error("坏了");
    });
    s->添加每帧调用("好", [&] { 痕迹.push_back("好"); });
    engine::log_capture capture;
    step();
    EXPECT_TRUE(痕迹.empty());
    EXPECT_TRUE(capture.contains(log_level::error, "坏了"));
    // The exception ended the pass but did not remove the entry, so the callback is called a
    // second time and 好 now gets its turn.
    step();
    EXPECT_EQ(痕迹.size(), 1u);
    EXPECT_EQ(次数, 2);
}

TEST_F(调度, ACallbackThatRemovesItselfAndThrowsIsNamedInTheError) {
    // A name too long to live inside the string, and enough new entries to move the table.
    const std::string 名 = "一个名字很长很长的每帧调用方法";
    s->添加每帧调用(名, [this, 名] {
        s->移除每帧调用(名);
        // By the time of the throw the entry is gone and the table has grown, so the error text
        // can only be right if the name does not come from the old entry.
        for (int i = 0; i < 64; ++i) s->添加每帧调用("新" + std::to_string(i), [] {});
        throw std::runtime_error("坏了");
    });
    engine::log_capture 日志;
    step();
    EXPECT_TRUE(日志.contains(log_level::error, "每帧调用 " + 名 + " 失败: 坏了"));
    EXPECT_FALSE(s->每帧调用方法字典.contains(名));
}

TEST_F(调度, GeneratedNamesAreDistinctEvenWithinOneTick) {
    // Two names are requested back to back, so a name built from the clock alone could repeat.
    const auto a = s->添加每帧调用([] {});
    const auto b = s->添加每帧调用([] {});
    EXPECT_NE(a, b);
    EXPECT_EQ(a.rfind("自动方法_", 0), 0u);
    const auto c = s->开启协程(等待(1));
    EXPECT_EQ(c.rfind("自动协程_", 0), 0u);
    EXPECT_TRUE(s->协程是否运行中(c));
}

TEST_F(调度, ClearingThePerFrameTableLogs) {
    s->添加每帧调用("x", [] {});
    engine::log_capture capture;
    s->清理每帧调用();
    EXPECT_TRUE(s->每帧调用方法字典.empty());
    EXPECT_TRUE(capture.contains(log_level::info, "已清理所有每帧调用的方法"));
}
