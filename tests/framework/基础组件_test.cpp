// The component base: the cache walk, widget keys, button binding by name, flags, timers and the
// object and anchor operations.
#include <string>
#include <vector>

#include "framework/基础组件.h"
#include "framework/行为管理.h"
#include "platform/log.h"
#include "support/world_fixture.h"

namespace {

using engine::log_level;

// Lifts protected members of the base into public view so the tests can call and inspect them.
// Clicks are recorded with a prefix that tells which route they took: "handler:" for a named
// handler, "event:" for the general one.
struct 面板 : 基础组件 {
    static constexpr std::string_view type_name = "面板";
    std::vector<std::string> 点击;
    void 关闭按钮() { 点击.push_back("handler:关闭按钮"); }
    void 按钮点击事件(const std::string& 名称) override { 点击.push_back("event:" + 名称); }
    using 基础组件::UI组件缓存;
    using 基础组件::对象缓存;
    using 基础组件::获取兄弟对象;
    using 基础组件::获取对象;
    using 基础组件::获取所有兄弟对象;
    using 基础组件::获取所有父对象;
    using 基础组件::获取按钮;
    using 基础组件::获取文本;
    using 基础组件::获取图片;
    using 基础组件::组件;
    using 基础组件::设置UI锚点;
    using 基础组件::延迟销毁对象;
    using 基础组件::销毁对象;

protected:
    按钮处理 按钮处理器(const std::string& 名称) override {
        // Looks the button name up in a table of member functions. Names not listed here, such as
        // 面板 itself, end up in 按钮点击事件.
        return 处理表<面板>(this, 名称, {{"关闭按钮", &面板::关闭按钮}});
    }
};

// Stands for a component nested inside a panel. It does not override the click event, so its own
// binding to a button leaves nothing in the panel's 点击.
struct 嵌套 : 基础组件 {
    static constexpr std::string_view type_name = "嵌套";
    using 基础组件::对象缓存;
};

// Puts a canvas at the top of the world so that components built below it count as UI. The
// singleton is not reset here; tests that use the scheduler do it themselves.
class 组件基类 : public world_test {
protected:
    engine::scene_object* 画布 = nullptr;
    void SetUp() override {
        world_test::SetUp();
        // The last argument gives the object a rect. The anchor test passes false to get a plain
        // object.
        画布 = w.create_object("Canvas", nullptr, true);
        画布->add_component<engine::canvas>();
    }
    engine::scene_object* 建(const std::string& 名, engine::scene_object* 父) {
        return w.create_object(名, 父, true);
    }
    // Attaches a component and leaves waking to the test's own w.wake call, so a test can finish
    // the tree before the component walks it.
    template <class T>
    T* 挂(engine::scene_object* o) {
        o->attach_quietly(std::make_unique<T>());
        return o->get_component<T>();
    }
};

// Returns the keys in the table's own iteration order, which is what the walk test compares.
std::vector<std::string> 键(const auto& 表) {
    std::vector<std::string> out;
    for (auto& [k, v] : 表) out.push_back(k);
    return out;
}

}  // namespace

TEST_F(组件基类, CacheWalkIsPreOrderAndLaterSameNameWinsInFirstPlace) {
    auto* 根 = 建("面板", 画布);
    auto* a = 建("A", 根);
    建("N", a);
    auto* b = 建("B", 根);
    auto* 后 = 建("N", b);
    auto* p = 挂<面板>(根);
    w.wake(*根);
    // The walk meets 面板, A, N below A, B, N below B. The second N replaces the stored object but
    // keeps the third place, so N is listed before B.
    EXPECT_EQ(键(p->对象缓存), (std::vector<std::string>{"面板", "A", "N", "B"}));
    EXPECT_EQ(p->获取对象("N"), 后);
}

TEST_F(组件基类, NestedComponentKeepsItsDescendantsAndItsButtonIsBoundInBoth) {
    auto* 根 = 建("面板", 画布);
    auto* 子 = 建("子面板", 根);
    子->add_component<engine::button>();
    建("深处", 子);
    挂<嵌套>(子);
    auto* p = 挂<面板>(根);
    w.wake(*根);
    EXPECT_TRUE(p->对象缓存.contains("子面板"));
    // The outer walk takes the nested component's object but does not go below it; what lies
    // deeper is cached by 嵌套 alone.
    EXPECT_FALSE(p->对象缓存.contains("深处"));
    EXPECT_TRUE(子->get_component<嵌套>()->对象缓存.contains("深处"));
    // One listener comes from 嵌套, for which this is the root object, and one from 面板, for which it
    // is a child.
    EXPECT_EQ(子->get_component<engine::button>()->on_click.size(), 2u);
    子->get_component<engine::button>()->click();
    EXPECT_EQ(p->点击, (std::vector<std::string>{"event:子面板"}));
}

