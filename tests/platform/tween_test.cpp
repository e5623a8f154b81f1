// Tweens: easing curves, each kind of tween from start to end, sequences with pauses, callbacks, and
// tweens dying with their targets, by handle and with a world reset.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/tween.h"
#include "platform/widgets.h"
#include "platform/world.h"
#include "support/world_fixture.h"

namespace {

using engine::easing;
using engine::vec2;
using engine::vec3;

// Adds nothing to component; a routine needs some component to be started on.
struct host : engine::component {};

// Each test gets one rect object with an image. A test that resets the world in a loop must call
// SetUp again before using o or picture, because both point at objects of the world that was
// dropped. Frame counts assume 60 frames to a second, so step(30) is half a second.
class tweens : public world_test {
protected:
    engine::scene_object* o = nullptr;
    engine::image* picture = nullptr;
    void SetUp() override {
        world_test::SetUp();
        o = w.create_object("目标", nullptr, true);
        picture = o->add_component<engine::image>();
    }
    vec2 pos() const { return o->rect()->anchored_position; }
    // Game seconds since the tweens were played, as the world clock counts them.
    float elapsed() const { return static_cast<float>(w.time()); }
};

struct easing_case {
    easing curve;
    const char* name;
};
// The tests that walk this table compare end values exactly, so a curve added here must return
// exactly 0 and 1 at its ends.
const easing_case all_curves[] = {{easing::linear, "linear"}, {easing::out_quad, "out_quad"}, {easing::out_back, "out_back"}};

}  // namespace

TEST(easing_curves, EndsAreExactAndShapesDiffer) {
    for (auto [curve, name] : all_curves) {
        SCOPED_TRACE(name);
        EXPECT_EQ(engine::eased(curve, 0), 0.0f);
        EXPECT_EQ(engine::eased(curve, 1), 1.0f);
        // Progress outside 0 to 1 is clamped, so a frame that runs past the end of a tween cannot
        // carry it beyond its target.
        EXPECT_EQ(engine::eased(curve, -0.5f), 0.0f);
        EXPECT_EQ(engine::eased(curve, 1.5f), 1.0f);
    }
    EXPECT_FLOAT_EQ(engine::eased(easing::linear, 0.25f), 0.25f);
    // Out-quad covers three quarters of the way by half time.
    EXPECT_FLOAT_EQ(engine::eased(easing::out_quad, 0.5f), 0.75f);
    // Out-back overshoots the end before settling, and is monotone at first.
    float highest = 0;
    // The peak is searched for in steps of a hundredth, which leaves the bounds below independent
    // of where exactly it lies.
    for (int i = 1; i < 100; ++i) highest = std::max(highest, engine::eased(easing::out_back, i / 100.0f));
    EXPECT_GT(highest, 1.05f);
    EXPECT_LT(highest, 1.15f);
    EXPECT_LT(engine::eased(easing::out_back, 0.1f), engine::eased(easing::out_back, 0.2f));
}

TEST_F(tweens, MoveStartsWhereTheObjectIsAndEndsExactlyForEveryCurve) {
    for (auto [curve, name] : all_curves) {
        SCOPED_TRACE(name);
        // The reset also sets the world clock back, which elapsed() relies on to count from the
        // start of this round's tween.
        w.reset();
        SetUp();
        o->rect()->anchored_position = {40, 10};
        engine::play(engine::move_anchored(*o, {140, -190}, 1.0f).with_easing(curve));
        EXPECT_EQ(pos(), (vec2{40, 10}));  // nothing moves before the first frame
        step(30);
        // The tween lasts one second, so elapsed seconds are its progress. For out_quad at half
        // time u is 0.75, which puts the object at (115, -140).
        const float u = engine::eased(curve, elapsed());
        EXPECT_NEAR(pos().x, 40 + 100 * u, 1e-3);
        EXPECT_NEAR(pos().y, 10 - 200 * u, 1e-3);
        step(30);
        EXPECT_EQ(pos(), (vec2{140, -190}));
        // Further frames must leave a finished tween's target where it is.
        step(10);
        EXPECT_EQ(pos(), (vec2{140, -190}));
    }
}

