// Scene tree: hooks, activation, deferred destruction, references, re-parenting, sibling order.
#include <string>
#include <utility>
#include <vector>

#include "platform/world.h"
#include "support/world_fixture.h"

namespace {

// The tests build small object trees, switch, move or destroy parts of them, and compare the exact
// order in which component hooks ran. Recorders append to this one journal, so calls from several
// components form a single sequence. It is cleared before each test, and again inside a test when
// just the later hooks matter. Creation and switching run their hooks at once, while frame hooks
// and deferred destruction need step(). Other tests read references, positions, child lists and
// lookups directly.
std::vector<std::string> journal;

// Writes one "label:hook" entry per call; the label tells recorders apart when several share an
// object or a tree.
struct recorder : engine::component {
    std::string label;
    explicit recorder(std::string l) : label(std::move(l)) {}
    void onCreated() override { journal.push_back(label + ":created"); }
    void onEnabled() override { journal.push_back(label + ":enabled"); }
    void onFrame() override { journal.push_back(label + ":frame"); }
    void onDisabled() override { journal.push_back(label + ":disabled"); }
    void onDestroyed() override { journal.push_back(label + ":destroyed"); }
    void onQuitting() override { journal.push_back(label + ":quitting"); }
};

class scene : public world_test {
protected:
    void SetUp() override {
        world_test::SetUp();
        // The journal is global, so entries of the previous test would otherwise remain. Clearing
        // after the base set-up also drops whatever hooks that may have run.
        journal.clear();
    }
};

}  // namespace

TEST_F(scene, AddingToActiveObjectRunsCreatedThenEnabledAndFramesFollow) {
    auto* o = w.create_object("a");
    // onCreated and onEnabled run inside this call, so the two steps add nothing but two frame
    // entries.
    o->add_component<recorder>("a");
    step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:created", "a:enabled", "a:frame", "a:frame"}));
}

TEST_F(scene, InactiveObjectDefersCreationUntilFirstActivation) {
    auto* o = w.create_object("a");
    o->set_active(false);
    o->add_component<recorder>("a");
    step();
    EXPECT_TRUE(journal.empty());
    // The first activation runs the delayed onCreated ahead of onEnabled. The second runs
    // onEnabled alone, since creation happens once per component.
    o->set_active(true);
    o->set_active(false);
    o->set_active(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:created", "a:enabled", "a:disabled", "a:enabled"}));
}

TEST_F(scene, HidingParentDisablesDescendantsAndStopsTheirFrames) {
    auto* parent = w.create_object("p");
    auto* child = w.create_object("c", parent);
    child->add_component<recorder>("c");
    journal.clear();
    parent->set_active(false);
    // active_self is the object's own switch, which hiding a parent leaves on; active_in_hierarchy
    // also depends on the ancestors.
    EXPECT_FALSE(child->active_in_hierarchy());
    EXPECT_TRUE(child->active_self());
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"c:disabled"}));
}

TEST_F(scene, DisabledComponentGetsNoFrames) {
    auto* o = w.create_object("a");
    auto* r = o->add_component<recorder>("a");
    // The object is active, so onDisabled runs within this call and the step that follows adds no
    // entry.
    r->set_enabled(false);
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:created", "a:enabled", "a:disabled"}));
}

TEST_F(scene, DestructionIsDeferredToFrameEndAndReferencesThenReadNone) {
    auto* o = w.create_object("a");
    auto* r = o->add_component<recorder>("a");
    engine::ref<engine::scene_object> object_ref(o);
    engine::ref<recorder> component_ref(r);
    journal.clear();
    w.destroy(o);
    // destroy has merely scheduled the removal, so both references still resolve until the frame
    // ends.
    EXPECT_TRUE(object_ref);
    EXPECT_TRUE(component_ref);
    step();
    EXPECT_FALSE(object_ref);
    EXPECT_FALSE(component_ref);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:disabled", "a:destroyed"}));
}

TEST_F(scene, DelayedDestructionWaitsGameTime) {
    auto* o = w.create_object("a");
    engine::ref<engine::scene_object> object_ref(o);
    w.destroy(o, 0.5f);
    // 0.4 s and then 0.6 s in total stay clear of the 0.5 s mark on both sides, so rounding to
    // whole frames cannot decide the result.
    run_seconds(0.4f);
    EXPECT_TRUE(object_ref);
    run_seconds(0.2f);
    EXPECT_FALSE(object_ref);
}

TEST_F(scene, ReferenceToReusedSlotStaysNone) {
    auto* first = w.create_object("first");
    engine::ref<engine::scene_object> stale(first);
    // destroy_now does not wait for the frame's end, so the next object can take over the slot.
    // The old reference must then read as none and not resolve to the newcomer.
    w.destroy_now(first);
    auto* second = w.create_object("second");
    EXPECT_FALSE(stale);
    EXPECT_EQ(engine::ref<engine::scene_object>(second)->name(), "second");
}

