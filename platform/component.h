// Components: behaviour attached to a scene object, with lifecycle hooks and routines.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/handle.h"
#include "platform/routine.h"

namespace engine {

class scene_object;

class component {
public:
    // Each component class names itself; messages about missing components use it.
    static constexpr std::string_view type_name = "component";

    component() = default;
    virtual ~component();
    component(const component&) = delete;
    component& operator=(const component&) = delete;

    scene_object& object() const { return *owner_; }
    // False while a factory is still setting it up, before it joins an object.
    bool attached() const { return owner_ != nullptr; }
    handle id() const { return id_; }

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    // Enabled, created, and its object active in the hierarchy: frame hooks run only then.
    bool active_and_enabled() const { return live_; }

    routine_handle start_routine(routine r);
    bool stop_routine(routine_handle h);
    void stop_all_routines();

    // Hooks, called by the world.
    virtual void onCreated() {}
    virtual void onEnabled() {}
    // A class without a frame hook of its own lands here once; the world then stops calling it.
    virtual void onFrame() { frame_hook_ = false; }
    virtual void onDisabled() {}
    virtual void onDestroyed() {}
    virtual void onQuitting() {}

private:
    friend class scene_object;
    friend class world;
    // Runs onEnabled / onDisabled when the effective state changed.
    void refresh_live_state();

    scene_object* owner_ = nullptr;
    handle id_;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;
    bool destroying_ = false;
    bool frame_hook_ = true;
    std::uint64_t frame_order_ = 0;  // registration order in the world; 0 until registered
};

}  // namespace engine
