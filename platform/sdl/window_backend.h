// The window backend: a resizable 540x960 window letterboxing the 1080x1920 canvas, the frame loop
// with real time capped at 1/3 s, and the mouse and touch that the game reads and clicks with.
#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/sdl/renderer.h"
#include "platform/world.h"

namespace engine::sdl {

class window_backend {
public:
    // Nothing, with the reason in error, when no window can open.
    static std::unique_ptr<window_backend> open(std::string& error);
    ~window_backend();
    window_backend(const window_backend&) = delete;
    window_backend& operator=(const window_backend&) = delete;

    // Plays until the window closes or the game asks to quit.
    void run(world& w);
    // Shows a message until the window closes.
    void show_until_closed(const std::string& message);

private:
    window_backend(SDL_Window* window, SDL_Renderer* renderer);
    // Reads this frame's events into the input state; false once the window is closed.
    bool poll(const world& w);
    void click_at(const world& w, vec2 reference_point);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    std::unique_ptr<scene_renderer> scene_;
    handle pressed_;          // the button under the pointer when it went down
    bool first_motion_ = true;
};

}  // namespace engine::sdl
