// The input of the current frame as the game reads it: touches with their phase and movement, the
// mouse button's press, hold and release, the horizontal mouse axis, the pointer events of the frame
// in the order they happened, and the keys pressed. A backend (the window) writes it before each
// frame; headless it stays empty unless a test writes it.
#pragma once
#include <vector>

#include "platform/math.h"

namespace engine {

enum class touch_phase { began, moved, stationary, ended, cancelled };

struct touch {
    touch_phase phase = touch_phase::began;
    vec2 delta_position;  // movement during this frame, in screen pixels
};

enum class pointer_button { left = 0, right = 1, middle = 2 };

enum class pointer_event_kind { pressed, released, moved, scrolled };

// One thing the pointer did. Screen positions are reference-canvas pixels with the origin at the
// lower-left corner and y up; world positions are where that lands in the scene, for hit tests.
struct pointer_event {
    pointer_event_kind kind = pointer_event_kind::moved;
    pointer_button button = pointer_button::left;  // pressed and released only
    vec2 screen;
    vec2 world;
    vec2 scroll;  // wheel notches, y up (scrolled only)
};

// The desktop conveniences the game answers to.
enum class key { escape, left, right };

struct input_state {
    std::vector<touch> touches;
    bool mouse_pressed = false;   // the left button went down this frame
    bool mouse_held = false;      // the left button is down
    bool mouse_released = false;  // the left button went up this frame
    float mouse_axis_x = 0;       // horizontal mouse movement this frame, in axis units
    std::vector<pointer_event> pointer_events;
    std::vector<key> keys_pressed;

    bool key_pressed(key k) const;
    // Clears what lasts one frame; touches that ended go, the others become stationary.
    void begin_frame();
};

input_state& input();

}  // namespace engine
