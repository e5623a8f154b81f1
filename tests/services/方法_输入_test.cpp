// 方法's pointer queries from the pointer events the window delivers, frame by frame: position,
// buttons pressed, held and released, the wheel and its callbacks, movement and drags; and the hit
// tests against what the screen shows, with layer masks, touches and the 3D forms that hit nothing.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/widgets.h"
#include "services/方法.h"
#include "support/world_fixture.h"

namespace {

using engine::pointer_button;
using engine::pointer_event;
using engine::pointer_event_kind;
using engine::vec2;

// World coordinates follow from the screen point: (540, 960) becomes (0, 0) and (740, 1160)
// becomes (100, 100). 屏 below inverts this formula, so the two must change together.
pointer_event 事件(pointer_event_kind 种类, vec2 屏幕, pointer_button 键 = pointer_button::left, vec2 滚动 = {}) {
    pointer_event e;
    e.kind = 种类;
    e.button = 键;
    e.screen = 屏幕;
    e.world = 屏幕 * 0.5f - vec2{270, 480};  // a canvas of half size centred on the origin
    e.scroll = 滚动;
    return e;
}
pointer_event 移(vec2 p) { return 事件(pointer_event_kind::moved, p); }
pointer_event 按(vec2 p, pointer_button 键) { return 事件(pointer_event_kind::pressed, p, 键); }
pointer_event 放(vec2 p, pointer_button 键) { return 事件(pointer_event_kind::released, p, 键); }
pointer_event 滚(vec2 p, float 格) { return 事件(pointer_event_kind::scrolled, p, pointer_button::left, {0, 格}); }

class 输入查询 : public world_test {
protected:
    // Input is reached through engine::input() and outlives a single test, so held buttons and the
    // last position are wiped before the test as well as after it.
    void SetUp() override {
        world_test::SetUp();
        engine::input() = {};
    }
    void TearDown() override {
        engine::input() = {};
        // The installed hit test may hold pointers to objects in the test's world, so it is
        // dropped before the base class tears that world down.
        engine::set_hit_test({});
        world_test::TearDown();
    }
    // One frame as the window makes it: what lasted the last frame goes, then this frame's events.
    static void 帧(std::vector<pointer_event> 事件表) {
        engine::input().begin_frame();
        // The list is replaced, not appended to, so no event is counted in two frames. Only
        // begin_frame touches the rest of the state, which lets the position and the held buttons
        // carry over between calls.
        engine::input().pointer_events = std::move(事件表);
    }
};

constexpr auto 左 = pointer_button::left;
constexpr auto 右 = pointer_button::right;
constexpr auto 中 = pointer_button::middle;

// The rows are consecutive frames of one session, not independent cases: the right button pressed
// in the fourth row is still held until the last. Inserting or reordering a row changes what the
// later ones must expect.
TEST_F(输入查询, EachFrameAnswersFromItsEventsAndWhatTheEarlierFramesLeft) {
    using 三键 = std::array<bool, 3>;
    struct 例 {
        const char* 名;
        std::vector<pointer_event> 事件表;
        vec2 位置;
        // The array index is the button number the queries take: 0 left, 1 right, 2 middle. An
        // empty initialiser means false for all three.
        三键 按下, 按住, 抬起;
        float 滚轮;
        vec2 移动;
    };
    const vec2 甲{100, 200}, 乙{130, 160};
    // Movement is the change of screen position since the previous frame times 0.05. The first row
    // starts from the reset position (0, 0), so (100, 200) gives (5, 10); going on to (130, 160)
    // gives (30, -40) and thus (1.5, -2). The last row shows that a release moves the pointer too,
    // without a separate move event.
    const std::vector<例> 表 = {
        {"motion only", {移({40, 80}), 移(甲)}, 甲, {}, {}, {}, 0, {5, 10}},
        {"the left button goes down", {按(甲, 左)}, 甲, {true, false, false}, {true, false, false}, {}, 0, {}},
        {"a frame without events keeps place and hold", {}, 甲, {}, {true, false, false}, {}, 0, {}},
        {"a move and the right button", {移(乙), 按(乙, 右)}, 乙, {false, true, false}, {true, true, false}, {}, 0,
         {1.5f, -2}},
        {"the left button goes up, the wheel turns up", {放(乙, 左), 滚(乙, 1), 滚(乙, 1)}, 乙, {}, {false, true, false},
         {true, false, false}, 2, {}},
        {"a middle click within one frame, the wheel down", {按(乙, 中), 放(乙, 中), 滚(乙, -0.5f)}, 乙,
         {false, false, true}, {false, true, false}, {false, false, true}, -0.5f, {}},
        {"the right button goes up", {放(甲, 右)}, 甲, {}, {}, {false, true, false}, 0, {-1.5f, 2}},
    };
    for (const 例& 这 : 表) {
        帧(这.事件表);
        SCOPED_TRACE(这.名);
        EXPECT_EQ(方法::获取鼠标位置(), 这.位置);
        for (int 键 = 0; 键 < 3; ++键) {
            EXPECT_EQ(方法::检测点击输入(键), 这.按下[键]) << "button " << 键;
            EXPECT_EQ(方法::获取鼠标按下(键), 这.按住[键]) << "button " << 键;
            EXPECT_EQ(方法::获取鼠标抬起(键), 这.抬起[键]) << "button " << 键;
        }
        EXPECT_FLOAT_EQ(方法::鼠标滚轮(), 这.滚轮);
        EXPECT_FLOAT_EQ(方法::获取鼠标移动距离().x, 这.移动.x);
        EXPECT_FLOAT_EQ(方法::获取鼠标移动距离().y, 这.移动.y);
    }
}

TEST_F(输入查询, ButtonIndicesBeyondTheMouseButtonsAreNeverPressed) {
    // All three buttons go down, so an index that was clamped or wrapped into 0 to 2 would answer
    // true and fail the test.
    帧({按({10, 10}, 左), 按({10, 10}, 右), 按({10, 10}, 中)});
    for (int 键 : {-1, 3, 7}) {
        EXPECT_FALSE(方法::检测点击输入(键)) << 键;
        EXPECT_FALSE(方法::获取鼠标按下(键)) << 键;
    }
    // The left button really is released here, so index 3 wrapping round to 0 would be noticed.
    帧({放({10, 10}, 左)});
    EXPECT_FALSE(方法::获取鼠标抬起(3));
}

TEST_F(输入查询, TheWheelCallbacksRunOnlyForTheirDirection) {
    struct 例 {
        std::vector<pointer_event> 事件表;
        int 向上, 向下, 滚动;
    };
    // A callback runs once per frame whatever the amount: a turn of -2 calls the downward one
    // once, not twice.
    const std::vector<例> 表 = {
        {{滚({}, 1)}, 1, 0, 1},
        {{滚({}, -2)}, 0, 1, 1},
        {{滚({}, 1), 滚({}, -1)}, 0, 0, 0},  // what the frame adds up to counts
        {{移({5, 5})}, 0, 0, 0},
    };
    for (const 例& 这 : 表) {
        帧(这.事件表);
        int 向上 = 0, 向下 = 0, 滚动 = 0;
        方法::鼠标滚轮向上滚动([&] { ++向上; });
        方法::鼠标滚轮向下滚动([&] { ++向下; });
        方法::鼠标滚轮滚动([&] { ++滚动; });
        // An empty callback has to be accepted even in frames where the wheel did turn.
        方法::鼠标滚轮滚动(nullptr);
        EXPECT_EQ(向上, 这.向上);
        EXPECT_EQ(向下, 这.向下);
        EXPECT_EQ(滚动, 这.滚动);
    }
}

TEST_F(输入查询, MovementDirectionAndDragsComeFromThePointerPosition) {
    帧({移({100, 200})});
    // Only the end of the frame counts. From (100, 200) to (130, 160) the step is (30, -40) with
    // length 50, hence (0.6, -0.8); measuring from the intermediate (110, 190) would give another
    // direction.
    帧({移({110, 190}), 移({130, 160})});
    EXPECT_FLOAT_EQ(方法::获取鼠标移动方向().x, 0.6f);
    EXPECT_FLOAT_EQ(方法::获取鼠标移动方向().y, -0.8f);
    // Drags are measured from the start point the caller passes to the current position, in plain
    // screen units: 50 here, without the 0.05 factor of the movement query.
    EXPECT_FLOAT_EQ(方法::获取鼠标拖拽距离({100, 200}), 50);
    EXPECT_FLOAT_EQ(方法::获取鼠标拖拽方向({100, 200}).x, 0.6f);
    EXPECT_FLOAT_EQ(方法::获取鼠标拖拽方向({100, 200}).y, -0.8f);
    帧({});
    EXPECT_EQ(方法::获取鼠标移动方向(), (vec2{0, 0})) << "no movement has no direction";
    EXPECT_FLOAT_EQ(方法::获取鼠标拖拽距离({130, 160}), 0);
}

TEST_F(输入查询, WorldPositionsFollowTheLastEventAndTheViewLooksIntoTheScene) {
    // The first event alone would give world (0, 0), so the expected (100, 100) proves that the
    // last one wins.
    帧({移({540, 960}), 移({740, 1160})});
    EXPECT_EQ(方法::获取鼠标世界位置2D(), (vec2{100, 100}));
    帧({});
    EXPECT_EQ(方法::获取鼠标世界位置2D(), (vec2{100, 100}));
    // A null first argument is accepted, and the requested depth of 30 comes back as z.
    EXPECT_EQ(方法::获取鼠标世界位置(nullptr, 30), (engine::vec3{100, 100, 30}));
}

// A background and a panel in front of part of it, shown as the window would hit them.
class 输入命中 : public 输入查询 {
protected:
    engine::scene_object* 背景 = nullptr;
    engine::scene_object* 面板 = nullptr;

