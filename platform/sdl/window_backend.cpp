// The window loop. Clicks follow the usual rule: press and release on the same button, and only the
// front-most hit graphic counts, so a panel blocks the buttons behind it.
#include "platform/sdl/window_backend.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/application.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/process_age.h"
#include "platform/widgets.h"

namespace engine::sdl {
namespace {

constexpr int window_width = 540;
constexpr int window_height = 960;
// A stalled window must not make the world leap.
constexpr float longest_frame = 1.0f / 3;
// The game's horizontal axis counts a tenth per screen pixel of the half-size window.
constexpr float axis_per_reference_pixel = 0.05f;

bool hit_target(const scene_object& object) {
    for (const graphic* g : object.get_components<graphic>())
        if (g->active_and_enabled() && g->hit_target) return true;
    return false;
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
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Window* window = SDL_CreateWindow("游戏厅", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window_width,
                                          window_height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        error = std::string("no window can open: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        error = std::string("no renderer for the window: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_RenderSetLogicalSize(renderer, reference_width, reference_height);
    return std::unique_ptr<window_backend>(new window_backend(window, renderer));
}

window_backend::window_backend(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), renderer_(renderer), scene_(std::make_unique<scene_renderer>(renderer)) {}

window_backend::~window_backend() {
    scene_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    TTF_Quit();
}

void window_backend::run(world& w) {
    bool first_frame = true;
    Uint64 last = SDL_GetPerformanceCounter();
    while (!quit_requested() && poll(w)) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const float elapsed = float(double(now - last) / double(SDL_GetPerformanceFrequency()));
        last = now;
        w.step(std::min(elapsed, longest_frame));
        scene_->draw(w);
        SDL_RenderPresent(renderer_);
        if (std::exchange(first_frame, false)) log_first_frame();
        SDL_Delay(1);  // a software renderer has no vertical sync to wait on
    }
}

void window_backend::show_until_closed(const std::string& message) {
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT) return;
        scene_->draw_message(message);
        SDL_RenderPresent(renderer_);
    }
}

bool window_backend::poll(const world& w) {
    input_state& in = input();
    in.mouse_pressed = in.mouse_released = false;
    in.mouse_axis_x = 0;
    std::erase_if(in.touches, [](const touch& t) { return t.phase == touch_phase::ended || t.phase == touch_phase::cancelled; });
    for (touch& t : in.touches) t = {touch_phase::stationary, {}};
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: return false;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button != SDL_BUTTON_LEFT) break;
                in.mouse_pressed = in.mouse_held = true;
                click_at(w, {float(event.button.x), float(event.button.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button != SDL_BUTTON_LEFT) break;
                in.mouse_released = true;
                in.mouse_held = false;
                click_at(w, {float(event.button.x), float(event.button.y)});
                pressed_ = {};
                break;
            case SDL_MOUSEMOTION: in.mouse_axis_x += float(event.motion.xrel) * axis_per_reference_pixel; break;
            case SDL_FINGERDOWN: in.touches.assign(1, {touch_phase::began, {}}); break;
            case SDL_FINGERMOTION:
                if (!in.touches.empty())
                    in.touches.front() = {touch_phase::moved, {event.tfinger.dx * reference_width,
                                                               -event.tfinger.dy * reference_height}};
                break;
            case SDL_FINGERUP:
                if (!in.touches.empty()) in.touches.front().phase = touch_phase::ended;
                break;
            default: break;
        }
    }
    return true;
}

// Called on press (remembers the button) and on release (clicks it if it is still under the pointer).
void window_backend::click_at(const world& w, vec2 reference_point) {
    const vec2 point = canvas_mapping::of(w).to_world(reference_point);
    std::vector<scene_object*> drawn;
    visit_in_draw_order(w, [&drawn](scene_object& o) { drawn.push_back(&o); });
    button* hit = nullptr;
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        const rect_transform* rect = (*it)->rect();
        if (!rect || !(hit_target(**it) || (*it)->get_component<button>()) || !rect->contains_world_point(point))
            continue;
        hit = (*it)->get_component_in_parent<button>();
        break;
    }
    const bool pressing = input().mouse_held;
    if (pressing) {
        pressed_ = hit ? hit->id() : handle{};
    } else if (hit && hit->id() == pressed_) {
        hit->click();
    }
}

}  // namespace engine::sdl
