// Checking and instantiating object templates.
#include "platform/object_template.h"

#include "platform/component_registry.h"
#include "platform/world.h"

namespace engine {
namespace {

using json = nlohmann::ordered_json;

// The root counts as depth 0. build has no limit of its own and relies on check having applied
// this one.
constexpr int max_depth = 64;

// The holder is created on first use, so a source can be set or asked for even while other globals
// are being initialised.
sprite_source& current_source() {
    static sprite_source source;
    return source;
}

// The length must match exactly, which lets v2 and v3 index the list without checks.
bool is_number_list(const json& v, std::size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (auto& e : v)
        if (!e.is_number()) return false;
    return true;
}

// Structural check of one object and its children; error names the path of object names.
bool check(const json& o, const std::string& where, int depth, std::string& error) {
    // Tested before anything else, so the recursion stops even when the deeper objects are
    // otherwise well formed.
    if (depth > max_depth) {
        error = where + ": objects nested too deeply";
        return false;
    }
    // The order matters: contains() guards the lookup, because operator[] on a const JSON object
    // needs the key to exist.
    if (!o.is_object() || !o.contains("name") || !o["name"].is_string()) {
        error = where + ": every object needs a text \"name\"";
        return false;
    }
    // Names are joined as the recursion goes down, giving paths such as "menu.json/panel/button".
    const std::string here = where + "/" + o["name"].get<std::string>();
    if (o.contains("rect")) {
        const json& r = o["rect"];
        for (const char* key : {"anchor_min", "anchor_max", "pivot", "pos", "size"})
            if (r.contains(key) && !is_number_list(r[key], 2)) {
                error = here + ": rect." + key + " must be two numbers";
                return false;
            }
    }
    for (const char* key : {"scale", "rotation"})
        if (o.contains(key) && !is_number_list(o[key], 3)) {
            error = here + ": " + key + " must be three numbers";
            return false;
        }
    if (o.contains("transform") && o["transform"].contains("pos") && !is_number_list(o["transform"]["pos"], 3)) {
        error = here + ": transform.pos must be three numbers";
        return false;
    }
    if (o.contains("components")) {
        if (!o["components"].is_array()) {
            error = here + ": components must be a list";
            return false;
        }
        // Only the form of a component is checked; a type that cannot be made shows up later, when
        // build calls make_component.
        for (auto& c : o["components"])
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                error = here + ": every component needs a text \"type\"";
                return false;
            }
    }
    if (o.contains("children")) {
        if (!o["children"].is_array()) {
            error = here + ": children must be a list";
            return false;
        }
        // The first error stops the whole check, and its text goes up unchanged.
        for (auto& c : o["children"])
            if (!check(c, here, depth + 1, error)) return false;
    }
    return true;
}

// v must have passed is_number_list with the matching length; whole numbers are converted to
// float.
vec2 v2(const json& v) { return {v[0].get<float>(), v[1].get<float>()}; }
vec3 v3(const json& v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; }

// Creates the object, places it, attaches its components and then builds its children, so parents
// exist before their children. On failure it returns null and leaves the partial tree under
// `parent` for instantiate to remove.
scene_object* build(const json& o, scene_object* parent, std::string& error) {
    auto& w = world::current();
    // The mere presence of "rect" decides the kind of transform: an empty {} gives a rect
    // transform with its defaults, and "transform" is then ignored.
    const bool is_rect = o.contains("rect");
    scene_object* obj = w.create_object(o["name"].get<std::string>(), parent, is_rect);
    if (o.contains("tag")) obj->set_tag(o["tag"].get<std::string>());
    if (is_rect) {
        const json& r = o["rect"];
        rect_transform& rt = *obj->rect();
        if (r.contains("anchor_min")) rt.anchor_min = v2(r["anchor_min"]);
        if (r.contains("anchor_max")) rt.anchor_max = v2(r["anchor_max"]);
        if (r.contains("pivot")) rt.pivot = v2(r["pivot"]);
        if (r.contains("pos")) rt.anchored_position = v2(r["pos"]);
        if (r.contains("size")) rt.size_delta = v2(r["size"]);
    } else if (o.contains("transform") && o["transform"].contains("pos")) {
        obj->get_transform().set_local_position(v3(o["transform"]["pos"]));
    }
    if (o.contains("scale")) obj->get_transform().set_local_scale(v3(o["scale"]));
    if (o.contains("rotation")) obj->get_transform().set_local_euler_angles(v3(o["rotation"]));
    if (o.contains("components"))
        for (auto& c : o["components"]) {
            auto made = make_component(c["type"].get<std::string>(), c, error);
            if (!made) {
                // The name is added only at the object that failed; the callers above pass the
                // text on as it is.
                error = obj->name() + ": " + error;
                return nullptr;
            }
            obj->attach_quietly(std::move(made));
        }
    if (o.contains("children"))
        for (auto& c : o["children"])
            if (!build(c, obj, error)) return nullptr;
    // Hidden objects are built hidden, so their components wake when first shown.
    if (!o.value("active", true)) obj->set_active(false);
    return obj;
}

}  // namespace

std::shared_ptr<const object_template> parse_template(std::string_view text, const std::string& path,
                                                      std::string& error) {
    // With exceptions turned off, bad JSON comes back as a discarded value instead of a throw.
    auto tree = json::parse(text, nullptr, false);
    if (tree.is_discarded()) {
        error = "template " + path + " is not valid JSON";
        return nullptr;
    }
    // From here on build can index names, vectors and component types without testing them again.
    if (!check(tree, path, 0, error)) return nullptr;
    return std::make_shared<object_template>(object_template{path, std::move(tree)});
}

scene_object* instantiate(const object_template& tmpl, scene_object* parent, std::string& error) {
    auto& w = world::current();
    // Built under a hidden holder so nothing wakes half-built; then moved into place.
    scene_object* holder = w.create_object("(instantiating)", nullptr, false);
    // The holder must be hidden before build runs, since the new objects are created beneath it.
    holder->set_active(false);
    scene_object* obj = build(tmpl.tree, holder, error);
    if (!obj) {
        // Removing the holder also disposes of whatever build had finished before it failed.
        w.destroy_now(holder);
        error = tmpl.path + ": " + error;
        return nullptr;
    }
    // The object has to leave the holder before the holder is destroyed, or it would go with it.
    obj->set_parent(parent, false);
    w.destroy_now(holder);
    return obj;
}

void set_sprite_source(sprite_source source) { current_source() = std::move(source); }

std::shared_ptr<const sprite> find_sprite(const std::string& path) {
    // Without a source, each call returns a new sprite that carries just the path, so two calls
    // for the same path give different pointers.
    if (current_source()) return current_source()(path);
    return std::make_shared<sprite>(sprite{path, nullptr});
}

}  // namespace engine
