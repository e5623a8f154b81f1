// Sprite pictures turned into pixels at the size the screen shows them: an SVG is rasterized at its
// natural size times the output scale, so the window draws it pixel for pixel instead of shrinking a
// full-size picture every frame; a PNG keeps its own pixels.
#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sprite.h"

namespace engine::sdl {

struct surface_closer {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using surface_ptr = std::unique_ptr<SDL_Surface, surface_closer>;

struct sprite_pixels {
    surface_ptr surface;  // none when the picture cannot be decoded
    bool opaque = false;  // every pixel fully opaque
    std::string error;    // why there is no surface
};

// The picture at output scale (output pixels per reference pixel). Safe to call from any thread.
sprite_pixels rasterize(const texture& picture, float scale);

// The pictures rasterized side by side on a few threads, in the order given.
std::vector<sprite_pixels> rasterize_all(const std::vector<const texture*>& pictures, float scale);

}  // namespace engine::sdl
