// The pointer component: switches filter every notification, clicks and double clicks per button,
// long presses that swallow their click, hover with its duration, swipes with a direction; and the
// same gestures from pointer events routed to the element as the window delivers them.
#include <cmath>
#include <string>
#include <vector>

#include "framework/UI组件.h"
#include "platform/widgets.h"
#include "support/world_fixture.h"

namespace {

using 接口 = UI组件::UI接口类型;
using 方向 = UI组件::滑动方向;
using engine::pointer_button;

// Turns a direction into text so that it can be compared as part of a recorded hook name.
std::string 方向名(方向 d) {
    switch (d) {
        case 方向::向上: return "向上";
        case 方向::向下: return "向下";
        case 方向::向左: return "向左";
        case 方向::向右: return "向右";
    }
    return "?";
}

// Writes down every hook it receives.
struct 记录组件 : UI组件 {
    // Hook names in the order of their calls. The tests compare the whole list, so an extra,
    // missing or misplaced call fails them.
    std::vector<std::string> 记录;
    // Hover durations arrive on each frame, so they are kept apart and do not flood the list of
    // names.
    std::vector<float> 悬停时长;
    std::vector<engine::vec2> 位移;

    using UI组件::正在按下字典;
    using UI组件::获取滑动方向;

    void 当鼠标进入(const 事件数据*) override { 记录.push_back("进入"); }
    void 当鼠标离开(const 事件数据*) override { 记录.push_back("离开"); }
    void 当鼠标按下(const 事件数据*) override { 记录.push_back("按下"); }
    void 当鼠标抬起(const 事件数据*) override { 记录.push_back("抬起"); }
    void 当鼠标点击(const 事件数据*) override { 记录.push_back("点击"); }
    void 当鼠标单击(const 事件数据*) override { 记录.push_back("单击"); }
    void 当鼠标双击(const 事件数据*) override { 记录.push_back("双击"); }
    // Notes whether event data came along. The tests expect the plain name, because a long press
    // is fired by passing time and not by a pointer event.
    void 当鼠标长按(const 事件数据* e) override { 记录.push_back(e ? "长按+数据" : "长按"); }
    void 当鼠标悬停开始(const 事件数据*) override { 记录.push_back("悬停开始"); }
    void 当鼠标悬停中(const 事件数据*, float 持续时间) override { 悬停时长.push_back(持续时间); }
    void 当鼠标悬停结束(const 事件数据*) override { 记录.push_back("悬停结束"); }
    void 当鼠标左键按下(const 事件数据*) override { 记录.push_back("左键按下"); }
    void 当鼠标左键抬起(const 事件数据*) override { 记录.push_back("左键抬起"); }
    void 当鼠标左键单击(const 事件数据*) override { 记录.push_back("左键单击"); }
    void 当鼠标左键双击(const 事件数据*) override { 记录.push_back("左键双击"); }
    void 当鼠标左键长按(const 事件数据*) override { 记录.push_back("左键长按"); }
    void 当鼠标右键单击(const 事件数据*) override { 记录.push_back("右键单击"); }
    void 当鼠标右键双击(const 事件数据*) override { 记录.push_back("右键双击"); }
    void 当鼠标右键长按(const 事件数据*) override { 记录.push_back("右键长按"); }
    void 当鼠标中键单击(const 事件数据*) override { 记录.push_back("中键单击"); }
    void 当开始拖拽(const 事件数据*) override { 记录.push_back("开始拖拽"); }
    void 当拖拽中(const 事件数据*) override { 记录.push_back("拖拽中"); }
    void 当结束拖拽(const 事件数据*) override { 记录.push_back("结束拖拽"); }
    void 当滚轮滚动(const 事件数据*) override { 记录.push_back("滚轮"); }
    void 当滑动开始(const 事件数据*) override { 记录.push_back("滑动开始"); }
    void 当滑动中(const 事件数据*, 方向 d, engine::vec2 v) override {
        记录.push_back("滑动中:" + 方向名(d));
        位移.push_back(v);
    }
    void 当滑动结束(const 事件数据*, 方向 d) override { 记录.push_back("滑动结束:" + 方向名(d)); }
};

engine::pointer_event_data 于(engine::vec2 位置, pointer_button b = pointer_button::left) {
    engine::pointer_event_data e;
    e.button = b;
    e.position = 位置;
    return e;
}

// Drives the component's notification methods directly, so a test decides exactly which
// notifications arrive and in which order.
class UI组件测试 : public world_test {
protected:
    记录组件* 组 = nullptr;
    using 记录表 = std::vector<std::string>;

