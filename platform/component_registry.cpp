// The registry of component classes, with the widget kinds built in.
#include "platform/component_registry.h"

#include <map>
#include <stdexcept>

#include "platform/callout.h"
#include "platform/object_template.h"
#include "platform/widgets.h"

namespace engine {
namespace {

using json = nlohmann::ordered_json;

// Turns each pair of hex digits into 0 to 1, with alpha 1 when only six digits are given: FF8000
// becomes red 1, green 128/255 (about 0.5), blue 0, alpha 1. Bad input throws, which
// make_component() turns into its error text.
colour parse_colour(const std::string& hex) {
    if (hex.size() != 6 && hex.size() != 8) throw std::invalid_argument("colour must be RRGGBB or RRGGBBAA: " + hex);
    auto byte = [&](std::size_t at) {
        const std::string part = hex.substr(at, 2);
        std::size_t used = 0;
        const int v = std::stoi(part, &used, 16);
        // std::stoi stops quietly at the first character that is not a hex digit, so "1G" would
        // pass as 1; requiring both characters to be used rejects it. A pair with no digit at all
        // makes std::stoi throw by itself.
        if (used != 2) throw std::invalid_argument("bad colour " + hex);
        return static_cast<float>(v) / 255.0f;
    };
    return {byte(0), byte(2), byte(4), hex.size() == 8 ? byte(6) : 1.0f};
}

// Names must match exactly, including case; an unknown one throws rather than falling back to a
// default.
text_alignment parse_alignment(const std::string& name) {
    static const std::map<std::string, text_alignment> names{
        {"upper_left", text_alignment::upper_left},     {"upper_center", text_alignment::upper_center},
        {"upper_right", text_alignment::upper_right},   {"middle_left", text_alignment::middle_left},
        {"middle_center", text_alignment::middle_center}, {"middle_right", text_alignment::middle_right},
        {"lower_left", text_alignment::lower_left},     {"lower_center", text_alignment::lower_center},
        {"lower_right", text_alignment::lower_right}};
    auto it = names.find(name);
    if (it == names.end()) throw std::invalid_argument("unknown text alignment " + name);
    return it->second;
}

fill_method parse_fill(const std::string& name) {
    if (name == "none") return fill_method::none;
    if (name == "horizontal") return fill_method::horizontal;
    if (name == "vertical") return fill_method::vertical;
    if (name == "radial") return fill_method::radial;
    throw std::invalid_argument("unknown fill method " + name);
}

// Shared by Text and Image. An absent key leaves what the widget's own constructor set, so the
// defaults stay in the widget classes.
void read_graphic(graphic& g, const json& p) {
    if (p.contains("color")) g.tint = parse_colour(p["color"].get<std::string>());
    g.hit_target = p.value("hit", g.hit_target);
}

// The built-in classes are filled in on the first call, before register_component() can insert
// anything, so a later registration under a built-in name replaces it. The factories read only the
// keys they know: a misspelt key is ignored and the default applies, while a value of the wrong
// type throws.
std::map<std::string, component_factory>& registry() {
    static std::map<std::string, component_factory> r = [] {
        std::map<std::string, component_factory> m;
        m["Canvas"] = [](const json& p) {
            auto c = std::make_unique<canvas>();
            c->sort_order = p.value("sort_order", 0);
            return c;
        };
        m["Callout"] = [](const json&) { return std::make_unique<callout>(); };
        m["CalloutLayer"] = [](const json& p) {
            auto c = std::make_unique<callout_layer>();
            c->top_inset = p.value("top", 0.0f);
            return c;
        };
        m["Button"] = [](const json& p) {
            auto c = std::make_unique<button>();
            c->interactable = p.value("interactable", true);
            return c;
        };
        m["Text"] = [](const json& p) {
            auto c = std::make_unique<text_label>();
            read_graphic(*c, p);
            c->text = p.value("text", std::string());
            // The fallback is the new label's own font_size, so the default size is kept in one
            // place.
            c->font_size = p.value("font_size", c->font_size);
            if (p.contains("align")) c->alignment = parse_alignment(p["align"].get<std::string>());
            c->bold = p.value("bold", false);
            c->outline = p.value("outline", false);
            return c;
        };
        m["Image"] = [](const json& p) {
            auto c = std::make_unique<image>();
            read_graphic(*c, p);
            if (p.contains("sprite")) c->picture = find_sprite(p["sprite"].get<std::string>());
            // Here "fill" is the name of a fill method; on a Slider the same key holds the text
            // stored in fill_rect.
            if (p.contains("fill")) c->fill = parse_fill(p["fill"].get<std::string>());
            c->fill_amount = p.value("fill_amount", 1.0f);
            c->preserve_aspect = p.value("preserve_aspect", false);
            c->fit_text = p.value("fit_text", false);
            c->corner_radius = p.value("radius", 0.0f);
            return c;
        };
        m["InputField"] = [](const json& p) {
            auto c = std::make_unique<input_field>();
            c->set_text(p.value("text", std::string()));
            return c;
        };
        m["Slider"] = [](const json& p) {
            auto c = std::make_unique<slider>();
            c->min_value = p.value("min", 0.0f);
            c->max_value = p.value("max", 1.0f);
            c->whole_numbers = p.value("whole", false);
            c->fill_rect = p.value("fill", std::string());
            c->handle_rect = p.value("handle", std::string());
            // Set last, so that the range and whole_numbers are already in place when set_value()
            // runs. Without "value" the slider starts at its minimum: a "min" of 5 alone gives 5,
            // not 0.
            c->set_value(p.value("value", c->min_value));
            return c;
        };
        m["Toggle"] = [](const json& p) {
            auto c = std::make_unique<toggle>();
            c->set_on(p.value("on", false));
            return c;
        };
        m["Dropdown"] = [](const json& p) {
            auto c = std::make_unique<dropdown>();
            c->options = p.value("options", std::vector<std::string>{});
            // The options are stored before the choice, so set_value() runs with the list already
            // filled.
            c->set_value(p.value("value", 0));
            return c;
        };
        m["ScrollRect"] = [](const json& p) {
            auto c = std::make_unique<scroll_view>();
            c->horizontal = p.value("horizontal", false);
            // Scrolling is vertical only unless the properties say otherwise.
            c->vertical = p.value("vertical", true);
            c->content = p.value("content", std::string());
            return c;
        };
        return m;
    }();
    return r;
}

}  // namespace

// Registering a name again replaces the earlier factory without a warning; components already made
// are unaffected.
void register_component(const std::string& name, component_factory factory) { registry()[name] = std::move(factory); }

bool component_registered(const std::string& name) { return registry().count(name) != 0; }

// Returns a component not yet attached to an object, or null with error set. On success error is
// left as it was, so callers should test the pointer and not the text.
std::unique_ptr<component> make_component(const std::string& name, const json& properties, std::string& error) {
    auto it = registry().find(name);
    if (it == registry().end()) {
        error = "unknown component class " + name;
        return nullptr;
    }
    // Parse failures and JSON type errors both arrive here as exceptions, and the half-configured
    // component is freed as its unique_ptr unwinds. A Text with the colour "12" reports "bad
    // properties for Text: colour must be RRGGBB or RRGGBBAA: 12".
    try {
        return it->second(properties);
    } catch (const std::exception& e) {
        error = "bad properties for " + name + ": " + e.what();
        return nullptr;
    }
}

}  // namespace engine
