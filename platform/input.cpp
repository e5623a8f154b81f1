// The one input state of the process and the registered hit test.
#include "platform/input.h"

#include <algorithm>
#include <cstddef>

namespace engine {
namespace {

// Answers what the pointer and keys did this frame by replaying the frame's events over the state
// saved before them. begin_frame folds those events into the saved state and clears them, so it
// must run after one frame has been read and before the next one's events are written. One
// input_state and one hit-test callback serve the whole process.
std::size_t index_of(pointer_button b) { return static_cast<std::size_t>(b); }

bool any_of_kind(const std::vector<pointer_event>& events, pointer_event_kind kind, pointer_button b) {
    return std::ranges::any_of(events, [&](const pointer_event& e) { return e.kind == kind && e.button == b; });
}

hit_test& hit_test_slot() {
    static hit_test test;
    return test;
}

}  // namespace

bool input_state::key_pressed(key k) const { return std::ranges::find(keys_pressed, k) != keys_pressed.end(); }

// The last event of whatever kind gives the place, so scrolls and releases must carry their
// position too.
vec2 input_state::pointer_screen() const { return pointer_events.empty() ? screen_before : pointer_events.back().screen; }

vec2 input_state::pointer_world() const { return pointer_events.empty() ? world_before : pointer_events.back().world; }

bool input_state::went_down(pointer_button b) const { return any_of_kind(pointer_events, pointer_event_kind::pressed, b); }

bool input_state::went_up(pointer_button b) const { return any_of_kind(pointer_events, pointer_event_kind::released, b); }

// The last press or release wins: a press and release within one frame leaves this false, while
// went_down and went_up are both true.
bool input_state::is_down(pointer_button b) const {
    bool down = down_before[index_of(b)];
    for (const pointer_event& e : pointer_events) {
        if (e.button != b) continue;
        if (e.kind == pointer_event_kind::pressed) down = true;
        if (e.kind == pointer_event_kind::released) down = false;
    }
    return down;
}

vec2 input_state::wheel() const {
    vec2 sum;
    for (const pointer_event& e : pointer_events)
        if (e.kind == pointer_event_kind::scrolled) sum = sum + e.scroll;
    return sum;
}

vec2 input_state::pointer_movement() const { return (pointer_screen() - screen_before) * mouse_axis_per_pixel; }

// With the pointer at x 100 before the frame, a press at 140 and an end at 160, this gives (160 -
// 140) * 0.05 = 1, not 3. With no press this frame it equals pointer_movement.
vec2 input_state::movement_since_press(pointer_button b) const {
    vec2 from = screen_before;
    for (const pointer_event& e : pointer_events)
        if (e.kind == pointer_event_kind::pressed && e.button == b) from = e.screen;
    return (pointer_screen() - from) * mouse_axis_per_pixel;
}

void input_state::begin_frame() {
    // The queries below read both the events and the old saved values, so everything is saved
    // before the events are cleared.
    for (pointer_button b : {pointer_button::left, pointer_button::right, pointer_button::middle})
        down_before[index_of(b)] = is_down(b);
    screen_before = pointer_screen();
    world_before = pointer_world();
    pointer_events.clear();
    keys_pressed.clear();
    std::erase_if(touches, [](const touch& t) { return t.phase == touch_phase::ended || t.phase == touch_phase::cancelled; });
    // Touches that go on lose their movement too, so a frame without news reads as a zero delta.
    for (touch& t : touches) t = {touch_phase::stationary, {}};
}

input_state& input() {
    static input_state state;
    return state;
}

void set_hit_test(hit_test test) { hit_test_slot() = std::move(test); }

// With no test registered, or an empty one, nothing is hit.
scene_object* object_at(vec2 world_point) { return hit_test_slot() ? hit_test_slot()(world_point) : nullptr; }

}  // namespace engine