TEST_F(组件基类, RootButtonAndNamedHandlerBinding) {
    auto* 根 = 建("面板", 画布);
    auto* 根按钮 = 根->add_component<engine::button>();
    auto* 关闭 = 建("关闭按钮", 根);
    auto* 关闭按钮 = 关闭->add_component<engine::button>();
    auto* p = 挂<面板>(根);
    w.wake(*根);
    根按钮->click();
    关闭按钮->click();
    // The named handler replaces the general event: the close button yields one entry, not two.
    EXPECT_EQ(p->点击, (std::vector<std::string>{"event:面板", "handler:关闭按钮"}));
    关闭按钮->interactable = false;
    关闭按钮->click();
    EXPECT_EQ(p->点击.size(), 2u);
}

TEST_F(组件基类, ShadowedObjectsWidgetsAreNeitherCachedNorBound) {
    auto* 根 = 建("面板", 画布);
    auto* 先 = 建("N", 根);
    auto* 先按钮 = 先->add_component<engine::button>();
    建("N", 根);
    挂<面板>(根);
    w.wake(*根);
    // The later N has taken the name in the cache, so the button on the earlier one gets no
    // listener.
    EXPECT_EQ(先按钮->on_click.size(), 0u);
}

TEST_F(组件基类, WidgetKeysAndMissingKindWarning) {
    auto* 根 = 建("面板", 画布);
    auto* a = 建("A", 根);
    a->add_component<engine::text_label>()->text = "你好";
    建("B", 根);
    auto* p = 挂<面板>(根);
    w.wake(*根);
    // A widget key is the object name, an underscore and the widget kind.
    EXPECT_TRUE(p->UI组件缓存.contains("A_Text"));
    EXPECT_EQ(p->获取文本("A")->text, "你好");
    engine::log_capture capture;
    // Two failures are told apart by their warnings: B exists but has no label, whereas the second
    // name is not known at all.
    EXPECT_EQ(p->获取文本("B"), nullptr);
    EXPECT_TRUE(capture.contains(log_level::warning, "对象 B 上未找到 Text 组件"));
    EXPECT_EQ(p->获取文本("无"), nullptr);
    EXPECT_TRUE(capture.contains(log_level::warning, "未找到名为 无 的对象"));
}

