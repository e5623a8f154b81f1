// The row loops are written lane-wise on whole pixels, without branches the compiler cannot turn
// into selects, so they vectorise; where the machine has AVX2 a second copy of each uses it.
#include "platform/sdl/blit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace engine::sdl::blit {
namespace {

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define ROW_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define ROW_LOOP
#endif

std::uint32_t* row_of(SDL_Surface& s, int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s.pixels) + std::ptrdiff_t(y) * s.pitch) + x;
}
const std::uint32_t* row_of(const SDL_Surface& s, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s.pixels) + std::ptrdiff_t(y) * s.pitch) + x;
}

// Red and blue trade places: ABGR8888 and ARGB8888 pixels into each other.
inline std::uint32_t swap_red_blue(std::uint32_t p) {
    return (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
}

// Two 16-bit lanes, each at most 255 * 255, divided by 255 (exact in that range).
inline std::uint32_t lanes_div255(std::uint32_t x) {
    return ((x + 0x00010001u + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// SDL's translucent fill: each channel keeps (255 - a) / 255 of itself and gains the colour's
// channel times a / 255, both rounded down; alpha gains a.
ROW_LOOP void blend_fill_row(std::uint32_t* __restrict row, int n, std::uint32_t keep, std::uint32_t add_rb,
                             std::uint32_t add_ag) {
    for (int i = 0; i < n; ++i) {
        const std::uint32_t d = row[i];
        const std::uint32_t rb = lanes_div255((d & 0x00FF00FFu) * keep) + add_rb;
        const std::uint32_t ag = lanes_div255(((d >> 8) & 0x00FF00FFu) * keep) + add_ag;
        row[i] = rb | (ag << 8);
    }
}

// SDL's blend of an ARGB8888 picture: each colour channel is s * a / 256 + d * (255 - a) / 256,
// each term rounded down; alpha the same with 255 for s. Transparent pixels leave the canvas,
// opaque ones replace it.
ROW_LOOP void blend_argb_row(const std::uint32_t* __restrict src, std::uint32_t* __restrict dst, int n) {
    for (int i = 0; i < n; ++i) {
        const std::uint32_t s = src[i], d = dst[i];
        const std::uint32_t a = s >> 24, keep = 255 - a;
        const std::uint32_t rb = ((((s & 0x00FF00FFu) * a) >> 8) & 0x00FF00FFu) + ((((d & 0x00FF00FFu) * keep) >> 8) & 0x00FF00FFu);
        const std::uint32_t g = ((((s & 0x0000FF00u) * a) >> 8) & 0x0000FF00u) + ((((d & 0x0000FF00u) * keep) >> 8) & 0x0000FF00u);
        const std::uint32_t alpha = (((255 * a) >> 8) + (((d >> 24) * keep) >> 8)) << 24;
        const std::uint32_t mixed = rb | g | alpha;
        dst[i] = a == 0 ? d : a == 255 ? s : mixed;
    }
}

// SDL's blend of an ABGR8888 picture: each colour channel is (s * a + d * (256 - a)) / 256 rounded
// down; alpha is a + d * (255 - a) / 256. Transparent pixels leave the canvas, opaque ones replace it.
ROW_LOOP void blend_abgr_row(const std::uint32_t* __restrict src, std::uint32_t* __restrict dst, int n) {
    for (int i = 0; i < n; ++i) {
        const std::uint32_t s = swap_red_blue(src[i]), d = dst[i];
        const std::uint32_t a = s >> 24, rest = 256 - a;
        const std::uint32_t rb = (((s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * rest) >> 8) & 0x00FF00FFu;
        const std::uint32_t g = (((s & 0x0000FF00u) * a + (d & 0x0000FF00u) * rest) >> 8) & 0x0000FF00u;
        const std::uint32_t alpha = (a + (((d >> 24) * (255 - a)) >> 8)) << 24;
        const std::uint32_t mixed = rb | g | alpha;
        dst[i] = a == 0 ? d : a == 255 ? s : mixed;
    }
}

ROW_LOOP void copy_abgr_row(const std::uint32_t* __restrict src, std::uint32_t* __restrict dst, int n) {
    for (int i = 0; i < n; ++i) dst[i] = swap_red_blue(src[i]);
}

bool is_argb(const SDL_Surface& s) { return s.format->format == SDL_PIXELFORMAT_ARGB8888; }

}  // namespace

SDL_Rect clipped(const SDL_Rect& rect, const SDL_Rect& clip) {
    const int x0 = std::max(rect.x, clip.x), y0 = std::max(rect.y, clip.y);
    const int x1 = std::min(rect.x + rect.w, clip.x + clip.w), y1 = std::min(rect.y + rect.h, clip.y + clip.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.w > 0 && inner.h > 0 && inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.w <= outer.x + outer.w && inner.y + inner.h <= outer.y + outer.h;
}

void subtract(const SDL_Rect& rect, const SDL_Rect& cut, std::vector<SDL_Rect>& out) {
    const SDL_Rect both = clipped(rect, cut);
    if (both.w == 0 || both.h == 0) {
        if (rect.w > 0 && rect.h > 0) out.push_back(rect);
        return;
    }
    const int right = rect.x + rect.w, bottom = rect.y + rect.h;
    if (both.y > rect.y) out.push_back({rect.x, rect.y, rect.w, both.y - rect.y});
    if (both.y + both.h < bottom) out.push_back({rect.x, both.y + both.h, rect.w, bottom - both.y - both.h});
    if (both.x > rect.x) out.push_back({rect.x, both.y, both.x - rect.x, both.h});
    if (both.x + both.w < right) out.push_back({both.x + both.w, both.y, right - both.x - both.w, both.h});
}

void fill(SDL_Surface& canvas, const SDL_Rect& area, const SDL_Rect& clip, SDL_Color colour) {
    const SDL_Rect on = clipped(clipped(area, clip), {0, 0, canvas.w, canvas.h});
    if (on.w == 0 || on.h == 0) return;
    const std::uint32_t a = colour.a;
    if (a == 255) {
        const std::uint32_t pixel = 0xFF000000u | (std::uint32_t(colour.r) << 16) | (std::uint32_t(colour.g) << 8) | colour.b;
        for (int y = on.y; y < on.y + on.h; ++y) std::fill_n(row_of(canvas, on.x, y), on.w, pixel);
        return;
    }
    const std::uint32_t add_rb = ((colour.r * a / 255) << 16) | (colour.b * a / 255);
    const std::uint32_t add_ag = (a << 16) | (colour.g * a / 255);
    for (int y = on.y; y < on.y + on.h; ++y) blend_fill_row(row_of(canvas, on.x, y), on.w, 255 - a, add_rb, add_ag);
}

bool copies_from(const SDL_Surface& picture) {
    return picture.format->format == SDL_PIXELFORMAT_ARGB8888 || picture.format->format == SDL_PIXELFORMAT_ABGR8888;
}

void copy(const SDL_Surface& picture, SDL_Rect from, SDL_Surface& canvas, SDL_Point to, const SDL_Rect& clip,
          bool blend) {
    // The source rectangle inside the picture first, moving the corner with it.
    const SDL_Rect inside = clipped(from, {0, 0, picture.w, picture.h});
    to.x += inside.x - from.x;
    to.y += inside.y - from.y;
    const SDL_Rect on = clipped(clipped({to.x, to.y, inside.w, inside.h}, clip), {0, 0, canvas.w, canvas.h});
    if (on.w == 0 || on.h == 0) return;
    const int sx = inside.x + (on.x - to.x), sy = inside.y + (on.y - to.y);
    const bool argb = is_argb(picture);
    for (int y = 0; y < on.h; ++y) {
        const std::uint32_t* src = row_of(picture, sx, sy + y);
        std::uint32_t* dst = row_of(canvas, on.x, on.y + y);
        if (blend)
            argb ? blend_argb_row(src, dst, on.w) : blend_abgr_row(src, dst, on.w);
        else if (argb)
            std::memcpy(dst, src, std::size_t(on.w) * 4);
        else
            copy_abgr_row(src, dst, on.w);
    }
}

surface_ptr mirrored(const SDL_Surface& picture) {
    surface_ptr out(SDL_CreateRGBSurfaceWithFormat(0, picture.w, picture.h, 32, picture.format->format));
    if (!out) return nullptr;
    for (int y = 0; y < picture.h; ++y) std::reverse_copy(row_of(picture, 0, y), row_of(picture, picture.w, y), row_of(*out, 0, y));
    return out;
}

surface_ptr resampled(const SDL_Surface& picture, const SDL_Rect& from, int w, int h) {
    surface_ptr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, picture.format->format));
    SDL_Rect source = from, whole{0, 0, w, h};
    if (!out || SDL_SoftStretchLinear(const_cast<SDL_Surface*>(&picture), &source, out.get(), &whole) != 0) return nullptr;
    return out;
}

bool show(SDL_Surface& canvas, SDL_Surface& window_surface) {
    if (canvas.w != window_surface.w || canvas.h != window_surface.h) return false;
    const Uint32 format = window_surface.format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) {
        SDL_SetSurfaceBlendMode(&canvas, SDL_BLENDMODE_NONE);
        return SDL_BlitSurface(&canvas, nullptr, &window_surface, nullptr) == 0;
    }
    // The window ignores the padding byte where the canvas keeps alpha.
    if (SDL_MUSTLOCK(&window_surface) && SDL_LockSurface(&window_surface) != 0) return false;
    for (int y = 0; y < canvas.h; ++y)
        std::memcpy(row_of(window_surface, 0, y), row_of(std::as_const(canvas), 0, y), std::size_t(canvas.w) * 4);
    if (SDL_MUSTLOCK(&window_surface)) SDL_UnlockSurface(&window_surface);
    return true;
}

}  // namespace engine::sdl::blit
