// Scene object hierarchy operations.
#include "platform/scene_object.h"

#include <algorithm>

#include "platform/world.h"

namespace engine {

// A scene object owns its children and components, while parent_ only points back; roots are owned
// by the world's roots_ list. Reordering and reparenting move the owning pointer between lists, so
// the object's address does not change. Changes of the active flag or parent are stored first and
// then passed to the world's apply_activity.
scene_object::scene_object(std::string name, bool rect)
    : id_(handles::acquire(this)), name_(std::move(name)) {
    if (rect) {
        transform_ = std::make_unique<rect_transform>(*this);
    } else {
        transform_ = std::make_unique<transform>(*this);
    }
}

// Children are destroyed before this object's own components, so a child's teardown still finds
// the parent's components in place.
scene_object::~scene_object() {
    handles::release(id_);
    children_.clear();
    components_.clear();
}

void scene_object::set_active(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    world::current().apply_activity(*this);
}

std::vector<scene_object*> scene_object::children() const {
    std::vector<scene_object*> list;
    list.reserve(children_.size());
    for (auto& c : children_) list.push_back(c.get());
    return list;
}

// Depth first: a child's whole subtree is searched before its next sibling, so a deeper match can
// win over a later direct child. The object itself is not tested.
scene_object* scene_object::find_descendant(std::string_view name) const {
    for (auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (auto* found = c->find_descendant(name)) return found;
    }
    return nullptr;
}

std::vector<std::unique_ptr<scene_object>>& scene_object::siblings() const {
    return parent_ ? parent_->children_ : world::current().roots_;
}

int scene_object::sibling_index() const {
    auto& list = siblings();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void scene_object::set_sibling_index(int index) {
    auto& list = siblings();
    const int from = sibling_index();
    if (from < 0 || list.empty()) return;
    // The index is the final position, counted after removal: moving A to 2 in [A, B, C] leaves
    // [B, C], and inserting at 2 gives [B, C, A].
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto owned = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(owned));
}

void scene_object::set_parent(scene_object* new_parent, bool keep_world_position) {
    if (new_parent == parent_) return;
    for (auto* p = new_parent; p; p = p->parent_)
        if (p == this) return;  // never under our own descendant
    // World values are read before detaching, because they depend on the old parent chain.
    const vec3 position = transform_->position();
    const quaternion rotation = transform_->rotation();
    const vec3 scale = transform_->lossy_scale();
    auto& w = world::current();
    auto owned = w.detach(*this);
    parent_ = new_parent;
    (new_parent ? new_parent->children_ : w.roots_).push_back(std::move(owned));
    if (keep_world_position) {
        transform_->set_position(position);
        transform_->set_rotation(rotation);
        const vec3 parent_scale = new_parent ? new_parent->transform_->lossy_scale() : vec3{1, 1, 1};
        // World scale 6 under a parent scale of 2 becomes local 3; a zero parent scale keeps the
        // world value instead of dividing by zero.
        auto safe = [](float s, float p) { return p == 0 ? s : s / p; };
        transform_->set_local_scale({safe(scale.x, parent_scale.x), safe(scale.y, parent_scale.y),
                                     safe(scale.z, parent_scale.z)});
    }
    // The new parent chain may differ in activity from the old one.
    w.apply_activity(*this);
}

void scene_object::set_survives_scene_change(bool survives) {
    // Only a root object can be carried across scenes; like the engine norm, a child takes its root along.
    scene_object* root = this;
    while (root->parent_) root = root->parent_;
    root->survives_scene_change_ = survives;
}

void scene_object::attach(std::unique_ptr<component> c, bool run_hooks) {
    c->owner_ = this;
    c->id_ = handles::acquire(c.get());
    // The reference is taken before the move empties c.
    component& added = *c;
    components_.push_back(std::move(c));
    auto& w = world::current();
    w.register_component(added);
    if (run_hooks && active_in_hierarchy_) {
        // onCreated may destroy the component, so the ref is tested before added is touched again.
        // On an inactive object the hook is not run here and created_ is left alone.
        const ref<component> alive(&added);
        added.created_ = true;
        added.onCreated();
        if (alive) added.refresh_live_state();
    }
}

}  // namespace engine