    void SetUp() override {
        world_test::SetUp();
        engine::scene_object* 对象 = w.create_object("按钮区", nullptr, true);
        对象->rect()->size_delta = {200, 200};
        对象->add_component<engine::image>();
        组 = 对象->add_component<记录组件>();
        run_seconds(2);  // well past the start, so a first click is no double click
    }
    // Sends the click notification alone, without a press or release before it.
    void 点击(pointer_button b = pointer_button::left) { 组->鼠标点击(于({}, b)); }
};

TEST_F(UI组件测试, ANewInstanceWithNoSwitchOnCallsNoHookAndKeepsNoState) {
    const auto e = 于({100, 0});
    组->鼠标进入(e);
    组->鼠标按下(e);
    组->拖拽中(e);
    组->开始拖拽(e);
    组->结束拖拽(e);
    组->鼠标抬起(e);
    组->鼠标点击(e);
    组->滚轮滚动(e);
    组->鼠标离开(e);
    // Long enough for both the hover delay and the long press time to run out, had the entry or
    // the press been taken in.
    run_seconds(1.5f);
    EXPECT_TRUE(组->记录.empty());
    EXPECT_TRUE(组->悬停时长.empty());
    // With its switch off, a press does not even mark the button as held.
    EXPECT_FALSE(组->正在按下字典[pointer_button::left]);
}

TEST_F(UI组件测试, ClicksOfOneButtonWithinTheWindowMakeADoubleClickAfterTheFirstSingleOne) {
    struct 例 {
        const char* 名;
        pointer_button 键;
        float 间隔;
        记录表 期望;
    };
    // Two clicks pair up when they are less than 0.3 s apart. The second click of a pair reports
    // only the double click, without 单击 or 点击.
    const std::vector<例> 表 = {
        {"0.2 s apart", pointer_button::left, 0.2f, {"左键单击", "单击", "点击", "左键双击", "双击"}},
        {"0.3 s apart or more", pointer_button::left, 0.32f, {"左键单击", "单击", "点击", "左键单击", "单击", "点击"}},
        {"right button", pointer_button::right, 0.1f, {"右键单击", "单击", "点击", "右键双击", "双击"}},
    };
    for (const 例& e : 表) {
        SCOPED_TRACE(e.名);
        组->开启接口(接口::鼠标点击);
        组->记录.clear();
        点击(e.键);
        run_seconds(e.间隔);
        点击(e.键);
        EXPECT_EQ(组->记录, e.期望);
        // Lets the window run out, so that the next row's first click does not pair with this
        // row's last one.
        run_seconds(1);
    }
}

TEST_F(UI组件测试, AThirdQuickClickStartsANewCountAndEachButtonCountsOnItsOwn) {
    组->开启接口(接口::鼠标点击);
    点击();
    // The middle click falls between two left ones and must not break their pair. If it did, the
    // second left click would be a single one and the third would make the double click.
    点击(pointer_button::middle);
    点击();
    组->记录.clear();
    点击();
    // A double click uses up the count, so the third left click is a first one again although no
    // time has passed.
    EXPECT_EQ(组->记录, (记录表{"左键单击", "单击", "点击"}));
}

TEST_F(UI组件测试, HoldingTheLeftButtonForTheLongPressTimeFiresOnceAndSwallowsTheClick) {
    组->批量开启接口({接口::鼠标按下, 接口::鼠标抬起, 接口::鼠标点击});
    组->鼠标按下(于({}));
    // Just short of the long press time, so only the press itself has been reported.
    run_seconds(0.75f);
    EXPECT_EQ(组->记录, (记录表{"按下", "左键按下", "滑动开始"}));
    // This brings the hold to 0.85 s and past the threshold. The further second shows that the
    // long press does not repeat while the button stays down.
    run_seconds(0.1f);
    run_seconds(1);
    EXPECT_EQ(组->记录, (记录表{"按下", "左键按下", "滑动开始", "左键长按", "长按"}));
    组->鼠标抬起(于({}));
    点击();
    // The release is still reported, but the click that follows it leaves no entry because the
    // long press has used it up.
    EXPECT_EQ(组->记录, (记录表{"按下", "左键按下", "滑动开始", "左键长按", "长按", "抬起", "左键抬起"}));
}

TEST_F(UI组件测试, ReleasingBeforeTheLongPressTimeFiresNoLongPressAndTheClickCounts) {
    组->批量开启接口({接口::鼠标按下, 接口::鼠标抬起, 接口::鼠标点击});
    组->鼠标按下(于({}, pointer_button::right));
    run_seconds(0.5f);
    组->鼠标抬起(于({}, pointer_button::right));
    点击(pointer_button::right);
    run_seconds(1);
    // No 滑动开始 appears, since only the left button starts a swipe. The early release stops the
    // timer, so the later second brings no long press.
    EXPECT_EQ(组->记录, (记录表{"按下", "抬起", "右键单击", "单击", "点击"}));
}

TEST_F(UI组件测试, WithoutTheReleaseSwitchALetGoButtonStillLongPresses) {
    组->开启接口(接口::鼠标按下);
    组->鼠标按下(于({}));
    组->鼠标抬起(于({}));
    run_seconds(0.9f);
    // The release is filtered out before it can clear the held state, so the timer runs on as if
    // the button were still down.
    EXPECT_EQ(组->记录, (记录表{"按下", "左键按下", "滑动开始", "左键长按", "长按"}));
}

TEST_F(UI组件测试, LeavingBeforeTheHoverTimeReportsNoHover) {
    组->批量开启接口({接口::鼠标进入, 接口::鼠标离开});
    组->鼠标进入(于({}));
    run_seconds(0.4f);
    组->鼠标离开(于({}));
    run_seconds(1);
    EXPECT_EQ(组->记录, (记录表{"进入", "离开"}));
    EXPECT_TRUE(组->悬停时长.empty());
}

TEST_F(UI组件测试, StayingInsideStartsHoverAtHalfASecondAndReportsItsDurationEveryFrame) {
    组->批量开启接口({接口::鼠标进入, 接口::鼠标离开});
    组->鼠标进入(于({}));
    run_seconds(0.45f);
    EXPECT_EQ(组->记录, (记录表{"进入"}));
    run_seconds(0.55f);
    EXPECT_EQ(组->记录, (记录表{"进入", "悬停开始"}));
    ASSERT_GE(组->悬停时长.size(), 25u);
    // The duration counts from the moment of entry, not from the start of the hover, so the first
    // report is already about 0.5.
    EXPECT_NEAR(组->悬停时长.front(), 0.5f, 0.02f);
    EXPECT_NEAR(组->悬停时长.back(), 1.0f, 0.02f);
    // Neighbouring reports differ by one frame's time, which rules out skipped frames and double
    // reports.
    for (std::size_t i = 1; i < 组->悬停时长.size(); ++i) EXPECT_NEAR(组->悬停时长[i] - 组->悬停时长[i - 1], frame, 1e-4f);
    组->鼠标离开(于({}));
    const std::size_t 次数 = 组->悬停时长.size();
    run_seconds(0.5f);
    EXPECT_EQ(组->悬停时长.size(), 次数);
    // Leaving ends the hover first and reports the exit after it.
    EXPECT_EQ(组->记录, (记录表{"进入", "悬停开始", "悬停结束", "离开"}));
}

TEST_F(UI组件测试, ALeftSwipeReportsOnlyPastTheMinimumDistanceWithItsDirectionAndMovement) {
    组->批量开启接口({接口::鼠标按下, 接口::拖拽中, 接口::鼠标抬起});
    组->鼠标按下(于({0, 0}));
    // About 32 units from the press point: the drag is reported, but it is too short for a swipe.
    组->拖拽中(于({30, 10}));
    组->拖拽中(于({60, 10}));
    // Measured from the press point the longer axis now points down, so the direction may change
    // within one gesture. Down is negative y.
    组->拖拽中(于({-10, -60}));
    // The distance at the release decides about the swipe end: 49 is too short, even though the
    // pointer had been further away before.
    组->鼠标抬起(于({49, 0}));
    EXPECT_EQ(组->记录, (记录表{"按下", "左键按下", "滑动开始", "拖拽中", "拖拽中", "滑动中:向右", "拖拽中",
                                "滑动中:向下", "抬起", "左键抬起"}));
    ASSERT_EQ(组->位移.size(), 2u);
    // The movement is the whole way from the press point. Measured from the previous event it
    // would be 30, 0.
    EXPECT_EQ(组->位移[0], (engine::vec2{60, 10}));
    组->记录.clear();
    组->鼠标按下(于({0, 0}));
    // No drag came in between, so the end of a swipe depends only on where the press and the
    // release happened.
    组->鼠标抬起(于({-80, 30}));
    EXPECT_EQ(组->记录, (记录表{"按下", "左键按下", "滑动开始", "抬起", "左键抬起", "滑动结束:向左"}));
}

TEST_F(UI组件测试, TheSwipeDirectionFavoursTheLongerAxisAndDownOnATie) {
    struct 例 {
        engine::vec2 位移;
        方向 期望;
    };
    // Horizontal wins only when it is strictly longer: 11 against 10 goes right, while 10 against
    // 10 goes up or down by the sign of y. No movement at all counts as down.
    for (const 例& e : {例{{10, -10}, 方向::向下}, 例{{0, 0}, 方向::向下}, 例{{10, 10}, 方向::向上},
                        例{{11, -10}, 方向::向右}, 例{{-11, 10}, 方向::向左}, 例{{3, 8}, 方向::向上}}) {
        SCOPED_TRACE(方向名(e.期望));
        // Starting away from the origin shows that the direction comes from the difference of the
        // two points.
        EXPECT_EQ(组->获取滑动方向({5, 5}, engine::vec2{5, 5} + e.位移), e.期望);
    }
}

TEST_F(UI组件测试, AClickDuringADragIsIgnored) {
    组->批量开启接口({接口::开始拖拽, 接口::结束拖拽, 接口::鼠标点击});
    组->开始拖拽(于({}));
    点击();
    组->结束拖拽(于({}));
    点击();
    // The ignored click does not count towards a pair either, or the one right after the drag
    // would have been a double click.
    EXPECT_EQ(组->记录, (记录表{"开始拖拽", "结束拖拽", "左键单击", "单击", "点击"}));
}

// The same gestures from pointer events as the window delivers them, through the router.
class UI组件指针测试 : public UI组件测试 {
protected:
    // Kept for the whole test because hovering and pressing span several events, and the router
    // has to remember them from one to the next.
    engine::pointer_router 路由;

