// The window backend: a resizable portrait window letterboxing the 1080x1920 canvas (larger on a
// high-density display that the system does not scale for us), frames in real time capped at 1/3 s,
// the mouse, wheel, touches and keys that the game reads, F11 for full screen, the browser for
// links and the mixer for sound.
#pragma once
#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/sdl/display.h"
#include "platform/sdl/renderer.h"
#include "platform/widgets.h"
#include "platform/world.h"

namespace engine::sdl {

class window_backend final : public backend {
public:
    // Nothing, with the reason in error, when no window can open.
    static std::unique_ptr<window_backend> open(std::string& error);
    ~window_backend();
    window_backend(const window_backend&) = delete;
    window_backend& operator=(const window_backend&) = delete;

    const char* name() const override { return "window"; }
    // This frame's events, and every pointer event of them routed to the scene. False once the window
    // was closed (SIGINT and SIGTERM close it too).
    bool poll_input(world& w) override;
    // The frame drawn and shown.
    void present(world& w) override;
    bool open_link(const std::string& link) override;
    std::unique_ptr<audio_backend> open_audio() override;
    bool capture_frame(const world& w, const std::filesystem::path& file, std::string& error) override;

    // Shows a message until the window closes.
    void show_until_closed(const std::string& message);

    SDL_Window* window() const { return window_; }

private:
    window_backend(SDL_Window* window, SDL_Renderer* renderer);
    // Reads this frame's events into the input state; false once the window is closed.
    bool poll(const world& w);
    void route_pointer_events(const world& w);
    void add_pointer_event(const world& w, pointer_event_kind kind, Uint8 sdl_button, int x, int y, vec2 scroll = {});
    void toggle_full_screen();
    void pace_frame();
    SDL_Surface* sized_window_surface();
    void show_canvas(SDL_Surface& shown);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    surface_ptr canvas_;  // the frame as drawn, at the window surface's size
    std::unique_ptr<scene_renderer> scene_;
    window_display display_{window_};
    pointer_router pointer_;
    vec2 mouse_;  // the last pointer position, in reference pixels (y down)
    bool pointer_left_window_ = false;
    bool presented_ = false;
    std::chrono::steady_clock::time_point next_refresh_;
};

}  // namespace engine::sdl
