// Widget value changes: an event fires only when the value really changes.
#include "platform/widgets.h"

#include <algorithm>
#include <cmath>

namespace engine {

void button::click() {
    if (interactable && active_and_enabled()) on_click.invoke();
}

void input_field::set_text(std::string value) {
    if (value == text_) return;
    text_ = std::move(value);
    on_value_changed.invoke(text_);
}

void slider::set_value(float v) {
    v = std::clamp(v, std::min(min_value, max_value), std::max(min_value, max_value));
    if (whole_numbers) v = std::round(v);
    if (v == value_) return;
    value_ = v;
    on_value_changed.invoke(value_);
}

void toggle::set_on(bool on) {
    if (on == on_) return;
    on_ = on;
    on_value_changed.invoke(on_);
}

void dropdown::set_value(int v) {
    if (!options.empty()) v = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    if (v == value_) return;
    value_ = v;
    on_value_changed.invoke(value_);
}

}  // namespace engine
