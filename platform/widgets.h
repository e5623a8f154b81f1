// UI widgets as plain components: state and events; the renderer draws them. The pointer router
// turns the frame's pointer events into what the widgets under the pointer do.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/colour.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/signal.h"
#include "platform/sprite.h"

namespace engine {

// Marks the root of a UI tree; its rect is the reference canvas.
class canvas : public component {
public:
    static constexpr std::string_view type_name = "Canvas";
    int sort_order = 0;
};

// Base of the widgets that the pointer can hit.
class graphic : public component {
public:
    colour tint;
    bool hit_target = true;
};

class button : public component {
public:
    static constexpr std::string_view type_name = "Button";
    bool interactable = true;
    signal<> on_click;
    // A click from the pointer or a test: only when interactable and live.
    void click();
};

// Told of every click a button delivers, before its listeners run (a recording of the run listens).
// One observer at a time; an empty one stops observing.
void observe_clicks(std::function<void(const button&)> observer);

enum class text_alignment { upper_left, upper_center, upper_right, middle_left, middle_center, middle_right,
                            lower_left, lower_center, lower_right };

class text_label : public graphic {
public:
    static constexpr std::string_view type_name = "Text";
    std::string text;
    int font_size = 40;
    text_alignment alignment = text_alignment::middle_center;
    bool bold = false;
    bool outline = false;
    text_label() { hit_target = false; }
};

enum class fill_method { none, horizontal, vertical, radial };

class image : public graphic {
public:
    static constexpr std::string_view type_name = "Image";
    std::shared_ptr<const sprite> picture;
    fill_method fill = fill_method::none;
    float fill_amount = 1;
    bool preserve_aspect = false;
    // Drawn round the text of its own object (with a margin) instead of over the whole rectangle.
    bool fit_text = false;
    float corner_radius = 0;  // for plain coloured panels without a sprite
};

class input_field : public component {
public:
    static constexpr std::string_view type_name = "InputField";
    bool interactable = true;
    signal<const std::string&> on_value_changed;
    const std::string& text() const { return text_; }
    void set_text(std::string value);

private:
    std::string text_;
};

class slider : public component {
public:
    static constexpr std::string_view type_name = "Slider";
    bool interactable = true;
    float min_value = 0;
    float max_value = 1;
    bool whole_numbers = false;
    std::string fill_rect;    // name of the descendant image filled up to the value
    std::string handle_rect;  // name of the descendant moved along to the value
    signal<float> on_value_changed;
    float value() const { return value_; }
    void set_value(float v);
    // The value under a world point, along the slider's width.
    void set_value_at(vec2 world_point);
    void onCreated() override { show_value(); }

private:
    void show_value();
    float value_ = 0;
};

class toggle : public component {
public:
    static constexpr std::string_view type_name = "Toggle";
    bool interactable = true;
    signal<bool> on_value_changed;
    bool is_on() const { return on_; }
    void set_on(bool on);

private:
    bool on_ = false;
};

class dropdown : public component {
public:
    static constexpr std::string_view type_name = "Dropdown";
    bool interactable = true;
    std::vector<std::string> options;
    signal<int> on_value_changed;
    int value() const { return value_; }
    void set_value(int v);

private:
    int value_ = 0;
};

class scroll_view : public component {
public:
    static constexpr std::string_view type_name = "ScrollRect";
    static constexpr float wheel_step = 120;  // reference pixels per wheel notch
    bool horizontal = false;
    bool vertical = true;
    std::string content;  // name of the child that scrolls
    vec2 normalized_position{0, 1};
    // Moves the content by a world-space offset, kept so that it always covers the view.
    void scroll_by(vec2 world_offset);
};

// A component that wants the raw pointer notifications of its object (and of its children that have
// no handler of their own). Every notification is optional.
struct pointer_event_data {
    pointer_button button = pointer_button::left;
    vec2 position;        // screen position of the notification
    vec2 press_position;  // where the button went down
    vec2 delta;           // movement since the previous notification of this press
    vec2 scroll;          // wheel notches
};

class pointer_handler {
public:
    virtual ~pointer_handler() = default;
    virtual void pointer_entered(const pointer_event_data&) {}
    virtual void pointer_left(const pointer_event_data&) {}
    virtual void pointer_pressed(const pointer_event_data&) {}
    virtual void pointer_released(const pointer_event_data&) {}
    virtual void pointer_clicked(const pointer_event_data&) {}
    virtual void drag_may_start(const pointer_event_data&) {}
    virtual void drag_began(const pointer_event_data&) {}
    virtual void dragged(const pointer_event_data&) {}
    virtual void drag_ended(const pointer_event_data&) {}
    virtual void dropped(const pointer_event_data&) {}
    virtual void wheel_scrolled(const pointer_event_data&) {}
};

// The front-most of drawn (every active object in drawing order, the front-most last) that the
// pointer hits at a world point: a live hit-target graphic or control, inside the view of every
// scroll view it lies in.
scene_object* front_most_at(vec2 world_point, const std::vector<scene_object*>& drawn);

// Hit tests front to back and hands each pointer event to the widgets it concerns: a click is a press
// and release on the same widget without a drag in between; a press that moves past the drag
// threshold drags the slider, scroll view or handler under it instead; the wheel scrolls the view
// under the pointer. Only the front-most hit graphic counts, so a panel blocks what lies behind it,
// and a scroll view's children count only inside its view.
class pointer_router {
public:
    static constexpr float drag_threshold = 20;  // reference pixels

    // drawn: every active object in drawing order, the front-most last.
    void dispatch(const pointer_event& event, const std::vector<scene_object*>& drawn);
    // The pointer left the window: nothing is under it any more.
    void pointer_gone(const pointer_event& last);

private:
    struct press {
        bool down = false;
        bool dragging = false;
        vec2 start, last;  // screen positions
        vec2 last_world;
        ref<scene_object> handler;  // the pointer handler told of the press and its release
        ref<scene_object> clicked;  // the widget a release over it clicks
        ref<scene_object> dragged;  // what a drag of this press moves
    };

    void pressed(const pointer_event& event, scene_object* hit);
    void released(const pointer_event& event, scene_object* hit);
    void moved(const pointer_event& event);
    void scrolled(const pointer_event& event, scene_object* hit);
    void hover(const pointer_event& event, scene_object* hit);
    press& press_of(pointer_button b) { return presses_[static_cast<std::size_t>(b)]; }
    pointer_event_data data(const pointer_event& event, const press& p) const;

    std::array<press, 3> presses_;
    ref<scene_object> hovered_;
};

}  // namespace engine
