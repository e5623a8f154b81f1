// The window backend. Every pointer event of a frame goes through the pointer router before the world
// steps, each against the scene as the previous one left it (a click that opens a panel blocks the
// next press behind it).
#include "platform/sdl/window_backend.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/audio.h"
#include "platform/input.h"
#include "platform/link_opener.h"
#include "platform/log.h"
#include "platform/process_age.h"
#include "platform/sdl/blit.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/widgets.h"

namespace engine::sdl {
namespace {

constexpr int window_width = 540;
constexpr int window_height = 960;
// A stalled window must not make the world leap.
constexpr float longest_frame = 1.0f / 3;
// What a desktop counts as one density step.
constexpr float standard_dpi = 96;

bool button_of(Uint8 sdl_button, pointer_button& out) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT: out = pointer_button::left; return true;
        case SDL_BUTTON_RIGHT: out = pointer_button::right; return true;
        case SDL_BUTTON_MIDDLE: out = pointer_button::middle; return true;
        default: return false;
    }
}

// The display's density in steps of the standard desktop: from its reported dots per inch, else from
// the scale the desktop asks toolkits for.
float display_density(int display) {
    float dpi = 0;
    if (SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0) return dpi / standard_dpi;
    for (const char* name : {"GDK_SCALE", "QT_SCALE_FACTOR"}) {
        const char* text = std::getenv(name);
        if (!text) continue;
        char* end = nullptr;
        const float scale = std::strtof(text, &end);
        if (end != text && scale >= 1 && scale <= 4) return scale;
    }
    return 1;
}

// Where the system already gives the renderer more pixels than the window has points, it scales for
// us; otherwise a dense display gets a window of as many more pixels as the density says, within
// the usable area of the display.
void fit_to_density(SDL_Window* window, SDL_Renderer* renderer) {
    int points_w = 0, points_h = 0, pixels_w = 0, pixels_h = 0;
    SDL_GetWindowSize(window, &points_w, &points_h);
    if (SDL_GetRendererOutputSize(renderer, &pixels_w, &pixels_h) != 0 || pixels_w > points_w) return;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
    const float wanted = std::round(display_density(display));
    const float fits = std::min(float(usable.w) / window_width, float(usable.h) / window_height);
    const float scale = std::min(wanted, std::floor(fits * 10) / 10);
    if (scale <= 1) return;
    SDL_SetWindowSize(window, int(window_width * scale), int(window_height * scale));
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

// Once per run: how long the player waited for the game to show.
void log_first_frame() {
    const std::optional<double> age = process_age_ms();
    log_info(age ? "first frame presented " + std::to_string(std::lround(*age)) + " ms after the process started"
                 : std::string("first frame presented (the process start time is unknown)"));
}

}  // namespace

std::unique_ptr<window_backend> window_backend::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        error = std::string("no window can open: ") + SDL_GetError();
        return nullptr;
    }
    // The window shows a canvas drawn in memory as the screenshots are, copied onto its surface.
    // Asking SDL not to probe for an accelerated framebuffer keeps the GL driver, tens of megabytes
    // resident, out of the process.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow("游戏厅", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window_width,
                                          window_height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        error = std::string("no window can open: ") + SDL_GetError();
        return nullptr;
    }
    // The window's own renderer draws nothing: its logical size gives the mouse events in reference
    // pixels. Vertical sync is asked for as from an accelerated renderer; the software one only notes
    // it, and the window paces its presents itself (pace_frame).
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        error = std::string("no renderer for the window: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    fit_to_density(window, renderer);
    SDL_RenderSetLogicalSize(renderer, reference_width, reference_height);
    return std::unique_ptr<window_backend>(new window_backend(window, renderer));
}

window_backend::window_backend(SDL_Window* window, SDL_Renderer* renderer)
    : backend(std::make_unique<real_time_clock>(longest_frame)),
      window_(window),
      renderer_(renderer) {}

window_backend::~window_backend() {
    scene_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    TTF_Quit();
}

bool window_backend::poll_input(world& w) {
    if (!poll(w)) return false;
    route_pointer_events(w);
    return true;
}

void window_backend::route_pointer_events(const world& w) {
    for (const pointer_event& event : input().pointer_events) {
        std::vector<scene_object*> drawn;
        visit_in_draw_order(w, [&drawn](scene_object& o) { drawn.push_back(&o); });
        pointer_.dispatch(event, drawn);
    }
    if (pointer_left_window_) {
        pointer_event last;
        last.screen = {mouse_.x, float(reference_height) - mouse_.y};
        pointer_.pointer_gone(last);
        pointer_left_window_ = false;
    }
}

void window_backend::present(world& w) {
    display_.apply();
    if (SDL_Surface* shown = sized_window_surface()) {
        scene_->draw(w);
        show_canvas(*shown);
    }
    if (!std::exchange(presented_, true)) log_first_frame();
    pace_frame();
}