    // Screen and world positions are set equal, so the tests can give positions directly in the
    // element's own surroundings. The element is the only one offered to the router.
    void 发(engine::pointer_event_kind 种类, engine::vec2 位置, pointer_button b = pointer_button::left) {
        engine::pointer_event e;
        e.kind = 种类;
        e.button = b;
        e.screen = 位置;
        e.world = 位置;
        路由.dispatch(e, {&组->object()});
    }
};

TEST_F(UI组件指针测试, APressHeldOnTheElementLongPressesAndADragAcrossItSwipes) {
    组->开启所有接口();
    发(engine::pointer_event_kind::moved, {0, 0});
    发(engine::pointer_event_kind::pressed, {0, 0});
    run_seconds(0.9f);
    发(engine::pointer_event_kind::released, {0, 0});
    // The hover starts at 0.5 s and the long press comes after it, both within the 0.9 s hold. The
    // click that the release would bring is swallowed.
    EXPECT_EQ(组->记录, (记录表{"进入", "按下", "左键按下", "滑动开始", "悬停开始", "左键长按", "长按", "抬起",
                                "左键抬起"}));

    组->记录.clear();
    run_seconds(1);
    // From here the pointer moves 15 units, too few for a swipe, and then to 80 units from the
    // press, which reports one to the right.
    发(engine::pointer_event_kind::pressed, {-60, 0});
    发(engine::pointer_event_kind::moved, {-45, 0});
    发(engine::pointer_event_kind::moved, {20, 5});
    发(engine::pointer_event_kind::released, {40, 5});
    // The release is handled before the end of the drag, so the swipe ends first. A press that
    // became a drag brings no click.
    EXPECT_EQ(组->记录, (记录表{"按下", "左键按下", "滑动开始", "开始拖拽", "拖拽中", "滑动中:向右", "抬起", "左键抬起",
                                "滑动结束:向右", "结束拖拽"}));
}

TEST_F(UI组件指针测试, PointerEventsOutsideTheElementReachNothingAndLeavingEndsTheHover) {
    组->开启所有接口();
    发(engine::pointer_event_kind::moved, {50, 50});
    run_seconds(0.6f);
    // The element is 200 wide, so 500 lies well outside. The move there ends the hover, and the
    // press and release that follow find no target.
    发(engine::pointer_event_kind::moved, {500, 50});
    发(engine::pointer_event_kind::pressed, {500, 50});
    发(engine::pointer_event_kind::released, {500, 50});
    EXPECT_EQ(组->记录, (记录表{"进入", "悬停开始", "悬停结束", "离开"}));
}

TEST_F(UI组件指针测试, AQuickTapIsAClickAndTheWheelScrolls) {
    组->开启所有接口();
    发(engine::pointer_event_kind::pressed, {0, 0});
    // 5 units of movement are still a tap, so no drag starts and the click goes through.
    发(engine::pointer_event_kind::released, {5, 0});
    engine::pointer_event 滚;
    滚.kind = engine::pointer_event_kind::scrolled;
    滚.scroll = {0, 1};
    路由.dispatch(滚, {&组->object()});
    // 进入 comes first although no move was sent: a press on an element the pointer had not entered
    // yet reports the entry before it.
    EXPECT_EQ(组->记录, (记录表{"进入", "按下", "左键按下", "滑动开始", "抬起", "左键抬起", "左键单击", "单击", "点击",
                                "滚轮"}));
}

}  // namespace
