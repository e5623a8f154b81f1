// The offscreen frame: no video subsystem, so it works with no display server at all.
#include "platform/sdl/offscreen.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <memory>

#include "platform/sdl/renderer.h"
#include "platform/sdl/sprite_raster.h"

namespace engine::sdl {
namespace {

struct text_library {
    bool ready = TTF_Init() == 0;
    ~text_library() {
        if (ready) TTF_Quit();
    }
};

}  // namespace

bool save_frame_png(const world& w, const std::filesystem::path& file, std::string& error) {
    const text_library text;
    if (!text.ready) {
        error = std::string("the font library cannot start: ") + TTF_GetError();
        return false;
    }
    surface_ptr surface(
        SDL_CreateRGBSurfaceWithFormat(0, reference_width, reference_height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        error = std::string("no memory for the frame: ") + SDL_GetError();
        return false;
    }
    {
        scene_renderer scene(surface.get());
        if (!scene.ready()) {
            error = std::string("the software renderer cannot start: ") + SDL_GetError();
            return false;
        }
        scene.draw(w);
    }
    // The file is closed here, not by the PNG writer, which ignores a failing close: the last bytes
    // reach the disk only then.
    SDL_RWops* out = SDL_RWFromFile(file.string().c_str(), "wb");
    if (!out) {
        error = "cannot write " + file.string() + ": " + SDL_GetError();
        return false;
    }
    const bool written = IMG_SavePNG_RW(surface.get(), out, 0) == 0;
    if (!written) error = "cannot write " + file.string() + ": " + IMG_GetError();
    if (SDL_RWclose(out) != 0 && written) error = "cannot write " + file.string() + ": " + SDL_GetError();
    return error.empty();
}

}  // namespace engine::sdl
