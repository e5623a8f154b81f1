// Our own pixel loops for the frame's commonest draws onto an ARGB8888 canvas: solid and translucent
// fills and unscaled copies of pictures, plain or alpha-blended. Each writes exactly the bytes SDL's
// software blits write for the same draw (its blend arithmetic differs by source format), so a
// frame is the same picture whichever of the two drew each part; only faster.
#pragma once
#include <SDL.h>

#include <vector>

#include "platform/sdl/sprite_raster.h"

namespace engine::sdl::blit {

// The part of rect inside clip; w or h is 0 when they do not meet.
SDL_Rect clipped(const SDL_Rect& rect, const SDL_Rect& clip);

// Whether inner lies wholly inside outer (an empty inner does not).
bool contains(const SDL_Rect& outer, const SDL_Rect& inner);

// Appends the parts of rect outside cut (at most four rectangles; rect itself when they do not meet).
void subtract(const SDL_Rect& rect, const SDL_Rect& cut, std::vector<SDL_Rect>& out);

// Fills the area's part inside clip: a colour at full strength replaces the pixels, a translucent
// one blends over them as SDL_BLENDMODE_BLEND does.
void fill(SDL_Surface& canvas, const SDL_Rect& area, const SDL_Rect& clip, SDL_Color colour);

// Whether copy() takes pictures of this surface's format.
bool copies_from(const SDL_Surface& picture);

// Copies the picture's `from` rectangle with its corner at `to`, the part inside clip (and inside
// the picture): replacing the pixels, or blending by each source pixel's alpha as
// SDL_BLENDMODE_BLEND does.
void copy(const SDL_Surface& picture, SDL_Rect from, SDL_Surface& canvas, SDL_Point to, const SDL_Rect& clip,
          bool blend);

// The picture mirrored left to right, in its own format.
surface_ptr mirrored(const SDL_Surface& picture);

// The picture's `from` rectangle resampled to w x h, in its own format, as SDL's renderer resamples
// a picture drawn at another size with linear filtering.
surface_ptr resampled(const SDL_Surface& picture, const SDL_Rect& from, int w, int h);

// The finished canvas onto a window's surface of the same size: row copies where the window keeps
// pixels as the canvas does, SDL's conversion otherwise.
bool show(SDL_Surface& canvas, SDL_Surface& window_surface);

}  // namespace engine::sdl::blit
