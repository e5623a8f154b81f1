// Our pixel loops against SDL's own blits on the same pixels: fills and copies give the same bytes
// for every alpha, over canvases of every alpha, for both picture formats the game decodes, and clip
// alike at the canvas's edges, at a clip rectangle and at the picture's own edges.
#include "platform/sdl/blit.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/sprite_raster.h"

namespace {

using engine::sdl::surface_ptr;
namespace blit = engine::sdl::blit;

// The depth is fixed at 32 bits, so a format passed here must have four-byte pixels, which is also
// what at() assumes.
surface_ptr surface_of(int w, int h, Uint32 format) {
    return surface_ptr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
}

// The pitch counts bytes, so the row is found on a byte pointer and only then indexed by whole
// pixels. Nothing checks the bounds: x and y must lie inside the surface.
std::uint32_t& at(SDL_Surface& s, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s.pixels) + y * s.pitch)[x];
}

// Deterministic noise: every alpha and colour turns up.
struct noise {
    // Holds the seed first and then the last value given out, so equal seeds give equal pictures
    // on every run.
    std::uint32_t state;
    // Unsigned arithmetic wraps at 32 bits, which keeps the sequence well defined. From a seed of
    // 1 the first value is 1664525 + 1013904223 = 1015568748, or 3c88596c, a pixel with alpha 3c.
    std::uint32_t next() { return state = state * 1664525u + 1013904223u; }
    // The sequence carries on from one surface to the next, so a picture and a canvas filled in
    // turn by one generator get different pixels.
    void fill(SDL_Surface& s) {
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) at(s, x, y) = next();
    }
};

// Must be taken after the canvas is prepared and before either side draws, so that any later
// difference comes from the drawing.
surface_ptr copy_of(SDL_Surface& s) { return surface_ptr(SDL_DuplicateSurface(&s)); }

// The first differing pixel, if any.
::testing::AssertionResult same_pixels(SDL_Surface& ours, SDL_Surface& theirs) {
    // The bounds are those of the first surface, so the second must be at least as large and of
    // the same format. Whole pixels are compared, alpha included.
    for (int y = 0; y < ours.h; ++y)
        for (int x = 0; x < ours.w; ++x)
            if (at(ours, x, y) != at(theirs, x, y)) {
                char text[120];
                std::snprintf(text, sizeof text, "at %d,%d ours %08x, SDL's %08x", x, y, at(ours, x, y), at(theirs, x, y));
                return ::testing::AssertionFailure() << text;
            }
    return ::testing::AssertionSuccess();
}