TEST_F(tweens, ScaleFadeAndFillRunFromTheirCurrentValues) {
    struct kind {
        const char* name;
        // A function and not a ready tween, because o and picture are replaced in each round and
        // the tween has to be made from the new ones. The same goes for read.
        std::function<engine::tween()> make;
        std::function<float()> read;
        float from, to;
    };
    const kind kinds[] = {
        {"scale", [&] { return engine::scale_to(*o, {2, 2, 2}, 0.5f); }, [&] { return o->get_transform().local_scale().y; }, 1, 2},
        {"fade", [&] { return engine::fade_to(*picture, 0, 0.5f); }, [&] { return picture->tint.a; }, 1, 0},
        {"fill", [&] { return engine::fill_to(*picture, 0.25f, 0.5f); }, [&] { return picture->fill_amount; }, 1, 0.25f},
    };
    for (const kind& k : kinds) {
        SCOPED_TRACE(k.name);
        w.reset();
        SetUp();
        engine::play(k.make());
        step(15);
        // Fifteen frames are half of the 0.5 s: scale 1.5, alpha 0.5, fill 0.625. No starting
        // value is passed to the tweens; they take it from the object.
        EXPECT_NEAR(k.read(), k.from + (k.to - k.from) * elapsed() / 0.5f, 1e-4);
        step(15);
        // The end value is compared exactly, so it has to be written as given and not left to
        // interpolation.
        EXPECT_EQ(k.read(), k.to);
    }
    EXPECT_EQ(o->get_transform().local_scale(), (vec3{1, 1, 1}));  // each case had a fresh object
}

TEST_F(tweens, JumpRisesByItsHeightOncePerJumpAndLandsOnTheTarget) {
    // Two jumps in one second give arcs of 30 frames each, with tops at frames 15 and 45 and a
    // landing at frame 30.
    engine::play(engine::jump_anchored(*o, {200, 0}, 100, 2, 1.0f));
    float highest = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        step();
        EXPECT_GE(pos().y, -1e-3) << "never below the straight line, frame " << frame;
        if (frame == 15 || frame == 45) {
            EXPECT_NEAR(pos().y, 100, 0.5) << "top of an arc at frame " << frame;
        }
        // Height changes fastest near a landing, so a small rounding of the clock shows more here
        // than at a top, and the tolerance is wider.
        if (frame == 30) {
            EXPECT_NEAR(pos().y, 0, 1) << "between the arcs";
        }
        highest = std::max(highest, pos().y);
        // Only the height follows the arcs; the way across runs evenly over both jumps.
        EXPECT_NEAR(pos().x, 200 * std::min(1.0f, elapsed()), 1e-3);
    }
    EXPECT_LE(highest, 100.0f + 1e-3f);
    EXPECT_EQ(pos(), (vec2{200, 0}));
}

TEST_F(tweens, EasedJumpPeaksWhenTheEasedProgressIsHalf) {
    // Out-quad reaches half way at t = 1 - sqrt(1/2) of the duration: about 8.8 frames of a 0.5 s jump.
    engine::play(engine::jump_anchored(*o, {0, -50}, 100, 1, 0.5f).with_easing(easing::out_quad));
    step(9);
    // Easing is applied to the progress first, and both the straight line and the arc are then
    // taken from the eased value. The arc 4 * 100 * u * (1 - u) is highest at u = 0.5.
    const float u = engine::eased(easing::out_quad, elapsed() / 0.5f);
    EXPECT_NEAR(pos().y, -50 * u + 400 * u * (1 - u), 1e-3);
    // At frame 9 u is 0.51 and the height about 74.5. Without easing the progress would be 0.3 and
    // the height 69, so this bound tells the two apart.
    EXPECT_GT(pos().y, 70);
    step(21);
    EXPECT_EQ(pos(), (vec2{0, -50}));
}

TEST_F(tweens, MovingOnlyYLeavesXToOthers) {
    o->rect()->anchored_position = {5, 0};
    engine::play(engine::move_anchored_y(*o, 200, 2.0f).with_easing(easing::out_back));
    step(30);
    // Another writer changes x in the middle of the tween. A tween that stored the whole position
    // would put 5 back on the next frame.
    o->rect()->anchored_position.x = 77;
    step(90);
    EXPECT_EQ(pos(), (vec2{77, 200}));
}