// The window's surface, with the canvas at its size. SDL makes a new surface after a resize; the
// canvas follows, keeping the pictures already decoded.
SDL_Surface* window_backend::sized_window_surface() {
    SDL_Surface* shown = SDL_GetWindowSurface(window_);
    if (!shown) {
        log_error(std::string("the window cannot be drawn: ") + SDL_GetError());
        return nullptr;
    }
    if (canvas_ && canvas_->w == shown->w && canvas_->h == shown->h) return shown;
    surface_ptr fresh(SDL_CreateRGBSurfaceWithFormat(0, shown->w, shown->h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!fresh) {
        log_error(std::string("no memory for the window's picture: ") + SDL_GetError());
        return nullptr;
    }
    if (scene_)
        scene_->retarget(fresh.get());
    else
        scene_ = std::make_unique<scene_renderer>(fresh.get());
    canvas_ = std::move(fresh);
    return scene_->ready() ? shown : nullptr;
}

void window_backend::show_canvas(SDL_Surface& shown) {
    if (!blit::show(*canvas_, shown)) log_error(std::string("the window cannot be drawn: ") + SDL_GetError());
    SDL_UpdateWindowSurface(window_);
}

// With vertical sync on, a frame lasts at least one refresh of the display, which the software
// renderer does not wait for; without it a millisecond keeps the loop from spinning.
void window_backend::pace_frame() {
    SDL_RendererInfo info{};
    SDL_DisplayMode mode{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_PRESENTVSYNC)) {
        SDL_Delay(1);
        return;
    }
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    const int rate = SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    const auto now = std::chrono::steady_clock::now();
    const auto refresh = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / rate));
    // A frame that ran late starts the count again instead of hurrying the next ones.
    next_refresh_ = std::max(next_refresh_ + refresh, now);
    std::this_thread::sleep_until(next_refresh_);
}

bool window_backend::open_link(const std::string& link) { return open_in_browser(link); }

std::unique_ptr<audio_backend> window_backend::open_audio() { return open_mixer_backend(); }

bool window_backend::capture_frame(const world& w, const std::filesystem::path& file, std::string& error) {
    return save_frame_png(w, file, error);
}

void window_backend::show_until_closed(const std::string& message) {
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT) return;
        if (SDL_Surface* shown = sized_window_surface()) {
            scene_->draw_message(message);
            show_canvas(*shown);
        }
    }
}

bool window_backend::poll(const world& w) {
    input_state& in = input();
    in.begin_frame();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: return false;
            case SDL_MOUSEBUTTONDOWN:
                add_pointer_event(w, pointer_event_kind::pressed, event.button.button, event.button.x, event.button.y);
                break;
            case SDL_MOUSEBUTTONUP:
                add_pointer_event(w, pointer_event_kind::released, event.button.button, event.button.x, event.button.y);
                break;
            case SDL_MOUSEMOTION:
                add_pointer_event(w, pointer_event_kind::moved, 0, event.motion.x, event.motion.y);
                break;
            case SDL_MOUSEWHEEL:
                add_pointer_event(w, pointer_event_kind::scrolled, 0, int(mouse_.x), int(mouse_.y),
                                  {event.wheel.preciseX, event.wheel.preciseY});
                break;
            case SDL_FINGERDOWN: in.touches.assign(1, {touch_phase::began, {}}); break;
            case SDL_FINGERMOTION:
                if (!in.touches.empty())
                    in.touches.front() = {touch_phase::moved, {event.tfinger.dx * reference_width,
                                                               -event.tfinger.dy * reference_height}};
                break;
            case SDL_FINGERUP:
                if (!in.touches.empty()) in.touches.front().phase = touch_phase::ended;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_LEAVE) pointer_left_window_ = true;
                break;
            case SDL_KEYDOWN:
                if (event.key.repeat) break;
                switch (event.key.keysym.sym) {
                    case SDLK_ESCAPE: in.keys_pressed.push_back(key::escape); break;
                    case SDLK_LEFT: in.keys_pressed.push_back(key::left); break;
                    case SDLK_RIGHT: in.keys_pressed.push_back(key::right); break;
                    case SDLK_F11: toggle_full_screen(); break;
                    default: break;
                }
                break;
            default: break;
        }
    }
    return true;
}

// SDL gives mouse positions in reference pixels already (the renderer's logical size), y down.
void window_backend::add_pointer_event(const world& w, pointer_event_kind kind, Uint8 sdl_button, int x, int y,
                                       vec2 scroll) {
    pointer_event e;
    e.kind = kind;
    if ((kind == pointer_event_kind::pressed || kind == pointer_event_kind::released) && !button_of(sdl_button, e.button))
        return;
    mouse_ = {float(x), float(y)};
    e.screen = {mouse_.x, float(reference_height) - mouse_.y};
    e.world = canvas_mapping::of(w).to_world(mouse_);
    e.scroll = scroll;
    input().pointer_events.push_back(e);
}

void window_backend::toggle_full_screen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace engine::sdl
