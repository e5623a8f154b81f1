// Object templates: checking, building with widgets and registered classes, and refusing bad trees.
#include "platform/component_registry.h"
#include "platform/object_template.h"
#include "platform/widgets.h"
#include "support/world_fixture.h"

namespace {

// Records that onCreated ran and whether the object already had children then, which lets the
// tests check the order of building and waking.
struct 标记 : engine::component {
    static constexpr std::string_view type_name = "标记";
    bool 已创建 = false;
    bool 创建时有子对象 = false;
    void onCreated() override {
        已创建 = true;
        创建时有子对象 = object().child_count() > 0;
    }
};

using templates = world_test;

// Has the marker component twice, on the active root with its children and on an inactive child,
// so that both waking times can be seen.
constexpr const char* 面板 = R"({
  "name": "面板", "rect": {"pos": [10, 20], "size": [300, 200]},
  "components": [{"type": "Image", "color": "FF000080"}, {"type": "标记"}],
  "children": [
    {"name": "标题", "rect": {}, "components": [{"type": "Text", "text": "你好", "font_size": 52, "align": "upper_left"}]},
    {"name": "隐藏", "active": false, "components": [{"type": "标记"}]}
  ]})";

}  // namespace

TEST_F(templates, BuildsTreeWithWidgetsAndWakesAfterwards) {
    // Must come before instantiate(), which finds the component by its type name and fails on an
    // unknown one.
    engine::register_component_class<标记>();
    std::string error;
    auto t = engine::parse_template(面板, "预制体/面板", error);
    ASSERT_TRUE(t) << error;
    auto* parent = w.create_object("Canvas", nullptr, true);
    auto* o = engine::instantiate(*t, parent, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->parent(), parent);
    EXPECT_EQ(o->rect()->anchored_position, (engine::vec2{10, 20}));
    // The last two hex digits of the color are its alpha: 80 is 128 of 255.
    EXPECT_FLOAT_EQ(o->get_component<engine::image>()->tint.a, 128.0f / 255.0f);
    auto* 标题 = o->find_descendant("标题");
    ASSERT_TRUE(标题);
    EXPECT_EQ(标题->get_component<engine::text_label>()->text, "你好");
    EXPECT_EQ(标题->get_component<engine::text_label>()->alignment, engine::text_alignment::upper_left);
    EXPECT_TRUE(o->get_component<标记>()->已创建);
    // True only if the children were attached before onCreated ran.
    EXPECT_TRUE(o->get_component<标记>()->创建时有子对象);
    auto* 隐藏 = o->find_descendant("隐藏");
    // An inactive object is not woken by instantiate(); activating it runs onCreated at once,
    // without a step.
    EXPECT_FALSE(隐藏->get_component<标记>()->已创建);
    隐藏->set_active(true);
    EXPECT_TRUE(隐藏->get_component<标记>()->已创建);
    // Only the Canvas is a root, since the panel hangs below it.
    EXPECT_EQ(w.roots().size(), 1u);
}

TEST_F(templates, BadTreesAreRefusedWithTheirPlace) {
    struct 例 {
        const char* text;
        const char* expected;
    };
    // Each expected text is only a part of the message. The fourth also checks the place, made of
    // the template's name and the object names down to the bad one.
    const 例 cases[] = {
        {"{", "not valid JSON"},
        {R"({"children": []})", "needs a text \"name\""},
        {R"({"name": "a", "rect": {"pos": [1]}})", "rect.pos must be two numbers"},
        {R"({"name": "a", "children": [{"name": "b", "components": [{}]}]})", "t/a/b: every component needs"},
        {R"({"name": "a", "scale": "big"})", "scale must be three numbers"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::parse_template(c.text, "t", error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

// Both texts parse: component types and their properties are checked only when the template is
// instantiated.
TEST_F(templates, UnknownComponentOrBadPropertyLeavesNothingBehind) {
    for (const char* text : {R"({"name": "a", "components": [{"type": "无此类"}]})",
                             R"({"name": "a", "components": [{"type": "Image", "color": "red"}]})"}) {
        std::string error;
        auto t = engine::parse_template(text, "t", error);
        ASSERT_TRUE(t) << error;
        EXPECT_EQ(engine::instantiate(*t, nullptr, error), nullptr);
        EXPECT_FALSE(error.empty());
        // The world is checked after a step, so a half-built object has to be gone by then.
        step();
        EXPECT_TRUE(w.roots().empty());
    }
}
