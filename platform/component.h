// Components: behaviour attached to a scene object, with lifecycle hooks and routines.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <typeinfo>
#include <vector>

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

// The answers to one cast question (is a component of this class a T, and where is its T part),
// by class: an open-addressing table on the address of the class's type_info.
class cast_answers {
public:
    struct answer {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;  // from the component part to the T part
        bool is_t = false;
    };
    const answer* find(const std::type_info* type) const {
        for (std::size_t i = slot_of(type);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i].type == type) return &slots_[i];
            if (!slots_[i].type) return nullptr;
        }
    }
    void add(const answer& a);

private:
    void place(const answer& a);
    std::size_t slot_of(const std::type_info* type) const {
        const auto bits = reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15u;
        return static_cast<std::size_t>(bits >> 40) & (slots_.size() - 1);
    }
    std::vector<answer> slots_ = std::vector<answer>(16);  // a power of two, at most half full
    std::size_t used_ = 0;
};

// dynamic_cast<T*>(c), remembered per class of component: whether a class is a T, and where its T
// part sits, depend only on the class, and scene lookups ask the same few questions every frame.
template <class T>
T* component_cast(component* c) {
    if (!c) return nullptr;
    // Components live on the main thread; a thread of its own (a test) keeps its own answers.
    thread_local cast_answers answers;
    const std::type_info* type = &typeid(*c);
    if (const cast_answers::answer* a = answers.find(type))
        return a->is_t ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + a->offset) : nullptr;
    T* t = dynamic_cast<T*>(c);
    answers.add({type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0, t != nullptr});
    return t;
}

}  // namespace engine
