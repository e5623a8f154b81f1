// The window backend: a resizable portrait window letterboxing the 1080x1920 canvas (larger on a
// high-density display that the system does not scale for us), the frame loop with real time capped
// at 1/3 s, the mouse, wheel, touches and keys that the game reads, and F11 for full screen.
#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/sdl/display.h"
#include "platform/sdl/renderer.h"
#include "platform/widgets.h"
#include "platform/world.h"

namespace engine::sdl {

class window_backend {
public:
    // Nothing, with the reason in error, when no window can open.
    static std::unique_ptr<window_backend> open(std::string& error);
    ~window_backend();
    window_backend(const window_backend&) = delete;
    window_backend& operator=(const window_backend&) = delete;

    // Plays until the window closes (SIGINT and SIGTERM close it too) or the game asks to quit.
    void run(world& w);
    // One frame of elapsed seconds: this frame's events, the world's step, the drawing. False once
    // the window was closed.
    bool frame(world& w, float elapsed);
    // Shows a message until the window closes.
    void show_until_closed(const std::string& message);

    SDL_Window* window() const { return window_; }

private:
    window_backend(SDL_Window* window, SDL_Renderer* renderer);
    // Reads this frame's events into the input state; false once the window is closed.
    bool poll(const world& w);
    void add_pointer_event(const world& w, pointer_event_kind kind, Uint8 sdl_button, int x, int y, vec2 scroll = {});
    void toggle_full_screen();

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    std::unique_ptr<scene_renderer> scene_;
    window_display display_{window_};
    pointer_router pointer_;
    vec2 mouse_;  // the last pointer position, in reference pixels (y down)
    bool pointer_left_window_ = false;
};

}  // namespace engine::sdl
