// Frames drawn with our own pixel loops against the same frames drawn by SDL alone, byte for byte:
// the game's own screens, and a scene of every kind of draw (at the picture's own size, resized,
// mirrored, cut by a scroll view and by the canvas's edges, filled part way, tinted, faded, turned,
// boxes and texts), at full scale, at the window's half scale, at a scale between and on a
// letterboxed canvas.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/sdl/renderer.h"
#include "platform/sprite.h"
#include "platform/widgets.h"
#include "simulation/游戏夹具.h"
#include "support/canvas_fixture.h"

namespace {

using engine::vec2;
using engine::sdl::pixel_loops;
using engine::sdl::surface_ptr;

struct canvas_size {
    int w, h;
};
const canvas_size sizes[] = {{1080, 1920}, {540, 960}, {720, 1280}, {600, 900}};

// The first pixel where the two canvases differ, if any.
::testing::AssertionResult same_frame(const SDL_Surface& ours, const SDL_Surface& sdl) {
    int differing = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < ours.h; ++y) {
        const auto* a = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(ours.pixels) + y * ours.pitch);
        const auto* b = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(sdl.pixels) + y * sdl.pitch);
        for (int x = 0; x < ours.w; ++x)
            if (a[x] != b[x] && differing++ == 0) first_x = x, first_y = y;
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, the first at " << first_x << "," << first_y;
}

// The world drawn both ways at each size, the same renderers kept over a few frames (as the window
// keeps its renderer; what is kept from frame to frame is checked too).
void expect_same_frames(engine::world& w, int frames = 3) {
    for (const canvas_size size : sizes) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        surface_ptr ours(SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, SDL_PIXELFORMAT_ARGB8888));
        surface_ptr sdl(SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, SDL_PIXELFORMAT_ARGB8888));
        engine::sdl::scene_renderer with_ours(ours.get(), pixel_loops::ours);
        engine::sdl::scene_renderer with_sdl(sdl.get(), pixel_loops::sdl_only);
        for (int frame = 0; frame < frames; ++frame) {
            // Stale pixels must not show through anything the frame leaves undrawn.
            SDL_FillRect(ours.get(), nullptr, 0x12345678);
            with_ours.draw(w);
            with_sdl.draw(w);
            ASSERT_TRUE(same_frame(*ours, *sdl)) << "frame " << frame;
        }
    }
}

std::shared_ptr<const engine::sprite> svg_sprite(const std::string& path, vec2 size, const std::string& body) {
    char svg[1024];
    std::snprintf(svg, sizeof svg,
                  "<svg xmlns='http://www.w3.org/2000/svg' width='%g' height='%g' viewBox='0 0 %g %g'>%s</svg>", size.x,
                  size.y, size.x, size.y, body.c_str());
    auto picture = std::make_shared<engine::texture>(engine::texture{path, svg, size});
    return std::make_shared<engine::sprite>(engine::sprite{path, picture});
}

class every_draw : public canvas_test {
protected:
    std::shared_ptr<const engine::sprite> disc =
        svg_sprite("disc", {100, 100}, "<circle cx='50' cy='50' r='45' fill='#f0c020' fill-opacity='0.8'/>"
                                       "<rect x='20' y='40' width='60' height='20' fill='#2060f0'/>");
    std::shared_ptr<const engine::sprite> figure =
        svg_sprite("figure", {120, 180}, "<ellipse cx='50' cy='90' rx='45' ry='80' fill='#c03060'/>"
                                         "<rect x='70' y='10' width='40' height='60' fill='#30c060' fill-opacity='0.5'/>");
    std::shared_ptr<const engine::sprite> ground =
        svg_sprite("ground", {1080, 1920}, "<rect width='1080' height='1920' fill='#203040'/>"
                                           "<circle cx='540' cy='960' r='400' fill='#405060'/>");
    std::shared_ptr<const engine::sprite> tile =
        svg_sprite("tile", {300, 300}, "<rect width='300' height='300' fill='#608040'/><rect x='50' y='50' width='100' "
                                       "height='100' fill='#e0e0e0'/>");
    std::shared_ptr<const engine::sprite> veil =
        svg_sprite("veil", {1080, 1920}, "<rect width='1080' height='1920' fill='#a04030' fill-opacity='0.5'/>");


    engine::scene_object* object(engine::scene_object* parent, vec2 at, vec2 size) {
        auto* o = w.create_object("o", parent, true);
        o->rect()->anchored_position = at;
        o->rect()->size_delta = size;
        return o;
    }
    engine::image* picture(vec2 at, vec2 size, std::shared_ptr<const engine::sprite> shown = nullptr,
                           engine::scene_object* parent = nullptr) {
        auto* p = object(parent ? parent : canvas_root, at, size)->add_component<engine::image>();
        p->picture = std::move(shown);
        return p;
    }
    engine::text_label* text(vec2 at, const std::string& words, engine::colour tint, bool outline = false) {
        auto* label = object(canvas_root, at, {400, 80})->add_component<engine::text_label>();
        label->text = words;
        label->tint = tint;
        label->outline = outline;
        return label;
    }

