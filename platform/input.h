// The pointer input of the current frame as the game reads it: touches with their phase and
// movement, the mouse button's press, hold and release, and the horizontal mouse axis. A backend
// (the window) writes it before each frame; headless it stays empty unless a test writes it.
#pragma once
#include <vector>

#include "platform/math.h"

namespace engine {

enum class touch_phase { began, moved, stationary, ended, cancelled };

struct touch {
    touch_phase phase = touch_phase::began;
    vec2 delta_position;  // movement during this frame, in screen pixels
};

struct input_state {
    std::vector<touch> touches;
    bool mouse_pressed = false;   // the button went down this frame
    bool mouse_held = false;      // the button is down
    bool mouse_released = false;  // the button went up this frame
    float mouse_axis_x = 0;       // horizontal mouse movement this frame, in axis units
};

input_state& input();

}  // namespace engine
