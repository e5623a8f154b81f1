// Routines: the waits, stopping by handle, and stopping with a hidden or destroyed object.
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/world.h"
#include "support/world_fixture.h"

namespace {

// The tests start a coroutine on a host component, advance the world with step() and look at what
// the coroutine has noted in a vector by then. The host adds nothing of its own; it gives routines
// an owner, and hiding or destroying its object ends them. Coroutine lambdas take their state as
// parameters, because captures live in the lambda object and not in the coroutine frame.
struct host : engine::component {};

class routines : public world_test {
protected:
    host* h = nullptr;
    std::vector<std::string> seen;
    void SetUp() override {
        world_test::SetUp();
        h = w.create_object("host")->add_component<host>();
    }
};

}  // namespace

TEST_F(routines, FirstStepRunsAtOnceAndSecondsWaitGameTime) {
    auto r = [](std::vector<std::string>& seen) -> engine::routine {
        seen.push_back("start");
        co_await engine::wait_seconds{1.0f};
        seen.push_back("after 1 s");
    };
    // The body runs up to its first co_await inside start_routine, so the note is there before any
    // step.
    auto handle = h->start_routine(r(seen));
    EXPECT_EQ(seen, (std::vector<std::string>{"start"}));
    // A step is 1/60 s of game time at scale 1, so 59 frames fall just short of the second and the
    // next one completes it.
    step(59);
    EXPECT_EQ(seen.size(), 1u);
    step(1);
    EXPECT_EQ(seen.back(), "after 1 s");
    EXPECT_FALSE(w.routines().running(handle));
}

TEST_F(routines, ZeroSecondsAndOneFrameResumeOnALaterFrame) {
    auto r = [](std::vector<std::string>& seen) -> engine::routine {
        co_await engine::wait_seconds{0};
        seen.push_back("zero");
        co_await engine::wait_frame{};
        seen.push_back("frame");
    };
    h->start_routine(r(seen));
    // A wait of zero seconds still suspends, so nothing is noted until the next frame.
    EXPECT_TRUE(seen.empty());
    step();
    EXPECT_EQ(seen, (std::vector<std::string>{"zero"}));
    step();
    EXPECT_EQ(seen, (std::vector<std::string>{"zero", "frame"}));
}

TEST_F(routines, TimeScaleZeroHoldsSecondsWaits) {
    auto r = [](std::vector<std::string>& seen) -> engine::routine {
        co_await engine::wait_seconds{0.5f};
        seen.push_back("done");
    };
    h->start_routine(r(seen));
    w.set_time_scale(0);
    // 120 frames are two real seconds, yet game time stands still. At scale 1 the full 0.5 s is
    // still to come, which takes 30 frames.
    step(120);
    EXPECT_TRUE(seen.empty());
    w.set_time_scale(1);
    step(30);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(routines, WaitUntilAndWaitForAnotherRoutine) {
    bool flag = false;
    // The predicate refers to the test's own flag through the reference parameter, so it stays
    // valid while the routine is suspended.
    auto inner = [](bool& flag) -> engine::routine { co_await engine::wait_until{[&flag] { return flag; }}; };
    auto inner_handle = h->start_routine(inner(flag));
    auto outer = [](engine::routine_handle other, std::vector<std::string>& seen) -> engine::routine {
        co_await engine::wait_routine{other};
        seen.push_back("inner ended");
    };
    h->start_routine(outer(inner_handle, seen));
    step(10);
    EXPECT_TRUE(seen.empty());
    flag = true;
    // Two frames leave room for the inner routine to see the flag in one and the outer to see its
    // end in the next.
    step(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"inner ended"}));
}

TEST_F(routines, StoppedByHandleNeverResumes) {
    auto r = [](std::vector<std::string>& seen) -> engine::routine {
        co_await engine::wait_frame{};
        seen.push_back("resumed");
    };
    auto handle = h->start_routine(r(seen));
    EXPECT_TRUE(h->stop_routine(handle));
    EXPECT_FALSE(h->stop_routine(handle));
    step(3);
    EXPECT_TRUE(seen.empty());
}

TEST_F(routines, HidingTheObjectStopsForGoodAndDestroyingStopsToo) {
    auto r = [](std::vector<std::string>& seen) -> engine::routine {
        for (;;) {
            co_await engine::wait_frame{};
            seen.push_back("tick");
        }
    };
    auto handle = h->start_routine(r(seen));
    // No frame passes between hiding and showing, so the stop must happen in set_active(false)
    // itself, and showing again does not bring the routine back.
    h->object().set_active(false);
    h->object().set_active(true);
    step(3);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(w.routines().running(handle));

    auto again = h->start_routine(r(seen));
    w.destroy(&h->object());
    // destroy takes effect at the end of the frame, so the handle is asked after a step.
    step();
    EXPECT_FALSE(w.routines().running(again));
}

TEST_F(routines, HiddenObjectCannotStartRoutines) {
    h->object().set_active(false);
    auto r = []() -> engine::routine { co_return; };
    EXPECT_FALSE(h->start_routine(r()));
}

TEST_F(routines, RoutineStoppingItselfEndsCleanly) {
    engine::routine_handle self;
    auto r = [](host* h, engine::routine_handle& self, std::vector<std::string>& seen) -> engine::routine {
        // This wait lets start_routine return and fill self first; before that the routine would
        // be stopping an empty handle.
        co_await engine::wait_frame{};
        h->stop_routine(self);
        // Stopping does not cut the body off at the call: it runs on to the next co_await and is
        // never resumed from there.
        seen.push_back("after stop");
        co_await engine::wait_frame{};
        seen.push_back("never");
    };
    self = h->start_routine(r(h, self, seen));
    step(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"after stop"}));
}

TEST_F(routines, FailingRoutineIsLoggedAndEnds) {
    engine::log_capture capture;
    auto r = []() -> engine::routine {
        co_await engine::wait_frame{};
        throw std::runtime_error("boom");
    };
    auto handle = h->start_routine(r());
    // The exception does not leave step(); it becomes an error line in the log.
    step();
    EXPECT_TRUE(capture.contains(engine::log_level::error, "boom"));
    EXPECT_FALSE(w.routines().running(handle));
}

TEST_F(routines, AfterAWorldResetOneFrameWaitsOneFrame) {
    // Running 50 frames first gives the old world a frame count that a wait after the reset must
    // not be measured against.
    step(50);
    w.reset();
    h = w.create_object("host")->add_component<host>();
    auto r = [](std::vector<std::string>& seen) -> engine::routine {
        co_await engine::wait_frame{};
        seen.push_back("resumed");
    };
    h->start_routine(r(seen));
    step();
    EXPECT_EQ(seen, (std::vector<std::string>{"resumed"}));
}