// SDL's renderer filling a rectangle of the canvas as the game's boxes are filled.
void sdl_fill(SDL_Surface& canvas, const SDL_Rect& area, const SDL_Rect& clip, SDL_Color colour) {
    // The software renderer draws straight into the canvas's own pixels, so there is nothing to
    // copy back afterwards.
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(&canvas);
    SDL_RenderSetClipRect(r, &clip);
    // At alpha 255 the colour is written as it is; below that it is blended with what the canvas
    // holds.
    SDL_SetRenderDrawBlendMode(r, colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRect(r, &area);
    // The renderer may queue its draws. Flushing carries them out on the canvas before the
    // renderer is destroyed and the pixels are compared.
    SDL_RenderFlush(r);
    SDL_DestroyRenderer(r);
}

void sdl_copy(SDL_Surface& picture, SDL_Rect from, SDL_Surface& canvas, SDL_Point to, const SDL_Rect& clip, bool blend) {
    // SDL gives surfaces with an alpha channel blending by default, so a plain copy has to switch
    // it off. The mode stays set on the picture.
    SDL_SetSurfaceBlendMode(&picture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    // SDL cuts this rectangle to the surface's bounds: on a 40x30 canvas a clip of 20,-10 50x50
    // becomes 20,0 20x30.
    SDL_SetClipRect(&canvas, &clip);
    // SDL writes the rectangle it really drew back into dst, hence a local one. On the way in only
    // its position counts; the size comes from the source rectangle.
    SDL_Rect dst{to.x, to.y, from.w, from.h};
    SDL_BlitSurface(&picture, &from, &canvas, &dst);
    SDL_SetClipRect(&canvas, nullptr);
}

TEST(blit, ATranslucentFillBlendsAsSDLDoesForEveryAlpha) {
    // The alphas here are placeholders; the loop below puts each value from 0 to 255 in their
    // place.
    const SDL_Color colours[] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {30, 22, 50, 0}, {255, 0, 128, 0}, {7, 250, 99, 0}};
    noise random{1};
    for (const SDL_Color base : colours)
        for (int alpha = 0; alpha < 256; ++alpha) {
            SCOPED_TRACE("colour " + std::to_string(base.r) + "," + std::to_string(base.g) + "," +
                         std::to_string(base.b) + " alpha " + std::to_string(alpha));
            const SDL_Color colour{base.r, base.g, base.b, Uint8(alpha)};
            surface_ptr ours = surface_of(64, 16, SDL_PIXELFORMAT_ARGB8888);
            random.fill(*ours);
            surface_ptr theirs = copy_of(*ours);
            const SDL_Rect whole{0, 0, 64, 16};
            blit::fill(*ours, whole, whole, colour);
            sdl_fill(*theirs, whole, whole, colour);
            // Stops at the first mismatch, since a broken blend could otherwise fail for up to 5 x
            // 256 = 1280 pairs.
            ASSERT_TRUE(same_pixels(*ours, *theirs));
        }
}

TEST(blit, ABlendedCopyBlendsAsSDLDoesForEveryAlphaFromEitherPictureFormat) {
    // The two formats swap red and blue but both keep alpha in the top byte, so the same masks set
    // alpha for either.
    for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        noise random{format};
        // Each row of the picture holds all 256 alphas (and the noise's colours) over a noisy canvas.
        surface_ptr picture = surface_of(256, 64, format);
        random.fill(*picture);
        // The column number becomes the alpha: column 200 keeps its noisy colour and gets alpha
        // c8. The width of 256 gives each alpha one column, with 32 rows over noisy alphas and 32
        // over an opaque canvas.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 256; ++x) at(*picture, x, y) = (at(*picture, x, y) & 0x00FFFFFFu) | (std::uint32_t(x) << 24);
        surface_ptr ours = surface_of(256, 64, SDL_PIXELFORMAT_ARGB8888);
        random.fill(*ours);
        // An opaque canvas too, as the frame mostly is.
        for (int y = 32; y < 64; ++y)
            for (int x = 0; x < 256; ++x) at(*ours, x, y) |= 0xFF000000u;
        surface_ptr theirs = copy_of(*ours);
        const SDL_Rect whole{0, 0, 256, 64};
        blit::copy(*picture, whole, *ours, {0, 0}, whole, true);
        sdl_copy(*picture, whole, *theirs, {0, 0}, whole, true);
        EXPECT_TRUE(same_pixels(*ours, *theirs));
    }
}

TEST(blit, APlainCopyReplacesThePixelsAsSDLDoesFromEitherPictureFormat) {
    for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        noise random{7};
        surface_ptr picture = surface_of(100, 30, format);
        random.fill(*picture);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 100; ++x) at(*picture, x, y) |= 0xFF000000u;  // plain copies are of opaque pictures
        surface_ptr ours = surface_of(120, 40, SDL_PIXELFORMAT_ARGB8888);
        random.fill(*ours);
        surface_ptr theirs = copy_of(*ours);
        const SDL_Rect clip{0, 0, 120, 40};
        // The picture lands on columns 9 to 108 and rows 5 to 34 of a 120x40 canvas, so the
        // comparison also shows that the border round it stays untouched.
        blit::copy(*picture, {0, 0, 100, 30}, *ours, {9, 5}, clip, false);
        sdl_copy(*picture, {0, 0, 100, 30}, *theirs, {9, 5}, clip, false);
        EXPECT_TRUE(same_pixels(*ours, *theirs));
    }
}

struct clip_case {
    // Also becomes the test's name once all but letters and digits are dropped, so what remains
    // must be unique and not empty.
    const char* what;
    SDL_Rect from;  // in the picture (also the fill's size)
    SDL_Point to;   // on the canvas
    // In canvas coordinates, like the target point; it may be empty or reach off the canvas.
    SDL_Rect clip;
};