    void SetUp() override {
        输入查询::SetUp();
        背景 = 加("背景", {0, 0}, {1080, 1920});
        面板 = 加("面板", {200, 0}, {200, 200});
        // The callback captures the fixture and reads both pointers on each call, so it must not
        // outlive the test; the inherited TearDown removes it.
        engine::set_hit_test([this](vec2 点) { return engine::front_most_at(点, {背景, 面板}); });
    }
    engine::scene_object* 加(const char* 名, vec2 于, vec2 大小) {
        engine::scene_object* o = w.create_object(名, nullptr, true);
        o->rect()->anchored_position = 于;
        o->rect()->size_delta = 大小;
        o->add_component<engine::image>();
        return o;
    }
    // The screen point over a world point of the half-size canvas.
    static vec2 屏(vec2 世界) { return (世界 + vec2{270, 480}) * 2; }
};

TEST_F(输入命中, TheHoveredObjectIsTheFrontMostUnderThePointerOnTheDefaultLayer) {
    struct 例 {
        vec2 世界;
        int 图层掩码;
        const char* 期望;
    };
    // The mask is a set of bits, one per layer. Both objects lie on layer 0, so 1 and -1 include
    // them, while 2 selects only layer 1 and 0 selects none.
    const std::vector<例> 表 = {
        {{200, 0}, -1, "面板"},
        {{200, 0}, 1, "面板"},
        {{0, 0}, 1, "背景"},
        {{200, 0}, 2, nullptr},  // only layer 1: nothing lies there
        {{0, 0}, 0, nullptr},
    };
    for (const 例& 这 : 表) {
        帧({移(屏(这.世界))});
        engine::scene_object* 对象 = 方法::获取鼠标悬停对象2D(这.图层掩码);
        if (这.期望) {
            ASSERT_NE(对象, nullptr);
            EXPECT_EQ(对象->name(), 这.期望);
        } else {
            EXPECT_EQ(对象, nullptr);
        }
        EXPECT_EQ(方法::获取鼠标悬停对象(100, 这.图层掩码), nullptr) << "no 3D bodies";
    }
    面板->set_active(false);
    帧({});
    ASSERT_NE(方法::获取鼠标悬停对象2D(-1), nullptr);
    EXPECT_EQ(方法::获取鼠标悬停对象2D(-1)->name(), "背景") << "the hit follows what is shown now";
}

TEST_F(输入命中, TheClickedObjectIsAnsweredOnlyInThePressFrameOfThatButton) {
    const vec2 点 = 屏({200, 0});
    帧({移(点)});
    EXPECT_EQ(方法::获取鼠标点击对象2D(0, -1), nullptr);
    帧({按(点, 右)});
    EXPECT_EQ(方法::获取鼠标点击对象2D(0, -1), nullptr);
    // The same frame answers null for button 0 and the panel for button 1, so the press must
    // belong to the button asked about.
    EXPECT_EQ(方法::获取鼠标点击对象2D(1, -1), 面板);
    EXPECT_EQ(方法::获取鼠标点击对象2D(1, 4), nullptr);
    EXPECT_EQ(方法::获取鼠标点击对象(1, 100, -1), nullptr) << "no 3D bodies";
    帧({});
    EXPECT_EQ(方法::获取鼠标点击对象2D(1, -1), nullptr) << "held is not a new press";
}

TEST_F(输入命中, OnlyATouchThatJustBeganOverSomethingShownIsOnTheUi) {
    struct 例 {
        const char* 名;
        std::vector<engine::touch> 触摸;
        vec2 世界;
        bool 期望;
    };
    const std::vector<例> 表 = {
        {"no touch", {}, {200, 0}, false},
        {"a touch begins over the panel", {{engine::touch_phase::began, {}}}, {200, 0}, true},
        {"a touch moves over the panel", {{engine::touch_phase::moved, {3, 0}}}, {200, 0}, false},
        {"a touch begins where nothing is", {{engine::touch_phase::began, {}}}, {900, 900}, false},
    };
    for (const 例& 这 : 表) {
        帧({移(屏(这.世界))});
        // The touch rows carry no position; the place tested comes from the pointer event. Touches
        // are set after 帧 so that its begin_frame cannot affect them.
        engine::input().touches = 这.触摸;
        EXPECT_EQ(方法::点击在UI上(), 这.期望) << 这.名;
    }
}

// This uses the base fixture, which installs no hit test. A large image, a press and a new touch
// are all present, so only the absent hit test can explain the empty answers.
TEST_F(输入查询, WithoutAScreenNothingIsHit) {
    engine::scene_object* o = w.create_object("图", nullptr, true);
    o->rect()->size_delta = {4000, 4000};
    o->add_component<engine::image>();
    帧({按({540, 960}, 左)});
    engine::input().touches = {{engine::touch_phase::began, {}}};
    EXPECT_EQ(方法::获取鼠标悬停对象2D(-1), nullptr);
    EXPECT_EQ(方法::获取鼠标点击对象2D(0, -1), nullptr);
    EXPECT_FALSE(方法::点击在UI上());
}

}  // namespace
