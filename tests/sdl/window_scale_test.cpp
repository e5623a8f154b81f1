// Drawing for a window smaller than the reference canvas: sprites are rasterized for the window's
// pixels (and again when its scale changes, or after they were out of sight for half a minute), the
// sprites a frame needs are all there in that frame,
// what a picture over the whole canvas hides is left alone, and plain boxes cover each of their
// pixels exactly once.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/sdl/renderer.h"
#include "platform/sprite.h"
#include "platform/widgets.h"
#include "support/canvas_fixture.h"

namespace {

using engine::vec2;


std::shared_ptr<const engine::sprite> sprite_of(const std::string& path, const std::string& bytes, vec2 size);

// A square SVG sprite of a disc on an opaque ground: its rim is where resampling shows.
std::shared_ptr<const engine::sprite> disc_sprite(const std::string& path, const std::string& ground,
                                                  const std::string& disc, float side = 100) {
    char svg[512];
    std::snprintf(svg, sizeof svg,
                  "<svg xmlns='http://www.w3.org/2000/svg' width='%g' height='%g' viewBox='0 0 100 100'>"
                  "<rect width='100' height='100' fill='%s'/><circle cx='50' cy='50' r='37' fill='%s'/></svg>",
                  side, side, ground.c_str(), disc.c_str());
    return sprite_of(path, svg, {side, side});
}

std::shared_ptr<const engine::sprite> sprite_of(const std::string& path, const std::string& bytes, vec2 size) {
    auto picture = std::make_shared<engine::texture>(engine::texture{path, bytes, size});
    return std::make_shared<engine::sprite>(engine::sprite{path, picture});
}

class half_size_window : public canvas_test {
protected:
    engine::sdl::surface_ptr surface{SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888)};

    void SetUp() override {
        canvas_test::SetUp();
        ASSERT_NE(surface, nullptr) << SDL_GetError();
    }

    engine::image* box(vec2 at, vec2 size, engine::colour tint = {1, 1, 1, 1}) {
        auto* o = w.create_object("box", canvas_root, true);
        o->rect()->anchored_position = at;
        o->rect()->size_delta = size;
        auto* picture = o->add_component<engine::image>();
        picture->tint = tint;
        return picture;
    }
    SDL_Surface* target = surface.get();  // the canvas being looked at
    Uint32 pixel(int x, int y) const {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(target->pixels) + y * target->pitch)[x];
    }
    // Whether the surface shows the picture pixel for pixel with its corner at x, y.
    ::testing::AssertionResult shows(const SDL_Surface& picture, int x, int y) const {
        engine::sdl::surface_ptr same(SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(&picture), SDL_PIXELFORMAT_ARGB8888, 0));
        int differing = 0;
        for (int py = 0; py < same->h; ++py)
            for (int px = 0; px < same->w; ++px) {
                const Uint32 want = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(same->pixels) + py * same->pitch)[px];
                if ((pixel(x + px, y + py) & 0xFFFFFF) != (want & 0xFFFFFF)) ++differing;
            }
        if (differing == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << differing << " of " << same->w * same->h << " pixels differ";
    }
};

engine::sdl::surface_ptr rasterized(const engine::sprite& picture, int side) {
    const std::string& bytes = picture.image->bytes;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    engine::sdl::surface_ptr pixels(IMG_LoadSizedSVG_RW(source, side, side));
    SDL_RWclose(source);
    return pixels;
}

TEST_F(half_size_window, ASpriteIsRasterizedForTheWindowsPixelsAndAgainOnceANewScaleHolds) {
    const auto disc = disc_sprite("disc", "#203040", "#f0c020");
    box({0, 0}, {100, 100})->picture = disc;
    engine::sdl::scene_renderer scene(surface.get());
    scene.draw(w);
    // The 100-pixel sprite in the middle of the canvas lands on 50 window pixels from 245, 455.
    EXPECT_TRUE(shows(*rasterized(*disc, 50), 245, 455)) << "not shrunk from a full-size picture";

    // The same renderer moved to a full-size canvas, as a window being enlarged: the half-size
    // picture is enlarged until the scale has held for ten frames.
    const engine::sdl::surface_ptr larger(SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888));
    scene.retarget(larger.get());
    target = larger.get();
    box({-540 + 100, 960 - 100}, {100, 100})->picture = disc;
    const engine::sdl::surface_ptr full = rasterized(*disc, 100);
    for (int frame = 1; frame < 10; ++frame) scene.draw(w);
    EXPECT_FALSE(shows(*full, 50, 50)) << "drawn anew while the size may still be changing";
    scene.draw(w);
    EXPECT_TRUE(shows(*full, 50, 50)) << "still enlarged from the half-size picture";
}

TEST_F(half_size_window, ASpriteOutOfSightForHalfAMinuteIsRasterizedAgainWhenItReturns) {
    // A second picture under the same path shows only once the first one's texture is given back.
    engine::image* picture = box({0, 0}, {100, 100});
    picture->picture = disc_sprite("same path", "#ff0000", "#ffffff");
    engine::sdl::scene_renderer scene(surface.get());
    scene.draw(w);
    ASSERT_EQ(pixel(247, 457), 0xFFFF0000u);
    picture->picture = disc_sprite("same path", "#0000ff", "#ffffff");
    const auto shown_after = [&](int frames_away) {
        picture->object().set_active(false);
        for (int frame = 0; frame < frames_away; ++frame) scene.draw(w);
        picture->object().set_active(true);
        scene.draw(w);
        return pixel(247, 457);
    };
    EXPECT_EQ(shown_after(1000), 0xFFFF0000u) << "kept while out of sight for a while";
    EXPECT_EQ(shown_after(1801), 0xFF0000FFu) << "given back after half a minute";
}