TEST_F(scene, ComponentAddedDuringFrameStartsNextFrame) {
    struct spawner : engine::component {
        bool done = false;
        void onFrame() override {
            // Without this guard another recorder would be added on each frame.
            if (done) return;
            done = true;
            object().add_component<recorder>("late");
        }
    };
    w.create_object("a")->add_component<spawner>();
    // The new recorder is created and enabled inside the running onFrame, but its own frames begin
    // with the next step.
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"late:created", "late:enabled"}));
    step();
    EXPECT_EQ(journal.back(), "late:frame");
}

// Frames run in the order the components were added, however often they were switched off and on
// since; one switched on during a frame runs that frame when it comes later, the next when earlier.
TEST_F(scene, FramesKeepAddedOrderAcrossSwitchingOnDuringTheFrame) {
    struct waker : engine::component {
        std::vector<recorder*> wake;
        void onFrame() override {
            journal.push_back("waker:frame");
            for (recorder* r : wake) r->set_enabled(true);
            wake.clear();
        }
    };
    auto* o = w.create_object("a");
    auto* early = o->add_component<recorder>("early");
    auto* wakes = o->add_component<waker>();
    auto* late = o->add_component<recorder>("late");
    step();
    journal.clear();
    early->set_enabled(false);
    late->set_enabled(false);
    // late is listed ahead of early, against the order they were added in. The next step still
    // runs early first, so the order of switching on has no effect on the frame order.
    wakes->wake = {late, early};
    step();
    // waker stands between the two: early's turn has passed when it is switched on, while late's
    // is still to come, so late alone gets a frame here.
    EXPECT_EQ(journal, (std::vector<std::string>{"early:disabled", "late:disabled", "waker:frame", "late:enabled",
                                                 "early:enabled", "late:frame"}));
    journal.clear();
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"early:frame", "waker:frame", "late:frame"}));
}

TEST_F(scene, AComponentSwitchedOffDuringTheFrameLeavesTheOthersTheirFrame) {
    struct switcher : engine::component {
        recorder* off = nullptr;
        void onFrame() override {
            journal.push_back("switcher:frame");
            // early has already had its frame and lies behind the walk. If switching it off closed
            // up the list under the walk, the component right after this one would be skipped, so
            // "next" is the entry to watch.
            if (off) off->set_enabled(false);
            off = nullptr;
        }
    };
    auto* o = w.create_object("a");
    auto* early = o->add_component<recorder>("early");
    o->add_component<switcher>()->off = early;
    o->add_component<recorder>("next");
    o->add_component<recorder>("last");
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"early:created", "early:enabled", "next:created", "next:enabled",
                                                 "last:created", "last:enabled", "early:frame", "switcher:frame",
                                                 "early:disabled", "next:frame", "last:frame"}));
}

TEST_F(scene, ReparentKeepsWorldPositionOnlyWhenAsked) {
    auto* a = w.create_object("a");
    auto* b = w.create_object("b");
    b->get_transform().set_local_position({100, 0, 0});
    auto* c = w.create_object("c", a);
    c->get_transform().set_local_position({10, 20, 0});
    // Keeping world x at 10 under a parent at 100 makes the local x 10 - 100 = -90.
    c->set_parent(b, true);
    EXPECT_EQ(c->parent(), b);
    EXPECT_FLOAT_EQ(c->get_transform().position().x, 10);
    EXPECT_FLOAT_EQ(c->get_transform().local_position().x, -90);
    // Without keeping the world position, the local -90 is carried over unchanged and the object
    // itself moves.
    c->set_parent(a, false);
    EXPECT_FLOAT_EQ(c->get_transform().local_position().x, -90);
}

TEST_F(scene, ReparentUnderInactiveParentDisables) {
    auto* hidden = w.create_object("hidden");
    hidden->set_active(false);
    auto* o = w.create_object("o");
    o->add_component<recorder>("o");
    journal.clear();
    // Moving under a hidden parent counts as being hidden, so onDisabled runs at once, without a
    // step.
    o->set_parent(hidden);
    EXPECT_FALSE(o->active_in_hierarchy());
    EXPECT_EQ(journal, (std::vector<std::string>{"o:disabled"}));
}

TEST_F(scene, SiblingOrderCanBeChanged) {
    auto* p = w.create_object("p");
    auto* a = w.create_object("a", p);
    auto* b = w.create_object("b", p);
    auto* c = w.create_object("c", p);
    // The order goes from a, b, c to c, a, b, and the next call makes it c, b, a.
    c->set_as_first_sibling();
    a->set_as_last_sibling();
    EXPECT_EQ(p->children(), (std::vector<engine::scene_object*>{c, b, a}));
    EXPECT_EQ(b->sibling_index(), 1);
    // An index past the end is held to the last place, here 2.
    b->set_sibling_index(99);
    EXPECT_EQ(p->child(2), b);
}

TEST_F(scene, SceneUnloadKeepsSurvivors) {
    auto* keep = w.create_object("keep");
    keep->set_survives_scene_change(true);
    auto* drop = w.create_object("drop");
    engine::ref<engine::scene_object> keep_ref(keep), drop_ref(drop);
    // Unloading does not wait for a frame. The checks go through references because the plain
    // pointer to a destroyed object may no longer be read.
    w.unload_scene();
    EXPECT_TRUE(keep_ref);
    EXPECT_FALSE(drop_ref);
}

