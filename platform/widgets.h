// UI widgets as plain components: state and events only; the renderer draws them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/colour.h"
#include "platform/component.h"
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
    signal<float> on_value_changed;
    float value() const { return value_; }
    void set_value(float v);

private:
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
    bool horizontal = false;
    bool vertical = true;
    std::string content;  // name of the child that scrolls
    vec2 normalized_position{0, 1};
};

}  // namespace engine
