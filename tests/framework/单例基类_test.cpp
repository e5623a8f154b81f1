// Singletons: find-or-create, duplicates and quitting.
#include "framework/行为管理.h"
#include "platform/log.h"
#include "support/world_fixture.h"

namespace {

// The singleton is reached statically and can outlast a test's world, so it is reset after the
// world is set up and again after it is torn down.
class 单例 : public world_test {
protected:
    void SetUp() override {
        world_test::SetUp();
        行为管理::重新开始();
    }
    void TearDown() override {
        world_test::TearDown();
        行为管理::重新开始();
    }
};

}  // namespace

TEST_F(单例, FirstAccessCreatesASurvivingObject) {
    auto* s = 行为管理::单例();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->object().name(), "行为管理_单例");
    EXPECT_TRUE(s->object().survives_scene_change());
    w.unload_scene();
    // The same pointer after unloading shows that the object was kept, not made anew.
    EXPECT_EQ(行为管理::单例(), s);
}

TEST_F(单例, ExistingSceneComponentIsFound) {
    auto* o = w.create_object("调度");
    auto* s = o->add_component<行为管理>();
    EXPECT_EQ(行为管理::单例(), s);
}

TEST_F(单例, SecondInstanceDestroysItselfWithWarning) {
    auto* first = 行为管理::单例();
    engine::log_capture capture;
    auto* dup = w.create_object("第二个");
    // A ref can be asked whether its object is gone; the raw pointer dup must not be used after
    // the step.
    engine::ref<engine::scene_object> dup_ref(dup);
    dup->add_component<行为管理>();
    EXPECT_TRUE(capture.contains(engine::log_level::warning, "[单例] 检测到重复实例，销毁: 第二个"));
    step();
    EXPECT_FALSE(dup_ref);
    EXPECT_EQ(行为管理::单例(), first);
}

TEST_F(单例, AfterQuittingNoInstanceIsMade) {
    // An instance is made first, so the null below shows that quitting also hides one that already
    // existed.
    行为管理::单例();
    w.quit();
    engine::log_capture capture;
    EXPECT_EQ(行为管理::单例(), nullptr);
    EXPECT_TRUE(capture.contains(engine::log_level::warning, "[单例] 应用正在退出，不再创建新实例"));
}