// The numbers suit a 64x64 picture and a 40x30 canvas. Past the right and bottom edges, 31 + 20
// and 25 + 10 overrun, leaving 9 columns and 5 rows. A part starting at -5,-2 loses 5 columns and
// 2 rows, and what is left moves from 3,3 to 8,5, keeping its place relative to the picture.
const clip_case clip_cases[] = {
    {"wholly inside", {0, 0, 20, 10}, {5, 5}, {0, 0, 40, 30}},
    {"past the left and top edges", {0, 0, 20, 10}, {-7, -4}, {0, 0, 40, 30}},
    {"past the right and bottom edges", {0, 0, 20, 10}, {31, 25}, {0, 0, 40, 30}},
    {"over every edge", {0, 0, 60, 50}, {-10, -10}, {0, 0, 40, 30}},
    {"wholly left of the canvas", {0, 0, 20, 10}, {-20, 5}, {0, 0, 40, 30}},
    {"wholly below the canvas", {0, 0, 20, 10}, {5, 30}, {0, 0, 40, 30}},
    {"empty", {0, 0, 0, 10}, {5, 5}, {0, 0, 40, 30}},
    {"cut by a clip", {0, 0, 20, 10}, {5, 5}, {12, 7, 6, 20}},
    {"outside the clip", {0, 0, 20, 10}, {5, 5}, {30, 20, 5, 5}},
    {"an empty clip", {0, 0, 20, 10}, {5, 5}, {10, 10, 0, 0}},
    {"a clip reaching off the canvas", {0, 0, 20, 10}, {25, -3}, {20, -10, 50, 50}},
    {"part of the picture", {8, 3, 10, 6}, {2, 2}, {0, 0, 40, 30}},
    {"a part reaching past the picture", {50, 50, 20, 20}, {3, 3}, {0, 0, 40, 30}},
    {"a part starting before the picture", {-5, -2, 20, 10}, {3, 3}, {0, 0, 40, 30}},
};

class blit_clipping : public ::testing::TestWithParam<clip_case> {};

TEST_P(blit_clipping, ACopyIsCutWhereSDLCutsIt) {
    const clip_case& c = GetParam();
    for (const bool blend : {false, true}) {
        noise random{3};
        surface_ptr picture = surface_of(64, 64, SDL_PIXELFORMAT_ABGR8888);
        random.fill(*picture);
        // Plain copies are compared on opaque pictures only; a blended one keeps its noisy alphas.
        if (!blend)
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) at(*picture, x, y) |= 0xFF000000u;
        surface_ptr ours = surface_of(40, 30, SDL_PIXELFORMAT_ARGB8888);
        random.fill(*ours);
        surface_ptr theirs = copy_of(*ours);
        blit::copy(*picture, c.from, *ours, c.to, c.clip, blend);
        sdl_copy(*picture, c.from, *theirs, c.to, c.clip, blend);
        EXPECT_TRUE(same_pixels(*ours, *theirs)) << (blend ? "blended" : "plain");
    }
}

TEST_P(blit_clipping, AFillIsCutWhereSDLCutsIt) {
    const clip_case& c = GetParam();
    // One alpha for each of the two blend modes sdl_fill chooses between.
    for (const Uint8 alpha : {Uint8(255), Uint8(100)}) {
        noise random{5};
        surface_ptr ours = surface_of(40, 30, SDL_PIXELFORMAT_ARGB8888);
        random.fill(*ours);
        surface_ptr theirs = copy_of(*ours);
        // Only the size of the source rectangle is used; its position means nothing to a fill.
        const SDL_Rect area{c.to.x, c.to.y, c.from.w, c.from.h};
        blit::fill(*ours, area, c.clip, {200, 40, 90, alpha});
        // SDL's renderer fills at least one pixel; an empty area fills none.
        if (area.w > 0) sdl_fill(*theirs, area, c.clip, {200, 40, 90, alpha});
        // For the empty area the second canvas is still the untouched copy, so this checks that
        // our fill changed nothing.
        EXPECT_TRUE(same_pixels(*ours, *theirs)) << "alpha " << int(alpha);
    }
}

