// The authored scene and templates as the components will see them: loaded from the source assets
// with every game and engine class replaced by a stand-in that remembers its class name, so that the
// contract is checked without the game's code and without touching the shared component registry.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/component_registry.h"
#include "platform/object_template.h"
#include "platform/widgets.h"
#include "support/world_fixture.h"

namespace contract {

inline std::filesystem::path assets() { return std::filesystem::path(ARCADE_SOURCE_DIR) / "assets"; }

// Stands in for a class the platform's widgets do not provide.
struct stand_in : engine::component {
    static constexpr std::string_view type_name = "契约替身";
    std::string kind;
    nlohmann::ordered_json properties;
};

// Classes that are not game components: the walk of a component's named-object cache passes them.
inline bool engine_class(const std::string& kind) {
    return kind == "AudioSource" || kind == "Animator" || kind == "Callout" || kind == "CalloutLayer";
}

inline const std::set<std::string>& widget_kinds() {
    static const std::set<std::string> kinds{"Canvas", "Button", "Text", "Image", "InputField", "Slider",
                                             "Toggle", "Dropdown", "ScrollRect"};
    return kinds;
}

inline void replace_classes(nlohmann::ordered_json& o) {
    if (o.contains("components"))
        for (auto& c : o["components"]) {
            const std::string kind = c["type"].get<std::string>();
            if (widget_kinds().count(kind)) continue;
            nlohmann::ordered_json properties = c;
            c = nlohmann::ordered_json{{"type", std::string(stand_in::type_name)}, {"class", kind},
                                       {"properties", properties}};
        }
    if (o.contains("children"))
        for (auto& child : o["children"]) replace_classes(child);
}

inline std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A tree under the asset folder ("scenes/游戏场景", "预制体/掉落金币1"), or a test failure.
inline engine::scene_object* load(const std::string& path) {
    // Pictures by path only: the contract is about names, not decoding.
    engine::set_sprite_source({});
    engine::register_component(std::string(stand_in::type_name), [](const nlohmann::ordered_json& p) {
        auto c = std::make_unique<stand_in>();
        c->kind = p.at("class").get<std::string>();
        c->properties = p.at("properties");
        return c;
    });
    const auto file = assets() / (path + ".json");
    auto tree = nlohmann::ordered_json::parse(read_file(file), nullptr, false);
    if (tree.is_discarded()) {
        ADD_FAILURE() << file << " is not JSON";
        return nullptr;
    }
    replace_classes(tree);
    std::string error;
    auto tmpl = engine::parse_template(tree.dump(), path, error);
    if (!tmpl) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    engine::scene_object* root = engine::instantiate(*tmpl, nullptr, error);
    if (!root) ADD_FAILURE() << error;
    return root;
}

inline const stand_in* class_on(const engine::scene_object& o, const std::string& kind) {
    for (auto* c : o.get_components<stand_in>())
        if (c->kind == kind) return c;
    return nullptr;
}

inline const stand_in* game_class_on(const engine::scene_object& o) {
    for (auto* c : o.get_components<stand_in>())
        if (!engine_class(c->kind)) return c;
    return nullptr;
}

// The objects a component on `owner` reaches by name: its own object, then every descendant in
// pre-order, not descending below an object that carries another game component.
using scope = std::map<std::string, std::vector<engine::scene_object*>>;

inline void walk(engine::scene_object& o, scope& found) {
    for (auto* child : o.children()) {
        found[child->name()].push_back(child);
        if (!game_class_on(*child)) walk(*child, found);
    }
}

inline scope scope_of(engine::scene_object& owner) {
    scope found;
    found[owner.name()].push_back(&owner);
    walk(owner, found);
    return found;
}

enum class kind { object, button, text, image, slider, audio, animated };

inline const char* kind_name(kind k) {
    switch (k) {
        case kind::object: return "object";
        case kind::button: return "button";
        case kind::text: return "text label";
        case kind::image: return "image";
        case kind::slider: return "slider";
        case kind::audio: return "audio source";
        case kind::animated: return "animation controller";
    }
    return "?";
}

inline bool has_kind(const engine::scene_object& o, kind k) {
    switch (k) {
        case kind::object: return true;
        case kind::button: return o.get_component<engine::button>() != nullptr;
        case kind::text: return o.get_component<engine::text_label>() != nullptr;
        case kind::image: return o.get_component<engine::image>() != nullptr;
        case kind::slider: return o.get_component<engine::slider>() != nullptr;
        case kind::audio: return class_on(o, "AudioSource") != nullptr;
        case kind::animated: return class_on(o, "Animator") != nullptr;
    }
    return false;
}

struct expected {
    std::string name;
    kind what;
};

// Each name once in the scope, with its kind.
inline void expect_names(const scope& s, const std::vector<expected>& names, const std::string& where) {
    for (const auto& [name, what] : names) {
        auto it = s.find(name);
        if (it == s.end()) {
            ADD_FAILURE() << where << ": no object named " << name;
            continue;
        }
        EXPECT_EQ(it->second.size(), 1u) << where << ": " << name << " is not unique";
        EXPECT_TRUE(has_kind(*it->second.back(), what)) << where << ": " << name << " has no " << kind_name(what);
    }
}

// The names in the scope whose objects carry a button.
inline std::set<std::string> buttons_in(const scope& s) {
    std::set<std::string> names;
    for (const auto& [name, objects] : s)
        for (auto* o : objects)
            if (o->get_component<engine::button>()) names.insert(name);
    return names;
}

// One column of a workbook sheet source, in row order.
inline std::vector<std::string> sheet_column(const std::string& sheet, const std::string& header) {
    std::ifstream in(assets() / "workbook" / (sheet + ".tsv"));
    std::vector<std::string> values;
    std::string line;
    int column = -1;
    auto cells = [](const std::string& row) {
        std::vector<std::string> out;
        std::stringstream ss(row);
        std::string cell;
        while (std::getline(ss, cell, '\t')) out.push_back(cell);
        return out;
    };
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto row = cells(line);
        if (column < 0) {
            for (std::size_t i = 0; i < row.size(); ++i)
                if (row[i] == header) column = static_cast<int>(i);
            if (column < 0) {
                ADD_FAILURE() << sheet << " has no column " << header;
                return values;
            }
            continue;
        }
        if (static_cast<std::size_t>(column) < row.size() && !row[column].empty()) values.push_back(row[column]);
    }
    return values;
}

class scene_test : public world_test {
protected:
    engine::scene_object* root = nullptr;
    void SetUp() override {
        world_test::SetUp();
        root = load("scenes/游戏场景");
        ASSERT_NE(root, nullptr);
    }
    engine::scene_object& find(const std::string& name) {
        engine::scene_object* o = root->name() == name ? root : root->find_descendant(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? *o : *root;
    }
};

}  // namespace contract
