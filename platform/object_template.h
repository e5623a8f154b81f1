// Object templates: JSON trees of named objects with transforms and components, checked once when
// loaded and instantiated under a parent as often as needed.
//
//   { "name": "按钮", "active": true, "tag": "UI",
//     "rect": { "anchor_min": [0.5, 0.5], "anchor_max": [0.5, 0.5], "pivot": [0.5, 0.5],
//               "pos": [0, 0], "size": [200, 80] },            (or "transform": { "pos": [x, y, z] })
//     "scale": [1, 1, 1], "rotation": [0, 0, 0],
//     "components": [ { "type": "Image", "color": "FFCC00" }, { "type": "Button" } ],
//     "children": [ ... ] }
#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/scene_object.h"
#include "platform/sprite.h"

namespace engine {

struct object_template {
    std::string path;
    nlohmann::ordered_json tree;
};

// Nothing, with a message naming the path and the faulty object, when the text is not a valid tree.
std::shared_ptr<const object_template> parse_template(std::string_view text, const std::string& path,
                                                      std::string& error);

// Builds the tree under parent (nullptr: a root), then wakes its components. Nothing on failure;
// nothing is left behind.
scene_object* instantiate(const object_template& tmpl, scene_object* parent, std::string& error);

// Where image widgets get the sprites their templates name; the game points it at its resource cache.
using sprite_source = std::function<std::shared_ptr<const sprite>(const std::string& path)>;
void set_sprite_source(sprite_source source);
std::shared_ptr<const sprite> find_sprite(const std::string& path);

}  // namespace engine
