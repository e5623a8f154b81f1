/*
 * Decodes encoded picture bytes held in memory into SDL surfaces and notes for each whether it has
 * any transparency. A batch is shared out among the calling thread and a few helpers, which all
 * run the same single-picture decode. A picture that fails carries its error text in its own
 * result, so the rest of the batch goes on.
 */
#include "platform/sdl/sprite_raster.h"

#include <SDL_image.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace engine::sdl {
namespace {

// More threads than this only wait on each other for memory.
constexpr unsigned most_threads = 8;

// Whether every pixel of a decoded picture is fully opaque.
bool fully_opaque(SDL_Surface& surface) {
    if (!surface.format->Amask) return true;
    surface_ptr pixels(SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_ARGB8888, 0));
    // A failed conversion counts as not opaque, since nothing is then known of the pixels.
    if (!pixels) return false;
    SDL_LockSurface(pixels.get());
    bool opaque = true;
    for (int y = 0; y < pixels->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch);
        opaque = std::all_of(row, row + pixels->w, [](Uint32 p) { return (p >> 24) == 0xFF; });
    }
    SDL_UnlockSurface(pixels.get());
    return opaque;
}

// Rounds to the nearest pixel but never below 1: 25 at scale 0.5 gives 13, and 3 at 0.1 gives 1
// instead of an empty side.
int scaled_side(float natural, float scale) { return std::max(1, int(std::lround(natural * scale))); }

}  // namespace

sprite_pixels rasterize(const texture& picture, float scale) {
    sprite_pixels out;
    SDL_RWops* bytes = SDL_RWFromConstMem(picture.bytes.data(), int(picture.bytes.size()));
    if (!bytes) {
        out.error = SDL_GetError();
        return out;
    }
    const bool at_scale = scale != 1 && picture.size.x > 0 && picture.size.y > 0 && IMG_isSVG(bytes);
    out.surface.reset(at_scale ? IMG_LoadSizedSVG_RW(bytes, scaled_side(picture.size.x, scale),
                                                     scaled_side(picture.size.y, scale))
                               : IMG_Load_RW(bytes, 0));
    // Neither load closes the stream, so it is closed once here for both.
    SDL_RWclose(bytes);
    if (!out.surface) {
        out.error = IMG_GetError();
        return out;
    }
    out.opaque = fully_opaque(*out.surface);
    return out;
}

std::vector<sprite_pixels> rasterize_all(const std::vector<const texture*>& pictures, float scale) {
    std::vector<sprite_pixels> out(pictures.size());
    std::atomic<std::size_t> next = 0;
    auto work = [&] {
        // Each index is claimed by one thread, and out already has its full size, so the slots are
        // written without a lock.
        for (std::size_t i = next++; i < pictures.size(); i = next++) out[i] = rasterize(*pictures[i], scale);
    };
    // The count includes the calling thread: 3 pictures on 16 cores give 3, so two threads start.
    // An empty list gives 0 and starts none.
    const unsigned helpers =
        std::min<std::size_t>({std::max(1u, std::thread::hardware_concurrency()), most_threads, pictures.size()});
    std::vector<std::jthread> threads;
    for (unsigned i = 1; i < helpers; ++i) threads.emplace_back(work);
    work();
    threads.clear();  // joins them
    // What the helpers allocated for parsing stays in their own malloc arenas unless handed back.
    if (helpers > 1) malloc_trim(0);
    return out;
}

}  // namespace engine::sdl
