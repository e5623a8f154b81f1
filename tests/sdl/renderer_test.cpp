// The scene renderer: callouts of a callout layer come after the rest of the layer, and their
// pictures stay inside the canvas's width; the news rank line fits its label on one line.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/callout.h"
#include "platform/json_form.h"
#include "platform/sdl/renderer.h"
#include "platform/widgets.h"
#include "support/canvas_fixture.h"

namespace {

class renderer : public canvas_test {
protected:
    engine::scene_object* box(const std::string& name, engine::scene_object* parent, engine::vec2 at, engine::vec2 size,
                              engine::colour tint = {1, 0, 0, 1}) {
        auto* o = w.create_object(name, parent, true);
        o->rect()->anchored_position = at;
        o->rect()->size_delta = size;
        o->add_component<engine::image>()->tint = tint;
        return o;
    }

    std::vector<std::string> order() {
        std::vector<std::string> names;
        engine::sdl::visit_in_draw_order(w, [&](engine::scene_object& o) { names.push_back(o.name()); });
        return names;
    }
};

struct surface_closer {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

}  // namespace

TEST_F(renderer, CalloutsOfALayerComeAfterEveryCharacterOfIt) {
    auto* hall = w.create_object("hall", canvas_root, true);
    hall->add_component<engine::callout_layer>();
    auto* first = box("first", hall, {0, 0}, {100, 100});
    box("bubble", first, {0, 100}, {100, 50})->add_component<engine::callout>();
    box("second", hall, {20, 0}, {100, 100});
    box("hud", canvas_root, {0, 900}, {1080, 100});
    // Outside any layer a callout keeps its place.
    box("notice", canvas_root, {0, 0}, {300, 100})->add_component<engine::callout>();
    EXPECT_EQ(order(), (std::vector<std::string>{"canvas", "hall", "first", "second", "bubble", "hud", "notice"}));
}

class drawn : public renderer {
protected:
    std::unique_ptr<SDL_Surface, surface_closer> surface{
        SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888)};

    bool red_at(int x, int y) const {
        Uint8 red = 0, green = 0, blue = 0;
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[x], surface->format, &red, &green, &blue);
        return red > 200 && green < 50;
    }
};

TEST_F(drawn, ABubbleThatMovesGlidesToItsNewPlace) {
    ASSERT_NE(surface, nullptr);
    auto* hall = w.create_object("hall", canvas_root, true);
    hall->add_component<engine::callout_layer>();
    auto* bubble = box("bubble", hall, {500, 0}, {230, 120});
    bubble->add_component<engine::callout>();
    engine::sdl::scene_renderer scene(surface.get());
    scene.draw(w);
    EXPECT_TRUE(red_at(1066, 960)) << "the first frame shows it in its place at once, 83 pixels left";
    // Moved well inside, it no longer needs those 83 pixels; it gives up a quarter of them a frame.
    bubble->rect()->anchored_position = {300, 0};
    scene.draw(w);
    EXPECT_TRUE(red_at(955 - 65, 960));
    EXPECT_FALSE(red_at(955 - 60, 960));
    for (int i = 0; i < 60; ++i) scene.draw(w);
    EXPECT_TRUE(red_at(953, 960));
    EXPECT_FALSE(red_at(957, 960));
}

TEST_F(drawn, ABubblePastTheCanvasSideIsDrawnInside) {
    ASSERT_NE(surface, nullptr);
    auto* hall = w.create_object("hall", canvas_root, true);
    hall->add_component<engine::callout_layer>();
    // Centred 500 right of the middle and 230 wide: 115 past the right side.
    box("bubble", hall, {500, 0}, {230, 120})->add_component<engine::callout>();
    engine::sdl::scene_renderer(surface.get()).draw(w);
    EXPECT_TRUE(red_at(1066, 960)) << "the bubble ends 8 pixels inside the right side";
    EXPECT_FALSE(red_at(1076, 960));
    EXPECT_TRUE(red_at(1080 - 8 - 228, 960));
    EXPECT_FALSE(red_at(1080 - 8 - 234, 960));
}

TEST_F(drawn, ABadgeThatFitsItsTextIsDrawnRoundTheTextOnly) {
    ASSERT_NE(surface, nullptr);
    auto* badge = box("badge", canvas_root, {0, 0}, {480, 88});
    badge->get_component<engine::image>()->fit_text = true;
    auto* label = badge->add_component<engine::text_label>();
    label->text = "+1";
    label->font_size = 44;
    engine::sdl::scene_renderer(surface.get()).draw(w);
    EXPECT_TRUE(red_at(540 - 45, 960)) << "the margin beside the text";
    EXPECT_FALSE(red_at(540 - 150, 960)) << "not the rest of the wide rectangle";
    EXPECT_FALSE(red_at(540 + 150, 960));
}

namespace {

// The node of that name in the generated scene, wherever it sits.
const engine::json* scene_node(const engine::json& node, const std::string& name) {
    if (node.is_object() && node.value("name", "") == name) return &node;
    if (node.is_object() && node.contains("children"))
        for (const auto& child : node["children"])
            if (const engine::json* found = scene_node(child, name)) return found;
    if (node.is_array())
        for (const auto& child : node)
            if (const engine::json* found = scene_node(child, name)) return found;
    return nullptr;
}

}  // namespace

// The news names the arcade's rank, bonus and the popularity still needed: with a six-digit gap the
// line must still be one line in the label the scene gives it.
TEST_F(drawn, TheNewsRankLineStaysOnOneLine) {
    ASSERT_NE(surface, nullptr);
    std::ifstream in(ARCADE_SOURCE_DIR "/assets/scenes/游戏场景.json");
    const engine::json scene = engine::json::parse(in);
    const engine::json* node = scene_node(scene, "我的游戏厅");
    ASSERT_NE(node, nullptr);
    const engine::json& size = (*node)["rect"]["size"];
    const engine::json& style = (*node)["components"][0];
    auto* line = w.create_object("我的游戏厅", canvas_root, true);
    line->rect()->size_delta = {size[0].get<float>(), size[1].get<float>()};
    auto* label = line->add_component<engine::text_label>();
    label->text = "我的游戏厅:第10名，单次收益+45.50%(还差100000人气成为第9名)";
    label->font_size = style["font_size"].get<int>();
    label->bold = style.value("bold", false);
    label->tint = {1, 0, 0, 1};
    engine::sdl::scene_renderer(surface.get()).draw(w);
    // Ink only within one line's height of the middle of the canvas.
    const int line_height = label->font_size * 3 / 2;
    int inked_rows_outside = 0;
    for (int y = 960 - 100; y < 960 + 100; ++y) {
        if (std::abs(y - 960) <= line_height / 2) continue;
        for (int x = 0; x < 1080; ++x)
            if (red_at(x, y)) {
                ++inked_rows_outside;
                break;
            }
    }
    EXPECT_EQ(inked_rows_outside, 0);
}
