// Whether a window opened here can be seen: a desktop session names its display server in the
// environment, and SDL's offscreen and dummy video drivers draw nowhere. And the window as the
// game's screen: the cursor and screen settings the game asks for, applied to it.
#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/display.h"

namespace engine::sdl {

// Why no window would be seen, or empty. Before SDL's video starts it reads the environment; after,
// the driver SDL chose too.
std::string why_no_display();

// Applies, once a frame, what the game last asked of the cursor (shown, locked or confined, its
// image and hot spot) and of the screen (size in pixels, full screen, vertical sync) to the window,
// and writes back what the window really is, so a window the player resized or filled with F11
// reads as it is. While it lives, the pointer's hit tests see what the window draws.
class window_display {
public:
    // Adopts the window's size, mode and vertical sync as the screen's.
    explicit window_display(SDL_Window* window);
    ~window_display();
    window_display(const window_display&) = delete;
    window_display& operator=(const window_display&) = delete;

    void apply();

private:
    struct cursor_closer {
        void operator()(SDL_Cursor* c) const { SDL_FreeCursor(c); }
    };

    void apply_screen(display_state& wanted);
    void apply_vsync(display_state& wanted);
    void apply_cursor(display_state& wanted);
    void apply_cursor_image(const display_state& wanted);
    void read_back(display_state& state);

    SDL_Window* window_;
    display_state applied_;  // as the window was after the last frame
    std::unique_ptr<SDL_Cursor, cursor_closer> cursor_;
};

}  // namespace engine::sdl
