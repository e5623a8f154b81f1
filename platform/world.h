// The world: every scene object, the frame loop with its clocks, deferred destruction, routines,
// scene changes and quitting. One world per process; tests reset it between cases.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/routine.h"
#include "platform/scene_object.h"

namespace engine {

class world {
public:
    static world& current();

    // Destroys every object at once (running their hooks) and restarts the clocks.
    void reset();

    scene_object* create_object(std::string name, scene_object* parent = nullptr, bool rect = false);
    // Runs onCreated / onEnabled for components attached quietly under root (after a tree is built).
    void wake(scene_object& root);

    // Deferred to the end of the current (or next) frame; with a delay, after that much game time.
    void destroy(scene_object* object, float delay = 0);
    // At once, running the hooks; for scene changes, quitting and tests.
    void destroy_now(scene_object* object);

    // One frame: clocks, frame hooks, routines, frame systems, then deferred destruction.
    void step(float unscaled_delta);

    // Destroys every root object that does not survive scene changes.
    void unload_scene();
    // The quit notification: onQuitting for every component, then everything is destroyed.
    void quit();
    bool quitting() const { return quitting_; }

    float delta_time() const { return delta_time_; }
    float unscaled_delta_time() const { return unscaled_delta_time_; }
    double time() const { return time_; }
    double unscaled_time() const { return unscaled_time_; }
    float time_scale() const { return time_scale_; }
    void set_time_scale(float scale) { time_scale_ = scale < 0 ? 0 : scale; }
    std::uint64_t frame_count() const { return frame_count_; }

    std::vector<scene_object*> roots() const;
    routine_runner& routines() { return routines_; }

    // Runs every frame after the routines, in registration order (tweening lives here).
    std::uint64_t add_frame_system(std::function<void()> system);
    void remove_frame_system(std::uint64_t id);

    // The first active and enabled component of class T in the loaded objects, in tree order.
    template <class T>
    T* find_active_component() const {
        for (auto& r : roots_)
            if (T* t = find_in<T>(*r, [](T* c) { return c->active_and_enabled(); })) return t;
        return nullptr;
    }

private:
    friend class scene_object;
    friend class component;
    world() = default;

    template <class T, class Pred>
    static T* find_in(const scene_object& o, Pred&& pred) {
        for (auto* c : o.get_components<T>())
            if (pred(c)) return c;
        for (auto& child : o.children_)
            if (T* t = find_in<T>(*child, pred)) return t;
        return nullptr;
    }

    void register_component(component& c) { c.frame_order_ = next_frame_order_++; }
    // Keeps frame_list_ to the live components that may have a frame hook.
    void frame_hook_changed(component& c);
    // Recomputes active-in-hierarchy below root and runs the resulting hooks.
    void apply_activity(scene_object& root);
    void stop_routines_of_inactive();
    void run_frame_hooks();
    void run_frame_systems();
    void flush_destroyed();
    std::unique_ptr<scene_object> detach(scene_object& object);

    std::vector<std::unique_ptr<scene_object>> roots_;
    // Live components with a frame hook, in registration order: a frame visits only these.
    struct frame_entry {
        std::uint64_t order;
        handle id;
    };
    std::vector<frame_entry> frame_list_;
    std::uint64_t next_frame_order_ = 1;
    routine_runner routines_;
    struct pending_destroy {
        handle object;
        double at_time;
    };
    std::vector<pending_destroy> destroy_queue_;
    struct frame_system {
        std::uint64_t id;
        std::function<void()> run;
    };
    std::vector<frame_system> systems_;
    std::uint64_t next_system_id_ = 1;

    float delta_time_ = 0;
    float unscaled_delta_time_ = 0;
    double time_ = 0;
    double unscaled_time_ = 0;
    float time_scale_ = 1;
    std::uint64_t frame_count_ = 0;
    bool quitting_ = false;
};

}  // namespace engine
