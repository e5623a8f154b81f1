// The frame loop, activation and destruction.
#include "platform/world.h"

#include <algorithm>
#include <unordered_set>

#include "platform/log.h"

namespace engine {
namespace {

// Owns the tree of scene objects, advances the clocks and runs component hooks. Since a hook may
// destroy or create objects, passes over the tree collect handles first and resolve each one just
// before use. One frame moves the clocks, then runs frame hooks, routines and systems, and last
// the destructions that have fallen due. Immediate destruction, scene unloading, reset and
// quitting all end in the same routine, which flags the subtree, stops its routines, runs the
// hooks and then frees it.
void collect(scene_object& o, std::vector<handle>& out) {
    out.push_back(o.id());
    for (auto* c : o.children()) collect(*c, out);
}

// Handles of the subtree in pre-order, so hooks that change the tree cannot leave us dangling.
std::vector<handle> subtree(scene_object& root) {
    std::vector<handle> out;
    collect(root, out);
    return out;
}

scene_object* resolve_object(handle h) { return static_cast<scene_object*>(handles::resolve(h)); }

template <class F>
void for_each_component(scene_object& o, F&& f) {
    // The list is copied as references that turn empty when their component dies, so f may add or
    // remove components: a removed one is skipped and a new one is not visited in this pass.
    std::vector<ref<component>> list;
    for (auto& c : o.components()) list.emplace_back(c.get());
    for (auto& c : list)
        if (c) f(*c);
}

}  // namespace

world& world::current() {
    static world w;
    return w;
}

// Each turn looks at roots_ afresh, because the hooks run by destroy_now can add or remove roots.
// The counters for frame order and system ids are not restarted, so an id from before the reset
// cannot match a system added later.
void world::reset() {
    while (!roots_.empty()) destroy_now(roots_.back().get());
    routines_.clear();
    destroy_queue_.clear();
    systems_.clear();
    frame_list_.clear();
    delta_time_ = unscaled_delta_time_ = 0;
    time_ = unscaled_time_ = 0;
    time_scale_ = 1;
    frame_count_ = 0;
    quitting_ = false;
}

// Runs no hooks: the object starts with its parent's activity, or active at the root. The tree
// owns it, and the returned pointer only borrows it.
scene_object* world::create_object(std::string name, scene_object* parent, bool rect) {
    auto owned = std::make_unique<scene_object>(std::move(name), rect);
    scene_object* raw = owned.get();
    raw->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(std::move(owned));
    raw->active_in_hierarchy_ = parent ? parent->active_in_hierarchy_ : true;
    return raw;
}

// Inactive objects are passed over; their onCreated runs when apply_activity first finds them
// active.
void world::wake(scene_object& root) {
    for (handle h : subtree(root)) {
        scene_object* o = resolve_object(h);
        if (!o || !o->active_in_hierarchy_) continue;
        for_each_component(*o, [](component& c) {
            if (c.created_) return;
            // Set before the hook, so a nested wake from inside onCreated does not create the
            // component twice.
            c.created_ = true;
            const ref<component> alive(&c);
            c.onCreated();
            if (alive) c.refresh_live_state();
        });
    }
}

void world::apply_activity(scene_object& root) {
    const bool parent_active = root.parent_ ? root.parent_->active_in_hierarchy_ : true;
    std::vector<handle> changed;
    std::vector<scene_object*> stack{&root};
    bool any_deactivated = false;
    // Flags first, hooks after: a hook sees the whole subtree in its new state.
    auto set_flags = [&](auto&& self, scene_object& o, bool above) -> void {
        // Only objects whose combined state flips get hooks. If a root is switched on, a child
        // with active_self_ false gives true && false = false, is unchanged, and its whole subtree
        // stays out of the list.
        const bool now = above && o.active_self_;
        if (now != o.active_in_hierarchy_) {
            o.active_in_hierarchy_ = now;
            changed.push_back(o.id());
            any_deactivated = any_deactivated || !now;
        }
        for (auto& c : o.children_) self(self, *c, now);
    };
    set_flags(set_flags, root, parent_active);
    for (handle h : changed) {
        scene_object* o = resolve_object(h);
        if (!o) continue;
        // Read again here because a hook earlier in this loop may have switched the object once
        // more.
        const bool active = o->active_in_hierarchy_;
        for_each_component(*o, [active](component& c) {
            if (active && !c.created_) {
                c.created_ = true;
                const ref<component> alive(&c);
                c.onCreated();
                if (!alive) return;
            }
            c.refresh_live_state();
        });
    }
    if (any_deactivated) stop_routines_of_inactive();
}

void world::stop_routines_of_inactive() {
    // A routine lives only as long as its owning component exists, is not being destroyed and sits
    // on an active object.
    routines_.stop_where([](handle owner) {
        auto* c = static_cast<component*>(handles::resolve(owner));
        return !c || c->destroying_ || !c->object().active_in_hierarchy();
    });
}

void world::destroy(scene_object* object, float delay) {
    if (!object) return;
    // Without a delay the mark takes effect now: run_frame_hooks skips this object's components
    // for the rest of the frame. With a delay they keep running until it is due.
    if (delay <= 0) object->marked_for_destroy_ = true;
    // Due times are in game time, so a time scale of 0 holds delayed destruction back. At time 10
    // a delay of 2 gives 12, and a negative delay counts as 0.
    destroy_queue_.push_back({object->id(), time_ + std::max(0.0f, delay)});
}

void world::destroy_now(scene_object* object) {
    if (!object) return;
    const handle root = object->id();
    const auto objects = subtree(*object);
    std::unordered_set<std::uint32_t> owners;
    for (handle h : objects) {
        scene_object* o = resolve_object(h);
        if (!o) continue;
        o->marked_for_destroy_ = true;
        for_each_component(*o, [&](component& c) {
            owners.insert(c.id().index);
            // A nested destroy_now from a hook meets components that are already flagged and
            // leaves them alone.
            if (c.destroying_) return;
            c.destroying_ = true;
            c.refresh_live_state();
        });
    }
    // Routines stop between the two passes, so none of the subtree's routines is left to resume
    // once onDestroyed has run.
    routines_.stop_where([&](handle owner) { return owners.count(owner.index) != 0; });
    for (handle h : objects) {
        scene_object* o = resolve_object(h);
        if (!o) continue;
        for_each_component(*o, [](component& c) {
            if (c.created_) {
                c.created_ = false;  // onDestroyed runs once even if a hook destroys again
                c.onDestroyed();
            }
        });
    }
    // Resolved again because a hook may already have destroyed the root. Resetting the detached
    // pointer frees the object together with the children it owns.
    if (scene_object* still = resolve_object(root)) detach(*still).reset();
}

// Hands ownership to the caller and unlinks the object first, so the tree no longer lists it when
// it is freed. Gives null if its list does not hold it.
std::unique_ptr<scene_object> world::detach(scene_object& object) {
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
    if (it == list.end()) return nullptr;
    auto owned = std::move(*it);
    list.erase(it);
    object.parent_ = nullptr;
    return owned;
}

void world::step(float unscaled_delta) {
    const log_batch lines;  // the frame's log lines leave together at its end
    ++frame_count_;
    unscaled_delta_time_ = unscaled_delta;
    // With a scale of 0.5, a delta of 0.5 moves game time by 0.25 and unscaled time by 0.5.
    delta_time_ = unscaled_delta * time_scale_;
    time_ += delta_time_;
    unscaled_time_ += unscaled_delta;
    run_frame_hooks();
    routines_.resume_ready(time_, frame_count_);
    run_frame_systems();
    flush_destroyed();
}

void world::run_frame_hooks() {
    // Components added during the pass start next frame; one woken during it is reached if it comes later.
    const std::uint64_t limit = next_frame_order_;
    const auto first_after = [this](std::uint64_t order) {
        const auto it = std::upper_bound(frame_list_.begin(), frame_list_.end(), order,
                                         [](std::uint64_t o, const frame_entry& e) { return o < e.order; });
        return static_cast<std::size_t>(it - frame_list_.begin());
    };
    std::size_t at = 0;
    while (at < frame_list_.size() && frame_list_[at].order < limit) {
        const frame_entry entry = frame_list_[at];
        auto* c = static_cast<component*>(handles::resolve(entry.id));
        if (!c || !c->frame_hook_) {
            // The index stays put, since erasing slides the next entry into this place.
            frame_list_.erase(frame_list_.begin() + static_cast<std::ptrdiff_t>(at));
            continue;
        }
        if (c->live_ && !c->owner_->marked_for_destroy_) c->onFrame();
        // A hook that changed the list before this entry moved it: search for the place after it.
        const bool in_place = at < frame_list_.size() && frame_list_[at].order == entry.order;
        // Say the orders are 1, 3, 5, 7 and the hook of 5, at index 2, removes 3. Index 2 now
        // holds 7, so the search for the first order above 5 returns 2 and 7 still runs; a plain
        // step would skip it.
        at = in_place ? at + 1 : first_after(entry.order);
    }
}

void world::frame_hook_changed(component& c) {
    // Orders are handed out from 1, so 0 means the component is not registered yet.
    if (c.frame_order_ == 0) return;
    // The list is sorted by order, so a component that leaves and comes back regains its old
    // place.
    const auto it = std::lower_bound(frame_list_.begin(), frame_list_.end(), c.frame_order_,
                                     [](const frame_entry& e, std::uint64_t order) { return e.order < order; });
    const bool listed = it != frame_list_.end() && it->order == c.frame_order_;
    const bool wanted = c.live_ && c.frame_hook_;
    if (wanted && !listed) frame_list_.insert(it, {c.frame_order_, c.id()});
    if (!wanted && listed) frame_list_.erase(it);
}

void world::run_frame_systems() {
    // The count is taken up front, so systems added during the pass wait for the next frame; the
    // second bound covers removals.
    const std::size_t count = systems_.size();
    for (std::size_t i = 0; i < count && i < systems_.size(); ++i) {
        auto run = systems_[i].run;  // a system may remove itself
        if (run) run();
    }
}

void world::flush_destroyed() {
    // Due handles leave the queue before any hook runs, because a hook may call destroy and grow
    // the queue. An object queued twice resolves to null the second time, which destroy_now
    // ignores.
    std::vector<handle> due;
    std::erase_if(destroy_queue_, [&](const pending_destroy& p) {
        if (p.at_time > time_) return false;
        due.push_back(p.object);
        return true;
    });
    for (handle h : due) destroy_now(resolve_object(h));
}

std::uint64_t world::add_frame_system(std::function<void()> system) {
    systems_.push_back({next_system_id_, std::move(system)});
    return next_system_id_++;
}

void world::remove_frame_system(std::uint64_t id) {
    std::erase_if(systems_, [id](const frame_system& s) { return s.id == id; });
}

std::vector<scene_object*> world::roots() const {
    std::vector<scene_object*> list;
    for (auto& r : roots_) list.push_back(r.get());
    return list;
}

void world::unload_scene() {
    // Handles are gathered first, since destroying one root changes roots_ and its hooks may
    // destroy others.
    std::vector<handle> doomed;
    for (auto& r : roots_)
        if (!r->survives_scene_change_) doomed.push_back(r->id());
    for (handle h : doomed) destroy_now(resolve_object(h));
}

void world::quit() {
    // Set before the hooks, so they already see quitting() as true.
    quitting_ = true;
    std::vector<handle> all;
    for (auto& r : roots_) collect(*r, all);
    for (handle h : all)
        if (scene_object* o = resolve_object(h))
            for_each_component(*o, [](component& c) {
                if (c.created_) c.onQuitting();
            });
    while (!roots_.empty()) destroy_now(roots_.back().get());
}

}  // namespace engine
