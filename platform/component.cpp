// Component state changes and routines started on a component.
#include "platform/component.h"

#include "platform/scene_object.h"
#include "platform/world.h"

namespace engine {

component::~component() { handles::release(id_); }

void component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    refresh_live_state();
}

// Runs a hook only when the combined state flips, so repeated calls are harmless. live_ is stored
// before the hooks, so one that calls set_enabled() re-enters with the current state.
void component::refresh_live_state() {
    const bool should_live = created_ && enabled_ && !destroying_ && owner_ && owner_->active_in_hierarchy();
    if (should_live == live_) return;
    live_ = should_live;
    world::current().frame_hook_changed(*this);
    if (live_) {
        onEnabled();
    } else {
        onDisabled();
    }
}

// Only the object's activity and destruction count here: a disabled component on an active object
// can still start routines. A refusal returns an empty handle.
routine_handle component::start_routine(routine r) {
    // A hidden or dying object runs no routines.
    if (!owner_ || !owner_->active_in_hierarchy() || destroying_) return {};
    return world::current().routines().start(id_, std::move(r));
}

bool component::stop_routine(routine_handle h) { return world::current().routines().stop(h); }

void component::stop_all_routines() {
    const handle me = id_;
    world::current().routines().stop_where([me](handle owner) { return owner == me; });
}

void cast_answers::add(const answer& a) {
    // Sixteen slots hold eight answers and the ninth doubles the table. The free slots are what
    // end the probing in find() for an unknown class.
    if (2 * (used_ + 1) > slots_.size()) {
        std::vector<answer> old(2 * slots_.size());
        old.swap(slots_);
        for (const answer& kept : old)
            if (kept.type) place(kept);
    }
    place(a);
    ++used_;
}

// Probes onwards from the home slot, wrapping at the end. That slot depends on the table's size,
// so growth must place every answer anew. Duplicates are not checked: component_cast() adds only
// after find() has failed.
void cast_answers::place(const answer& a) {
    std::size_t i = slot_of(a.type);
    while (slots_[i].type) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = a;
}

}  // namespace engine
