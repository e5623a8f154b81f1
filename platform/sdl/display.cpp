// Telling a desktop with a display from a machine without one, and the window as the game's screen.
#include "platform/sdl/display.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/sdl/renderer.h"
#include "platform/widgets.h"
#include "platform/world.h"

namespace engine::sdl {
namespace {

bool set(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

bool draws_nowhere(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

scene_object* drawn_at(vec2 world_point) {
    std::vector<scene_object*> drawn;
    visit_in_draw_order(world::current(), [&drawn](scene_object& o) { drawn.push_back(&o); });
    return front_most_at(world_point, drawn);
}

cursor_lock lock_of(SDL_Window* window) {
    if (SDL_GetRelativeMouseMode()) return cursor_lock::locked;
    return SDL_GetWindowMouseGrab(window) ? cursor_lock::confined : cursor_lock::none;
}

bool waits_for_blank(SDL_Window* window) {
    SDL_RendererInfo info{};
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

}  // namespace

std::string why_no_display() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen && draws_nowhere(chosen))
        return std::string("no display: SDL_VIDEODRIVER=") + chosen + " shows no window";
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY"))
        return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set (arcade shot draws frames without one)";
    // SDL falls back to a driver that draws nowhere when the named display cannot be reached.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && draws_nowhere(driver)) {
        const char* named = set("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : std::getenv("DISPLAY");
        return std::string("no display: cannot open ") + named + " (SDL fell back to its " + driver +
               " video driver, which shows no window)";
    }
    return {};
}

// The cursor starts as SDL has it, so whatever the game asked of it before the window opened is
// applied by the first frame; size, mode and vertical sync are the window's own.
window_display::window_display(SDL_Window* window) : window_(window) {
    read_back(display());
    applied_.resolution = display().resolution;
    applied_.fullscreen = display().fullscreen;
    display().vsync_count = applied_.vsync_count = waits_for_blank(window) ? 1 : 0;
    set_hit_test(drawn_at);
}

// The cursor is the mouse's, not the window's: the next window must not inherit a hidden or locked one.
window_display::~window_display() {
    set_hit_test({});
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_ShowCursor(SDL_ENABLE);
    SDL_SetCursor(SDL_GetDefaultCursor());
}

void window_display::apply() {
    display_state& wanted = display();
    apply_screen(wanted);
    apply_vsync(wanted);
    apply_cursor(wanted);
}

// A renderer waits for every blank or for none: any positive count waits.
void window_display::apply_vsync(display_state& wanted) {
    if (wanted.vsync_count == applied_.vsync_count) return;
    SDL_Renderer* renderer = SDL_GetRenderer(window_);
    if (!renderer || SDL_RenderSetVSync(renderer, wanted.vsync_count > 0 ? 1 : 0) != 0) {
        log_warning(std::string("vertical sync cannot change: ") + SDL_GetError());
        wanted.vsync_count = applied_.vsync_count;
        return;
    }
    applied_.vsync_count = wanted.vsync_count;
}

// The size goes first: SDL keeps it as the windowed size while the window fills the screen.
void window_display::apply_screen(display_state& wanted) {
    if (wanted.resolution != applied_.resolution) {
        int points_w = 0, points_h = 0, pixels_w = 0, pixels_h = 0;
        SDL_GetWindowSize(window_, &points_w, &points_h);
        SDL_GetWindowSizeInPixels(window_, &pixels_w, &pixels_h);
        if (wanted.resolution.width <= 0 || wanted.resolution.height <= 0 || pixels_w <= 0 || pixels_h <= 0)
            log_warning("screen size " + std::to_string(wanted.resolution.width) + "x" +
                        std::to_string(wanted.resolution.height) + " cannot be set; the window keeps its size");
        else
            SDL_SetWindowSize(window_, int(std::lround(double(wanted.resolution.width) * points_w / pixels_w)),
                              int(std::lround(double(wanted.resolution.height) * points_h / pixels_h)));
    }
    if (wanted.fullscreen != applied_.fullscreen &&
        SDL_SetWindowFullscreen(window_, wanted.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log_warning(std::string("full-screen mode cannot change: ") + SDL_GetError());
    read_back(wanted);
    applied_.resolution = wanted.resolution;
    applied_.fullscreen = wanted.fullscreen;
}

void window_display::apply_cursor(display_state& wanted) {
    if (wanted.cursor_visible != applied_.cursor_visible) {
        SDL_ShowCursor(wanted.cursor_visible ? SDL_ENABLE : SDL_DISABLE);
        applied_.cursor_visible = wanted.cursor_visible;
    }
    if (wanted.cursor_lock_mode != applied_.cursor_lock_mode) {
        if (SDL_SetRelativeMouseMode(wanted.cursor_lock_mode == cursor_lock::locked ? SDL_TRUE : SDL_FALSE) != 0)
            log_warning(std::string("the cursor cannot be locked: ") + SDL_GetError());
        SDL_SetWindowMouseGrab(window_, wanted.cursor_lock_mode == cursor_lock::confined ? SDL_TRUE : SDL_FALSE);
        wanted.cursor_lock_mode = applied_.cursor_lock_mode = lock_of(window_);
    }
    if (wanted.cursor_image != applied_.cursor_image || wanted.cursor_hot_spot != applied_.cursor_hot_spot)
        apply_cursor_image(wanted);
}

// The hot spot counts texture pixels from the image's upper-left corner and is kept on the image.
void window_display::apply_cursor_image(const display_state& wanted) {
    applied_.cursor_image = wanted.cursor_image;
    applied_.cursor_hot_spot = wanted.cursor_hot_spot;
    SDL_SetCursor(SDL_GetDefaultCursor());
    cursor_.reset();
    const texture* image = wanted.cursor_image.get();
    if (!image) return;
    SDL_Surface* surface = IMG_Load_RW(SDL_RWFromConstMem(image->bytes.data(), int(image->bytes.size())), 1);
    if (!surface) {
        log_warning("cursor " + image->path + " cannot be decoded: " + IMG_GetError());
        return;
    }
    const int x = std::clamp(int(std::lround(wanted.cursor_hot_spot.x)), 0, surface->w - 1);
    const int y = std::clamp(int(std::lround(wanted.cursor_hot_spot.y)), 0, surface->h - 1);
    cursor_.reset(SDL_CreateColorCursor(surface, x, y));
    SDL_FreeSurface(surface);
    if (!cursor_) {
        log_warning("cursor " + image->path + " cannot be made: " + SDL_GetError());
        return;
    }
    SDL_SetCursor(cursor_.get());
}

void window_display::read_back(display_state& state) {
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(window_, &width, &height);
    state.resolution = {width, height};
    state.fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

}  // namespace engine::sdl