    void every_kind_of_draw() {
        // At their own size, at fractional places, resized up and down, at the canvas's edges.
        picture({13.3f, 27.6f}, {100, 100}, disc);
        picture({-200.4f, 300.2f}, {52, 52}, disc);
        picture({200, 300}, {140, 140}, disc);
        picture({320.7f, -100.1f}, {96.3f, 96.3f}, disc);
        picture({-530, 0}, {100, 100}, disc);
        picture({530, -950}, {140, 140}, disc);
        picture({-530, 950}, {60, 60}, disc);
        // Mirrored, at its own size and resized.
        for (const vec2 at : {vec2{-300.5f, -300.25f}, vec2{-535, -600}}) {
            engine::image* mirrored = picture(at, {120, 180}, figure);
            mirrored->object().rect()->set_local_scale({-1, 1, 1});
        }
        picture({-100, -500}, {100, 150}, figure)->object().rect()->set_local_scale({-1, 1, 1});
        engine::image* mirrored_part = picture({100, -500}, {120, 180}, figure);
        mirrored_part->object().rect()->set_local_scale({-1, 1, 1});
        mirrored_part->fill = engine::fill_method::horizontal;
        mirrored_part->fill_amount = 0.45f;
        // Turned.
        picture({100, -700}, {120, 180}, figure)->object().rect()->set_local_euler_angles({0, 0, 30});
        // Filled part way, tinted, faded.
        engine::image* across = picture({-300, 500}, {120, 180}, figure);
        across->fill = engine::fill_method::horizontal;
        across->fill_amount = 0.37f;
        engine::image* up = picture({-100, 500}, {120, 180}, figure);
        up->fill = engine::fill_method::vertical;
        up->fill_amount = 0.6f;
        engine::image* round = picture({100, 500}, {100, 100}, disc);
        round->fill = engine::fill_method::radial;
        round->fill_amount = 0.3f;
        picture({300, 500}, {100, 100}, disc)->tint = {1, 0.5f, 0.5f, 1};
        picture({300, 700}, {100, 100}, disc)->tint = {1, 1, 1, 0.5f};
        // A scroll view cutting pictures at their own size and resized.
        engine::scene_object* view = object(canvas_root, {0, -300}, {300, 200});
        view->add_component<engine::scroll_view>();
        picture({-140, 0}, {100, 100}, disc, view);
        picture({140, 90}, {140, 140}, disc, view);
        picture({0, -80}, {52, 52}, disc, view);
        // Boxes: opaque, translucent, rounded, turned.
        picture({-400, -800}, {200, 100})->tint = {0.2f, 0.8f, 0.4f, 1};
        picture({-300, -800}, {200, 100})->tint = {0.9f, 0.1f, 0.4f, 0.45f};
        engine::image* rounded = picture({0, -850}, {300, 120});
        rounded->tint = {1, 1, 1, 0.7f};
        rounded->corner_radius = 30;
        engine::image* turned = picture({300, -850}, {150, 80});
        turned->tint = {0.5f, 0.5f, 1, 0.8f};
        turned->object().rect()->set_local_euler_angles({0, 0, 20});
        // Texts, and a dimmer over everything with one more text above it.
        text({-200, 800}, "金币：1000 人气：★3", {1, 1, 1, 1});
        text({200, 800}, "街机厅", {1, 0.9f, 0.3f, 1}, true);
        text({0, 650}, "离线收益", {1, 1, 1, 0.6f});
        text({-300, 650}, "主机区", {0.3f, 1, 0.8f, 1})->object().rect()->set_local_scale({-1, 1, 1});
        picture({0, 0}, {1080, 1920})->tint = {0, 0, 0, 0.55f};
        text({0, 0}, "继续吗？", {1, 1, 1, 1});
        // Opaque draws over parts of all that: a panel, a rounded one, a picture, one cut by a scroll view.
        picture({-250, 250}, {400, 500})->tint = {0.95f, 0.9f, 0.8f, 1};
        engine::image* card = picture({250, -300}, {300, 360});
        card->tint = {0.3f, 0.3f, 0.4f, 1};
        card->corner_radius = 40;
        picture({150, 420}, {300, 300}, tile);
        picture({100, 50}, {300, 300}, tile, view);
        text({-250, 250}, "设置", {0.1f, 0.1f, 0.1f, 1});
    }
};

TEST_F(every_draw, EveryKindOfDrawLaysTheBytesSDLWouldLay) {
    every_kind_of_draw();
    expect_same_frames(w);
}

TEST_F(every_draw, OverAPictureHidingTheCanvasEveryKindOfDrawLaysTheBytesSDLWouldLay) {
    picture({0, 0}, {1080, 1920}, ground);
    every_kind_of_draw();
    expect_same_frames(w);
}

TEST_F(every_draw, UnderATranslucentPictureOverTheWholeCanvasTheClearStillShows) {
    picture({0, 0}, {1080, 1920}, veil);
    every_kind_of_draw();
    expect_same_frames(w);
}

// Our loops write ARGB8888 pixels only; on a canvas of another format SDL draws everything.
TEST_F(every_draw, OnACanvasOfAnotherFormatSDLDrawsAlone) {
    picture({0, 0}, {1080, 1920}, ground);
    every_kind_of_draw();
    surface_ptr ours(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGB888));
    surface_ptr sdl(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGB888));
    engine::sdl::scene_renderer(ours.get(), pixel_loops::ours).draw(w);
    engine::sdl::scene_renderer(sdl.get(), pixel_loops::sdl_only).draw(w);
    EXPECT_TRUE(same_frame(*ours, *sdl));
}

class game_screens : public 游戏夹具 {};

TEST_F(game_screens, TheHomeTheHallAndAPanelLayTheBytesSDLWouldLay) {
    {
        SCOPED_TRACE("home");
        expect_same_frames(w);
    }
    开始();
    过(20);
    {
        SCOPED_TRACE("the arcade hall");
        expect_same_frames(w);
    }
    按("设置");
    过(1);
    SCOPED_TRACE("the settings panel");
    expect_same_frames(w);
}

}  // namespace
