// Telling a desktop with a display from a machine without one.
#include "platform/sdl/display.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

namespace engine::sdl {
namespace {

bool set(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

bool draws_nowhere(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

}  // namespace

std::string why_no_display() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen && draws_nowhere(chosen))
        return std::string("no display: SDL_VIDEODRIVER=") + chosen + " shows no window";
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY"))
        return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set (arcade shot draws frames without one)";
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && draws_nowhere(driver))
        return std::string("no display: SDL's ") + driver + " video driver shows no window";
    return {};
}

}  // namespace engine::sdl