TEST_F(scene, QuitNotifiesEveryComponentThenDestroys) {
    w.create_object("a")->add_component<recorder>("a");
    journal.clear();
    // quit() does the whole teardown itself: the quitting hook comes while the component is still
    // enabled, then the usual disable and destroy pair.
    w.quit();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:quitting", "a:disabled", "a:destroyed"}));
    EXPECT_TRUE(w.roots().empty());
}

TEST_F(scene, FindActiveComponentSkipsHiddenOnes) {
    auto* hidden = w.create_object("hidden");
    hidden->add_component<recorder>("h");
    // The hidden recorder was created first, so a search that ignored visibility could return it.
    hidden->set_active(false);
    auto* shown = w.create_object("shown")->add_component<recorder>("s");
    EXPECT_EQ(w.find_active_component<recorder>(), shown);
}

TEST_F(scene, WakeRunsHooksOfQuietlyAttachedTreeInPreOrder) {
    auto* root = w.create_object("root");
    auto* child = w.create_object("child", root);
    // attach_quietly takes ownership of the component but runs no hook, which leaves the tree
    // silent until wake().
    root->attach_quietly(std::make_unique<recorder>("root"));
    child->attach_quietly(std::make_unique<recorder>("child"));
    EXPECT_TRUE(journal.empty());
    w.wake(*root);
    // An object finishes both hooks before its child starts; creation is not done for the whole
    // tree first.
    EXPECT_EQ(journal, (std::vector<std::string>{"root:created", "root:enabled", "child:created", "child:enabled"}));
}

TEST_F(scene, TimeScaleStretchesGameTimeButNotUnscaledTime) {
    w.set_time_scale(0.5f);
    step(60);
    // 60 frames make one unscaled second and half a game second. The tolerance absorbs rounding in
    // the sum of many small steps.
    EXPECT_NEAR(w.time(), 0.5, 1e-4);
    EXPECT_NEAR(w.unscaled_time(), 1.0, 1e-4);
    EXPECT_FLOAT_EQ(w.delta_time(), frame * 0.5f);
}

namespace {

// A second base ahead of the component part puts the parts at different addresses.
struct talker {
    virtual ~talker() = default;
    virtual std::string say() const = 0;
};
// talker comes first among the bases, so a lookup has to adjust the pointer and cannot reinterpret
// the component's address.
struct parrot : talker, engine::component {
    std::string say() const override { return "parrot"; }
};
struct loud_parrot final : parrot {
    std::string say() const override { return "LOUD"; }
};

// Each n yields a class of its own, a cheap way to get many component types.
template <int n>
struct numbered : engine::component {};

}  // namespace

TEST_F(scene, ComponentLookupsGiveTheRightPartOfEachClassEveryTimeTheyAreAsked) {
    auto* o = w.create_object("perch");
    auto* plain = o->add_component<recorder>("r");
    auto* first = o->add_component<parrot>();
    auto* second = o->add_component<loud_parrot>();
    for (int ask = 0; ask < 3; ++ask) {
        SCOPED_TRACE(ask);
        EXPECT_EQ(o->get_component<recorder>(), plain);
        // A loud_parrot is a parrot too, so this shows that the first match in added order wins.
        EXPECT_EQ(o->get_component<parrot>(), first);
        EXPECT_EQ(o->get_component<loud_parrot>(), second);
        ASSERT_EQ(o->get_components<talker>(), (std::vector<talker*>{first, second}));
        // The virtual call goes through the talker part, so a wrongly adjusted pointer would fail
        // here even if comparisons passed.
        EXPECT_EQ(o->get_components<talker>()[1]->say(), "LOUD");
        // All components match their base class, so the answer is the first one added.
        EXPECT_EQ(o->get_component<engine::component>(), plain);
    }
    // Enough classes that the remembered answers outgrow their first table.
    auto* crowd = w.create_object("crowd");
    // The template parameter list unpacks the sequence, so one call handles 40 classes.
    // Expressions in braces are evaluated left to right, which makes added follow the order of n.
    const auto many = [&]<int... n>(std::integer_sequence<int, n...>) {
        std::vector<engine::component*> added{crowd->add_component<numbered<n>>()...};
        // The second round repeats the lookups once answers for all 40 classes have been given.
        for (int ask = 0; ask < 2; ++ask) {
            EXPECT_EQ(std::vector<engine::component*>{crowd->get_component<numbered<n>>()...}, added);
            EXPECT_EQ(crowd->get_components<talker>().size(), 0u);
        }
    };
    many(std::make_integer_sequence<int, 40>{});
    auto* bare = w.create_object("bare");
    bare->add_component<recorder>("b");
    // Other objects had talkers, but answers belong to the component's class, and a recorder is
    // none.
    EXPECT_EQ(bare->get_component<talker>(), nullptr);
    EXPECT_EQ(engine::component_cast<talker>(nullptr), nullptr);
}