TEST_F(half_size_window, EverySpriteTheFirstFrameNeedsShowsInThatFrame) {
    const std::vector<std::string> colours{"#ff0000", "#00ff00", "#0000ff", "#ffff00", "#00ffff", "#ff00ff",
                                           "#800000", "#008000", "#000080", "#808000", "#008080", "#800080"};
    for (std::size_t i = 0; i < colours.size(); ++i)
        box({-450.0f + 150.0f * float(i % 6), 300.0f - 300.0f * float(i / 6)}, {120, 120})->picture =
            disc_sprite("disc " + colours[i], colours[i], "#ffffff");
    engine::sdl::scene_renderer(surface.get()).draw(w);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // The ground of each, just inside its corner.
        const int x = (540 - 450 + 150 * int(i % 6) - 55) / 2, y = (960 - 300 + 300 * int(i / 6) - 55) / 2;
        const Uint32 want = 0xFF000000u | Uint32(std::stoul(colours[i].substr(1), nullptr, 16));
        EXPECT_EQ(pixel(x, y), want) << "sprite " << colours[i];
    }
}

struct cover_case {
    const char* what;
    vec2 size;
    float alpha;
    float corner_radius;
    const char* sprite_ground;  // none: a plain box
    bool hides;
};

TEST_F(half_size_window, APictureOverTheWholeCanvasLeavesWhatLiesUnderItUndecoded) {
    const cover_case cases[] = {
        {"an opaque box", {1080, 1920}, 1, 0, nullptr, true},
        {"a larger opaque box", {1300, 2100}, 1, 0, nullptr, true},
        {"an opaque sprite", {1080, 1920}, 1, 0, "#335577", true},
        {"a translucent box", {1080, 1920}, 0.9f, 0, nullptr, false},
        {"a box short of the sides", {1070, 1920}, 1, 0, nullptr, false},
        {"a box with round corners", {1080, 1920}, 1, 20, nullptr, false},
        {"a sprite that is partly clear", {1080, 1920}, 1, 0, "none", false},
    };
    for (const cover_case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_canvas();
        box({0, 0}, {200, 200})->picture = sprite_of("broken", "not a picture", {200, 200});
        engine::image* cover = box({0, 0}, c.size, {0.2f, 0.4f, 0.6f, c.alpha});
        cover->corner_radius = c.corner_radius;
        if (c.sprite_ground) cover->picture = disc_sprite("cover", c.sprite_ground, "#ffffff");
        engine::log_capture log;
        engine::sdl::scene_renderer(surface.get()).draw(w);
        EXPECT_EQ(log.contains(engine::log_level::warning, "sprite broken cannot be decoded"), !c.hides);
    }
}

TEST_F(half_size_window, ATranslucentRoundedBoxCoversEachOfItsPixelsOnce) {
    // 400 by 200 in the middle with corners of 40: 200 by 100 window pixels from 170, 430.
    engine::image* panel = box({0, 0}, {400, 200}, {1, 0, 0, 0.5f});
    panel->corner_radius = 40;
    engine::sdl::scene_renderer(surface.get()).draw(w);
    const Uint32 once = pixel(270, 480);
    ASSERT_NE(once & 0xFF0000, 0u);
    int covered = 0;
    int corner_cut[4] = {};
    for (int y = 420; y < 540; ++y)
        for (int x = 160; x < 380; ++x) {
            const Uint32 p = pixel(x, y) & 0xFFFFFF;
            const bool inside = x >= 170 && x < 370 && y >= 430 && y < 530;
            if (!inside) {
                EXPECT_EQ(p, 0u) << "outside the box at " << x << ", " << y;
                continue;
            }
            if (p == (once & 0xFFFFFF)) {
                ++covered;
                continue;
            }
            EXPECT_EQ(p, 0u) << "blended more than once at " << x << ", " << y;
            ++corner_cut[(x < 270 ? 0 : 1) + (y < 480 ? 0 : 2)];
        }
    // A corner of radius 20 window pixels leaves (1 - pi/4) of its 20 by 20 square uncovered.
    EXPECT_NEAR(corner_cut[0], 86, 12);
    for (int c = 1; c < 4; ++c) EXPECT_EQ(corner_cut[c], corner_cut[0]) << "corner " << c;
    EXPECT_EQ(covered + 4 * corner_cut[0], 200 * 100);
}

TEST_F(half_size_window, ATurnedBoxIsStillDrawn) {
    engine::image* panel = box({0, 0}, {400, 200}, {1, 0, 0, 1});
    panel->corner_radius = 40;
    panel->object().rect()->set_local_euler_angles({0, 0, 90});
    engine::sdl::scene_renderer(surface.get()).draw(w);
    // Upright now: 100 window pixels wide and 200 high round 270, 480.
    EXPECT_EQ(pixel(270, 480 - 90), 0xFFFF0000u);
    EXPECT_EQ(pixel(270, 480 + 90), 0xFFFF0000u);
    EXPECT_EQ(pixel(270 - 90, 480) & 0xFFFFFF, 0u);
    EXPECT_EQ(pixel(270 + 90, 480) & 0xFFFFFF, 0u);
}

}  // namespace