TEST_F(tweens, CompletionCallbackFiresOnceAfterTheEndValue) {
    int calls = 0;
    vec2 seen;
    auto h = engine::play(engine::move_anchored(*o, {10, 10}, 0.5f).on_complete([&] {
        ++calls;
        // The position is read inside the callback, which shows that the end value is already
        // written when the callback runs.
        seen = pos();
    }));
    EXPECT_TRUE(engine::running(h));
    // Half a second is 30 frames, so 29 leave the tween one frame short of its end.
    step(29);
    EXPECT_EQ(calls, 0);
    step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, (vec2{10, 10}));
    EXPECT_FALSE(engine::running(h));
    step(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(tweens, ZeroDurationEndsOnTheFirstPass) {
    int calls = 0;
    // With a duration of zero there is no elapsed share to compute, so the tween has to go
    // straight to its end value, and still call back once.
    engine::play(engine::fill_to(*picture, 0, 0).on_complete([&] { ++calls; }));
    step();
    EXPECT_EQ(picture->fill_amount, 0.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(tweens, SequenceRunsStepsInOrderWithPausesAndCarriesOverTime) {
    std::vector<std::string> log;
    engine::sequence s;
    // Each step reads its starting value when its turn comes, not when it is appended: the second
    // one shrinks from 2, though the scale is 1 while the sequence is built.
    s.append(engine::scale_to(*o, {2, 2, 2}, 0.2f).on_complete([&] { log.push_back("grown"); }))
        .append(engine::scale_to(*o, {1, 1, 1}, 0.3f).on_complete([&] { log.push_back("shrunk"); }))
        .append_pause(1.0f)
        .append(engine::fade_to(*picture, 0, 0.5f))
        .on_complete([&] { log.push_back("done"); });
    // 0.2 + 0.3 + 1.0 + 0.5, with the pause counted like a tween.
    EXPECT_FLOAT_EQ(s.seconds(), 2.0f);
    auto h = engine::play(std::move(s));
    step(12);  // 0.2 s
    EXPECT_EQ(o->get_transform().local_scale(), (vec3{2, 2, 2}));
    EXPECT_EQ(log, (std::vector<std::string>{"grown"}));
    step(9);  // 0.35 s: half way back
    // The second step began at 0.2 s, so 0.15 s of its 0.3 s have passed and the scale is about
    // 1.5.
    EXPECT_NEAR(o->get_transform().local_scale().x, 2 - (elapsed() - 0.2f) / 0.3f, 1e-4);
    step(9);  // 0.5 s
    EXPECT_EQ(o->get_transform().local_scale(), (vec3{1, 1, 1}));
    EXPECT_EQ(log, (std::vector<std::string>{"grown", "shrunk"}));
    // This makes 89 frames, about 1.48 s; the pause ends at 1.5 s.
    step(59);  // still in the pause
    EXPECT_EQ(picture->tint.a, 1.0f);
    step(16);  // 1.75 s: half the fade
    EXPECT_NEAR(picture->tint.a, 1 - (elapsed() - 1.5f) / 0.5f, 1e-4);
    EXPECT_TRUE(engine::running(h));
    // Frame 120 is the full 2 s. The sequence's own callback comes after those of its steps.
    step(15);
    EXPECT_EQ(picture->tint.a, 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"grown", "shrunk", "done"}));
    EXPECT_FALSE(engine::running(h));
}

TEST_F(tweens, ALongFrameRunsEveryStepItCovers) {
    std::vector<std::string> log;
    engine::sequence s;
    s.append(engine::move_anchored(*o, {10, 0}, 0.1f).on_complete([&] { log.push_back("a"); }))
        .append_pause(0.1f)
        .append(engine::move_anchored(*o, {10, 10}, 0.1f).on_complete([&] { log.push_back("b"); }))
        .on_complete([&] { log.push_back("done"); });
    engine::play(std::move(s));
    // A single frame of 1 s covers the whole 0.3 s. The time left after each step passes to the
    // next, so the second move starts from (10, 0) and the callbacks keep their order.
    w.step(1.0f);
    EXPECT_EQ(pos(), (vec2{10, 10}));
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "done"}));
}

TEST_F(tweens, EndsInTheSameFrameAsAnEqualRoutineWait) {
    auto* h = w.create_object("主人")->add_component<host>();
    bool waited = false;
    // The flag comes in as a parameter, so the reference is kept in the coroutine's own frame. It
    // must outlive the wait.
    auto wait = [](bool& flag) -> engine::routine {
        co_await engine::wait_seconds{0.7f};
        flag = true;
    };
    h->start_routine(wait(waited));
    auto t = engine::play(engine::move_anchored(*o, {1, 1}, 0.7f));
    int frames = 0;
    // 0.7 s is about 42 frames; the limit of 100 ends the loop if the wait never finishes.
    while (!waited && frames < 100) {
        step();
        ++frames;
        // Checked in each frame, not just at the end: 0.7 has no exact binary form, so a tween and
        // a wait that summed or compared time differently could end one frame apart.
        EXPECT_EQ(waited, !engine::running(t)) << "frame " << frames;
    }
    EXPECT_TRUE(waited);
}

TEST_F(tweens, GameTimeScaleDrivesTweens) {
    w.set_time_scale(0);
    engine::play(engine::move_anchored(*o, {60, 0}, 1.0f));
    step(60);
    EXPECT_EQ(pos(), (vec2{0, 0}));
    w.set_time_scale(2);
    // At double speed 30 frames make one game second, the whole tween. The 60 frames at scale 0
    // added nothing.
    step(30);
    EXPECT_EQ(pos(), (vec2{60, 0}));
}

