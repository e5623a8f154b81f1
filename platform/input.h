// The input of the current frame as the game reads it: touches with their phase and movement, the
// pointer events of the frame in the order they happened, and the keys pressed. A backend (the window) writes it before each
// frame; headless it stays empty unless a test writes it. The pointer queries answer from the
// frame's events and what the earlier frames left: position, buttons, wheel and movement.
#pragma once
#include <array>
#include <functional>
#include <vector>

#include "platform/math.h"

namespace engine {

class scene_object;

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

// Mouse axes count this much per screen pixel the pointer moves.
inline constexpr float mouse_axis_per_pixel = 0.05f;

// The desktop conveniences the game answers to.
enum class key { escape, left, right };

struct input_state {
    std::vector<touch> touches;
    std::vector<pointer_event> pointer_events;
    std::vector<key> keys_pressed;

    // Where the pointer was and which buttons were down when this frame's events began.
    vec2 screen_before, world_before;
    std::array<bool, 3> down_before{};

    bool key_pressed(key k) const;
    // After this frame's events; a frame without any keeps the last place.
    vec2 pointer_screen() const;
    vec2 pointer_world() const;
    bool went_down(pointer_button b) const;
    bool is_down(pointer_button b) const;
    bool went_up(pointer_button b) const;
    // Wheel notches of the frame, y up.
    vec2 wheel() const;
    // This frame's pointer movement in mouse axis units, y up.
    vec2 pointer_movement() const;
    // The same, counted from b's last press when it went down this frame: movement before a press
    // is no part of a drag that the press starts.
    vec2 movement_since_press(pointer_button b) const;
    // Keeps where the pointer and the buttons ended, then clears what lasts one frame; touches that
    // ended go, the others become stationary.
    void begin_frame();
};

input_state& input();

// What the screen shows at a world point: the front-most object that takes the pointer, as the
// pointer router hits it. The backend that draws registers how; headless nothing is shown and
// nothing is hit.
using hit_test = std::function<scene_object*(vec2 world_point)>;
void set_hit_test(hit_test test);
scene_object* object_at(vec2 world_point);

}  // namespace engine