TEST_F(组件基类, NonUiComponentGetsNoWidgetsSilently) {
    // Created outside the canvas and without a rect, so the component is not UI. The lookup then
    // returns null before any warning, even though A does carry a label.
    auto* 根 = w.create_object("世界物体");
    建("A", 根)->add_component<engine::text_label>();
    auto* p = 挂<面板>(根);
    w.wake(*根);
    engine::log_capture capture;
    EXPECT_FALSE(p->是UI组件());
    EXPECT_EQ(p->获取文本("A"), nullptr);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(组件基类, FlagsAndTimersStartAtDefaults) {
    auto* p = 挂<面板>(建("面板", 画布));
    w.wake(p->object());
    EXPECT_FALSE(p->状态("从未"));
    // A timer that was never set starts from zero, so two additions of 0.5 read 1.0. In the same
    // way an unknown flag reads false.
    p->计时增加("t", 0.5f);
    p->计时增加("t", 0.5f);
    EXPECT_FLOAT_EQ(p->计时("t"), 1.0f);
    p->修改状态("开", true);
    EXPECT_TRUE(p->状态("开"));
}

TEST_F(组件基类, DestroyingByEmptyNameTakesOwnObjectAndKeepsCache) {
    auto* 根 = 建("面板", 画布);
    建("A", 根);
    auto* p = 挂<面板>(根);
    w.wake(*根);
    engine::ref<engine::scene_object> 根引用(根);
    p->销毁对象("");
    // An empty name means the component's own object. Both entries, 面板 and A, remain until the
    // object itself goes during the step.
    EXPECT_EQ(p->对象缓存.size(), 2u);
    step();
    EXPECT_FALSE(根引用);
}

TEST_F(组件基类, DestroyingByNameForgetsTheName) {
    auto* 根 = 建("面板", 画布);
    建("A", 根);
    auto* p = 挂<面板>(根);
    w.wake(*根);
    p->销毁对象("A");
    // The name is forgotten immediately, without waiting for the frame in which the object is
    // destroyed.
    EXPECT_FALSE(p->对象缓存.contains("A"));
}

TEST_F(组件基类, DestroyingLaterForgetsTheNameAfterTheDelayButANegativeDelayKeepsIt) {
    行为管理::重新开始();
    auto* 根 = 建("面板", 画布);
    const engine::ref<engine::scene_object> A(建("A", 根)), B(建("B", 根));
    auto* p = 挂<面板>(根);
    w.wake(*根);
    engine::log_capture 日志;
    p->延迟销毁对象("A", 0.5f);
    // The negative delay is reported but the object is destroyed anyway. Only the later removal of
    // the name is missing, so "B" stays in the cache with nothing behind it.
    p->延迟销毁对象("B", -1);
    EXPECT_TRUE(日志.contains(engine::log_level::error, "延时时间不能为负数"));
    step();
    EXPECT_TRUE(A);
    EXPECT_FALSE(B) << "a negative delay destroys at the end of the frame";
    EXPECT_TRUE(p->对象缓存.contains("B"));
    EXPECT_EQ(p->获取对象("B"), nullptr) << "the name stays and reads as none";
    run_seconds(1);
    EXPECT_FALSE(A);
    EXPECT_FALSE(p->对象缓存.contains("A"));
    EXPECT_TRUE(p->对象缓存.contains("B"));
    // Resets the scheduler here because the fixture does not, so nothing carries over into the
    // next test.
    行为管理::重新开始();
}

// Once the application is quitting there is no scheduler: the object still goes, the name with it
// later is simply not arranged.
TEST_F(组件基类, DestroyingLaterWhileQuittingStillDestroys) {
    行为管理::重新开始();
    auto* 根 = 建("面板", 画布);
    const engine::ref<engine::scene_object> A(建("A", 根));
    auto* p = 挂<面板>(根);
    w.wake(*根);
    // Tells only the singleton that the application is quitting. The world keeps stepping, so the
    // delayed destruction can still take place.
    行为管理::单例()->onQuitting();
    p->延迟销毁对象("A", 0.5f);
    run_seconds(1);
    EXPECT_FALSE(A);
    行为管理::重新开始();
}

TEST_F(组件基类, SiblingQueries) {
    auto* 根 = 建("面板", 画布);
    auto* a = 建("A", 根);
    auto* b = 建("B", 根);
    auto* c = 建("C", 根);
    auto* p = 挂<面板>(根);
    w.wake(*根);
    // Returns the first sibling in child order that is not the named object: A for B, but B for A.
    EXPECT_EQ(p->获取兄弟对象("B"), a);
    EXPECT_EQ(p->获取兄弟对象("A"), b);
    // Child order is kept and the object itself is left out unless the second argument is true.
    EXPECT_EQ(p->获取所有兄弟对象("B"), (std::vector<engine::scene_object*>{a, c}));
    EXPECT_EQ(p->获取所有兄弟对象("B", true), (std::vector<engine::scene_object*>{a, b, c}));
    // Ancestors run from the nearest to the topmost and do not include the object itself.
    EXPECT_EQ(p->获取所有父对象(a), (std::vector<engine::scene_object*>{根, 画布}));
    EXPECT_TRUE(p->获取所有父对象(nullptr).empty());
}

TEST_F(组件基类, AnchorPresetKeepsNumbersWhenAsked) {
    auto* 根 = 建("面板", 画布);
    auto* a = 建("A", 根);
    a->rect()->anchor_min = a->rect()->anchor_max = {0, 0};
    a->rect()->anchored_position = {30, 40};
    a->rect()->size_delta = {200, 50};
    auto* p = 挂<面板>(根);
    w.wake(*根);
    p->设置UI锚点("A", UI锚点::中心, true);
    EXPECT_EQ(a->rect()->anchor_min, (engine::vec2{0.5f, 0.5f}));
    EXPECT_EQ(a->rect()->pivot, (engine::vec2{0.5f, 0.5f}));
    // Anchors and pivot have moved to the centre while position and size keep their numbers, so
    // (30, 40) is now measured from a different point.
    EXPECT_EQ(a->rect()->anchored_position, (engine::vec2{30, 40}));
    EXPECT_EQ(a->rect()->size_delta, (engine::vec2{200, 50}));
    p->设置UI锚点("A", UI锚点::拉伸, false);
    EXPECT_EQ(a->rect()->anchor_max, (engine::vec2{1, 1}));
}

TEST_F(组件基类, AnchorOnPlainObjectWarns) {
    auto* 根 = 建("面板", 画布);
    // Lies below a canvas but has no rect, which is what makes the anchor call refuse it.
    w.create_object("平面", 根, false);
    auto* p = 挂<面板>(根);
    w.wake(*根);
    engine::log_capture capture;
    p->设置UI锚点("平面", UI锚点::中心, true);
    EXPECT_TRUE(capture.contains(log_level::warning, "对象 平面 不是UI对象，无法设置锚点"));
}