TEST_F(tweens, TargetDestroyedMidTweenDiesSilently) {
    struct way {
        const char* name;
        std::function<void(engine::scene_object*)> destroy;
    };
    // The object is passed in because o is made anew for each way.
    const way ways[] = {
        {"deferred", [&](engine::scene_object* x) { w.destroy(x); }},
        {"at once", [&](engine::scene_object* x) { w.destroy_now(x); }},
        {"parent deferred", [&](engine::scene_object* x) { w.destroy(x->parent()); }},
    };
    for (const way& d : ways) {
        SCOPED_TRACE(d.name);
        w.reset();
        SetUp();
        auto* parent = w.create_object("父", nullptr, true);
        // The third way destroys o through this parent; the other two destroy o itself.
        o->set_parent(parent, false);
        int calls = 0;
        auto h = engine::play(engine::fade_to(*picture, 0, 1.0f).on_complete([&] { ++calls; }));
        step(30);
        d.destroy(o);
        // The tween had half a second left, so these frames go well past the point where its
        // callback would have fired.
        step(60);
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(engine::running(h));
    }
}

TEST_F(tweens, SequenceDiesWithAnyOfItsTargets) {
    auto* other = w.create_object("另一个", nullptr, true);
    int calls = 0;
    engine::sequence s;
    s.append(engine::move_anchored(*o, {10, 0}, 0.5f)).append(engine::move_anchored(*other, {0, 10}, 0.5f));
    s.on_complete([&] { ++calls; });
    auto h = engine::play(std::move(s));
    step(10);
    // The step that moves this object has not begun at frame 10. Losing the target of a later step
    // still ends the whole sequence.
    w.destroy(other);
    // destroy() is deferred, so frames have to pass before the tween is seen to be gone.
    step(2);
    EXPECT_FALSE(engine::running(h));
    const vec2 stopped = pos();
    step(60);
    EXPECT_EQ(pos(), stopped);
    EXPECT_EQ(calls, 0);
}

TEST_F(tweens, KillByHandleOrByTargetStopsWithoutTheCallback) {
    auto* other = w.create_object("另一个", nullptr, true);
    int calls = 0;
    auto a = engine::play(engine::move_anchored(*o, {60, 0}, 1.0f).on_complete([&] { ++calls; }));
    auto b = engine::play(engine::scale_to(*o, {3, 3, 3}, 1.0f).on_complete([&] { ++calls; }));
    auto c = engine::play(engine::move_anchored(*other, {60, 0}, 1.0f).on_complete([&] { ++calls; }));
    step(30);
    engine::kill(a);
    const vec2 stopped = pos();
    // The move is already dead, so this ends the scaling. The tween of the other object runs on to
    // its end.
    engine::kill_tweens_of(*o);
    step(60);
    EXPECT_EQ(pos(), stopped);
    EXPECT_LT(o->get_transform().local_scale().x, 3.0f);
    EXPECT_FALSE(engine::running(a));
    EXPECT_FALSE(engine::running(b));
    EXPECT_FALSE(engine::running(c));
    EXPECT_EQ(calls, 1);  // only the other object's tween finished
    engine::kill(a);      // already gone: ignored
    // A handle that was never given a tween has to be accepted as well.
    engine::kill(engine::tween_handle{});
}

TEST_F(tweens, CallbacksMayPlayKillAndDestroy) {
    int chained = 0;
    engine::tween_handle victim;
    auto* other = w.create_object("另一个", nullptr, true);
    // The callback runs while tweens are being advanced, and there it removes one, adds one and
    // destroys its own target at once. None of this may disturb the pass. victim is captured by
    // reference because it gets its value only after this tween is played.
    engine::play(engine::move_anchored(*o, {10, 0}, 0.5f).on_complete([&] {
        engine::kill(victim);
        engine::play(engine::move_anchored(*other, {0, 30}, 0.5f).on_complete([&] { ++chained; }));
        w.destroy_now(o);
    }));
    victim = engine::play(engine::move_anchored(*other, {99, 0}, 2.0f));
    step(30);
    // Only the other object is left, since destroy_now does not wait for the end of the frame.
    EXPECT_EQ(w.roots().size(), 1u);
    EXPECT_FALSE(engine::running(victim));
    // The chained tween began when the first one ended, at frame 30, and takes another 30 frames.
    step(30);
    EXPECT_EQ(other->rect()->anchored_position.y, 30.0f);
    EXPECT_EQ(chained, 1);
}

TEST_F(tweens, WorldResetDropsEveryTween) {
    int calls = 0;
    auto h = engine::play(engine::move_anchored(*o, {10, 0}, 0.5f).on_complete([&] { ++calls; }));
    w.reset();
    EXPECT_FALSE(engine::running(h));
    // The new o takes the old one's place; a tween left over from before the reset would show as
    // movement or a call in the next 60 frames.
    SetUp();
    step(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(pos(), (vec2{0, 0}));
    // A new world plays again.
    engine::play(engine::move_anchored(*o, {10, 0}, 0.5f).on_complete([&] { ++calls; }));
    step(30);
    EXPECT_EQ(calls, 1);
}
