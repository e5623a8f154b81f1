// Scene objects: named, tagged, activatable nodes with ordered children, a transform and components.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/transform.h"

namespace engine {

class world;

class scene_object {
public:
    scene_object(std::string name, bool rect);
    ~scene_object();
    scene_object(const scene_object&) = delete;
    scene_object& operator=(const scene_object&) = delete;

    handle id() const { return id_; }
    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool active);

    scene_object* parent() const { return parent_; }
    std::size_t child_count() const { return children_.size(); }
    scene_object* child(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    std::vector<scene_object*> children() const;
    // Depth-first search of the descendants for a name (tests and tools; game code uses its cache).
    scene_object* find_descendant(std::string_view name) const;

    // Re-parents under new_parent (nullptr: to the scene root), keeping the world position when asked.
    void set_parent(scene_object* new_parent, bool keep_world_position = true);
    int sibling_index() const;
    void set_sibling_index(int index);
    void set_as_first_sibling() { set_sibling_index(0); }
    void set_as_last_sibling() { set_sibling_index(static_cast<int>(siblings().size()) - 1); }

    transform& get_transform() const { return *transform_; }
    rect_transform* rect() const { return transform_->as_rect(); }

    bool survives_scene_change() const { return survives_scene_change_; }
    void set_survives_scene_change(bool survives);
    bool marked_for_destroy() const { return marked_for_destroy_; }

    template <class T, class... Args>
    T* add_component(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        attach(std::move(owned), true);
        return raw;
    }
    // Attaches without running hooks; the world wakes it when the whole tree is built.
    void attach_quietly(std::unique_ptr<component> c) { attach(std::move(c), false); }

    template <class T>
    T* get_component() const {
        for (auto& c : components_)
            if (auto* t = component_cast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> get_components() const {
        std::vector<T*> found;
        for (auto& c : components_)
            if (auto* t = component_cast<T>(c.get())) found.push_back(t);
        return found;
    }
    // On this object or the nearest ancestor that has one.
    template <class T>
    T* get_component_in_parent() const {
        for (const scene_object* o = this; o; o = o->parent_)
            if (T* t = o->get_component<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<component>>& components() const { return components_; }

private:
    friend class world;
    std::vector<std::unique_ptr<scene_object>>& siblings() const;
    void attach(std::unique_ptr<component> c, bool run_hooks);

    handle id_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_self_ = true;
    bool active_in_hierarchy_ = false;  // set when placed in the world
    bool survives_scene_change_ = false;
    bool marked_for_destroy_ = false;
    scene_object* parent_ = nullptr;
    std::vector<std::unique_ptr<scene_object>> children_;
    std::vector<std::unique_ptr<component>> components_;
    std::unique_ptr<transform> transform_;
};

}  // namespace engine