// GoogleTest wants unique names without spaces or punctuation, so "cut by a clip" becomes
// "cutbyaclip".
INSTANTIATE_TEST_SUITE_P(cases, blit_clipping, ::testing::ValuesIn(clip_cases), [](const auto& info) {
    std::string name;
    // std::isalnum is undefined for negative values, which a plain char may hold, hence the cast.
    for (const char* p = info.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
});

// The parts left after a cut cover exactly the rectangle's pixels outside the cut, each once.
TEST(blit, SubtractingACutLeavesEachPixelOutsideItOnce) {
    const SDL_Rect rect{10, 20, 30, 40};
    // The rectangle spans columns 10 to 39 and rows 20 to 59. The cuts miss it, lie within it,
    // cover it, bite into its left side, take its right end, take its top row, split it in two,
    // only touch its right side, and are empty.
    const SDL_Rect cuts[] = {{0, 0, 5, 5},      {15, 25, 10, 10}, {0, 0, 100, 100}, {5, 30, 10, 10},
                             {35, 15, 20, 50}, {10, 20, 30, 1},  {20, 0, 1, 100},  {40, 20, 5, 5},
                             {15, 25, 0, 0}};
    for (const SDL_Rect& cut : cuts) {
        SCOPED_TRACE(std::to_string(cut.x) + "," + std::to_string(cut.y) + " " + std::to_string(cut.w) + "x" +
                     std::to_string(cut.h));
        std::vector<SDL_Rect> parts;
        blit::subtract(rect, cut, parts);
        // A cut strictly inside, such as 15,25 10x10, leaves at most a strip on each of the four
        // sides.
        EXPECT_LE(parts.size(), 4u);
        // The scan runs past the rectangle's right and bottom ends, so a part that spills over
        // there is caught too.
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 60; ++x) {
                const SDL_Point p{x, y};
                int times = 0;
                // SDL_PointInRect gives 1 or 0, so the sum counts the parts holding the point: 2
                // means they overlap, 0 that the pixel was lost. Right and bottom edges are
                // outside, so adjoining parts share no pixel.
                for (const SDL_Rect& part : parts) times += SDL_PointInRect(&p, &part);
                const bool wanted = SDL_PointInRect(&p, &rect) && !SDL_PointInRect(&p, &cut);
                ASSERT_EQ(times, wanted ? 1 : 0) << "at " << x << "," << y;
            }
    }
}

TEST(blit, TheCanvasIsShownOnWindowSurfacesOfEveryFormatAsSDLWouldConvertIt) {
    noise random{11};
    surface_ptr canvas = surface_of(33, 17, SDL_PIXELFORMAT_ARGB8888);
    random.fill(*canvas);
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_BGR888, SDL_PIXELFORMAT_RGB565}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        // The depth comes from the format because RGB565 has 16 bits. With 33 columns its row
        // takes 66 bytes, which is not a multiple of four, so the pitch may be longer than the
        // pixels.
        surface_ptr window(SDL_CreateRGBSurfaceWithFormat(0, 33, 17, SDL_BITSPERPIXEL(format), format));
        surface_ptr expected(SDL_ConvertSurfaceFormat(canvas.get(), format, 0));
        ASSERT_TRUE(blit::show(*canvas, *window));
        // What the window shows is the colour; a padding byte is not looked at.
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 33; ++x) {
                Uint8 r1, g1, b1, r2, g2, b2;
                // at() reads four bytes a pixel, too many for RGB565. This copies just the pixel's
                // own bytes into a zeroed value, which on a little-endian machine puts them in the
                // low bits where SDL_GetRGB looks.
                const auto pixel = [](SDL_Surface& s, int px, int py) {
                    const auto* p = static_cast<const Uint8*>(s.pixels) + py * s.pitch + px * s.format->BytesPerPixel;
                    Uint32 v = 0;
                    std::memcpy(&v, p, s.format->BytesPerPixel);
                    return v;
                };
                SDL_GetRGB(pixel(*window, x, y), window->format, &r1, &g1, &b1);
                SDL_GetRGB(pixel(*expected, x, y), expected->format, &r2, &g2, &b2);
                ASSERT_TRUE(r1 == r2 && g1 == g2 && b1 == b2) << "at " << x << "," << y;
            }
    }
    // One column narrower than the canvas, in a format that was accepted above, so the size alone
    // makes show return false.
    surface_ptr other_size = surface_of(32, 17, SDL_PIXELFORMAT_RGB888);
    EXPECT_FALSE(blit::show(*canvas, *other_size)) << "a window of another size is not drawn on";
}

}  // namespace
