// The one input state of the process.
#include "platform/input.h"

#include <algorithm>

namespace engine {

bool input_state::key_pressed(key k) const { return std::ranges::find(keys_pressed, k) != keys_pressed.end(); }

void input_state::begin_frame() {
    mouse_pressed = mouse_released = false;
    mouse_axis_x = 0;
    pointer_events.clear();
    keys_pressed.clear();
    std::erase_if(touches, [](const touch& t) { return t.phase == touch_phase::ended || t.phase == touch_phase::cancelled; });
    for (touch& t : touches) t = {touch_phase::stationary, {}};
}

input_state& input() {
    static input_state state;
    return state;
}

}  // namespace engine
