// Animators: playing states with and without a controller, unknown states, the default state, and the
// frame that shows as game time passes, looping or holding the last frame.
#include <gtest/gtest.h>

#include <memory>

#include "platform/animator.h"
#include "platform/log.h"
#include "platform/world.h"
#include "support/world_fixture.h"

namespace {

// Puts one animator on an object in a test world and moves game time with run_seconds to see which
// frame it reports. SetUp leaves the animator without a controller, and tests that need one assign
// the result of controller(). That holds a looping state of two frames and a non-looping one of
// three, at different rates, so both ways of ending can be seen.
class animators : public world_test {
protected:
    engine::animator* a = nullptr;
    void SetUp() override {
        world_test::SetUp();
        a = w.create_object("角色")->add_component<engine::animator>();
    }
    static std::shared_ptr<const engine::animation_controller> controller() {
        auto c = std::make_shared<engine::animation_controller>();
        c->path = "动画/测试";
        c->states.insert_or_assign("待机", engine::animation_state{{"待机_1", "待机_2"}, 2, true});
        c->states.insert_or_assign("扫地", engine::animation_state{{"扫地_1", "扫地_2", "扫地_3"}, 10, false});
        c->default_state = "待机";
        return c;
    }
};

}  // namespace

TEST_F(animators, WithoutAControllerTheStateNameIsKept) {
    EXPECT_EQ(a->state(), "");
    a->play("走路");
    EXPECT_EQ(a->state(), "走路");
    EXPECT_EQ(a->current_frame(), "");
}

TEST_F(animators, TheDefaultStateShowsUntilAnotherIsPlayedAndUnknownStatesAreReported) {
    engine::log_capture log;
    a->controller = controller();
    EXPECT_EQ(a->state(), "待机");
    a->play("扫地");
    EXPECT_EQ(a->state(), "扫地");
    a->play("飞");
    EXPECT_EQ(a->state(), "扫地");
    EXPECT_TRUE(log.contains(engine::log_level::warning, "动画控制器 动画/测试 没有状态 飞"));
}

TEST_F(animators, FramesFollowGameTimeFromThePlayLoopingOrHoldingTheLast) {
    a->controller = controller();
    a->play("待机");
    EXPECT_EQ(a->current_frame(), "待机_1");
    // At 2 frames a second each frame lasts 0.5 s, so 0.6 s falls in the second. Another 0.5 s
    // makes 1.1 s, past the 1 s loop and back in the first.
    run_seconds(0.6f);
    EXPECT_EQ(a->current_frame(), "待机_2");
    run_seconds(0.5f);
    EXPECT_EQ(a->current_frame(), "待机_1");
    a->play("扫地");
    EXPECT_EQ(a->current_frame(), "扫地_1");
    // Time counts from the latest play: at 10 frames a second, 0.15 s is in the second frame, and
    // 1.15 s is far beyond the 0.3 s length.
    run_seconds(0.15f);
    EXPECT_EQ(a->current_frame(), "扫地_2");
    run_seconds(1);
    EXPECT_EQ(a->current_frame(), "扫地_3");
}
