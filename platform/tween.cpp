// The tween runner: one world frame system that advances every playing tween and sequence.
#include "platform/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/scene_object.h"
#include "platform/widgets.h"
#include "platform/world.h"

namespace engine {
namespace {

// Both ends exact: u 0 gives a, u 1 gives b.
float mix(float a, float b, float u) { return a * (1 - u) + b * u; }
vec2 mix(vec2 a, vec2 b, float u) { return {mix(a.x, b.x, u), mix(a.y, b.y, u)}; }
vec3 mix(vec3 a, vec3 b, float u) { return {mix(a.x, b.x, u), mix(a.y, b.y, u), mix(a.z, b.z, u)}; }

// The anchored position of a rect object; the local x and y of a plain one.
vec2 anchored_of(scene_object& o) {
    if (rect_transform* r = o.rect()) return r->anchored_position;
    const vec3 p = o.get_transform().local_position();
    return {p.x, p.y};
}

void set_anchored(scene_object& o, vec2 p) {
    if (rect_transform* r = o.rect()) {
        r->anchored_position = p;
        return;
    }
    // An anchored point has no depth, so the old z is read first and written back.
    const vec3 old = o.get_transform().local_position();
    o.get_transform().set_local_position({p.x, p.y, old.z});
}

// Gone, or about to go at the end of this frame with itself or an ancestor.
bool target_lost(const ref<scene_object>& target) {
    if (target.raw_handle() == handle{}) return false;  // a pause has no target
    for (const scene_object* o = target.get(); o; o = o->parent())
        if (o->marked_for_destroy()) return true;
    return !target;
}

}  // namespace

// The ends return early, which keeps them exact whatever the curve's rounding. In between,
// out_quad gives 0.75 at t 0.5, while out_back gives about 1.09 there: it runs past the end value
// and comes back, so setters must cope with a progress above 1.
float eased(easing curve, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (curve) {
        case easing::linear: return t;
        case easing::out_quad: return 1 - (1 - t) * (1 - t);
        case easing::out_back: {
            constexpr float overshoot = 1.70158f;
            const float s = t - 1;
            return 1 + (overshoot + 1) * s * s * s + overshoot * s * s;
        }
    }
    return t;
}

// A negative duration becomes 0, and such a tween finishes in the first pass that reaches it.
tween::tween(ref<scene_object> target, float seconds, starter start)
    : target_(target), seconds_(std::max(0.0f, seconds)), start_(std::move(start)) {}

tween& tween::with_easing(easing curve) {
    curve_ = curve;
    return *this;
}

tween& tween::on_complete(std::function<void()> callback) {
    completed_ = std::move(callback);
    return *this;
}

tween move_anchored(scene_object& target, vec2 to, float seconds) {
    ref<scene_object> o(&target);
    // The outer function runs when the step starts and reads the start value then, so a step in a
    // sequence begins where the earlier ones left the object. Both functions use the ref
    // unchecked, relying on the runner to look for lost targets just before it calls them.
    return tween(o, seconds, [o, to] {
        const vec2 from = anchored_of(*o);
        return std::function<void(float)>([o, from, to](float u) { set_anchored(*o, mix(from, to, u)); });
    });
}

tween move_anchored_y(scene_object& target, float to_y, float seconds) {
    ref<scene_object> o(&target);
    return tween(o, seconds, [o, to_y] {
        const float from = anchored_of(*o).y;
        return std::function<void(float)>([o, from, to_y](float u) {
            // The x is read afresh on each update, so another mover's change to it survives.
            set_anchored(*o, {anchored_of(*o).x, mix(from, to_y, u)});
        });
    });
}

tween jump_anchored(scene_object& target, vec2 to, float height, int jumps, float seconds) {
    ref<scene_object> o(&target);
    // Zero or negative jumps count as one arc.
    const int arcs = std::max(1, jumps);
    return tween(o, seconds, [o, to, height, arcs] {
        const vec2 from = anchored_of(*o);
        return std::function<void(float)>([o, from, to, height, arcs](float u) {
            const float along = u * static_cast<float>(arcs);
            const float p = along - std::floor(along);  // progress within the current arc
            // The parabola is 0 at both ends of an arc and peaks at the full height in its middle.
            // With 2 arcs and u 0.25, along and p are 0.5, and 4 * height * 0.25 is the height.
            // From u 1 on there is no lift, which also covers an easing that overshoots.
            const float lift = u >= 1 ? 0 : 4 * height * p * (1 - p);
            set_anchored(*o, mix(from, to, u) + vec2{0, lift});
        });
    });
}

tween scale_to(scene_object& target, vec3 to, float seconds) {
    ref<scene_object> o(&target);
    return tween(o, seconds, [o, to] {
        const vec3 from = o->get_transform().local_scale();
        return std::function<void(float)>([o, from, to](float u) { o->get_transform().set_local_scale(mix(from, to, u)); });
    });
}

tween fade_to(image& target, float alpha, float seconds) {
    ref<image> picture(&target);
    // The tween's target is the object, so the loss checks and kill_tweens_of work on it, while
    // the image has its own ref. The setter tests that ref because the image may go while its
    // object stays.
    return tween(ref<scene_object>(&target.object()), seconds, [picture, alpha] {
        const float from = picture->tint.a;
        return std::function<void(float)>([picture, from, alpha](float u) {
            if (image* i = picture.get()) i->tint.a = mix(from, alpha, u);
        });
    });
}

tween fill_to(image& target, float amount, float seconds) {
    ref<image> picture(&target);
    return tween(ref<scene_object>(&target.object()), seconds, [picture, amount] {
        const float from = picture->fill_amount;
        return std::function<void(float)>([picture, from, amount](float u) {
            if (image* i = picture.get()) i->fill_amount = mix(from, amount, u);
        });
    });
}

sequence& sequence::append(tween step) {
    steps_.push_back(std::move(step));
    return *this;
}

sequence& sequence::append_pause(float seconds) {
    // Neither target nor starter: the runner finds no setter to call and just lets the time pass.
    steps_.emplace_back(ref<scene_object>(), seconds, tween::starter());
    return *this;
}

sequence& sequence::on_complete(std::function<void()> callback) {
    completed_ = std::move(callback);
    return *this;
}

float sequence::seconds() const {
    float total = 0;
    for (const tween& t : steps_) total += t.seconds();
    return total;
}

// Owned by its frame system, so a world reset (which drops the systems) drops every tween with it.
class tween_runner {
public:
    static tween_runner* existing() { return instance().lock().get(); }

    // The frame system's lambda holds the owning pointer and the static one is weak. Once the
    // world drops its systems, existing() returns null and the next play builds a new runner.
    static tween_runner& get() {
        if (auto* r = existing()) return *r;
        auto runner = std::make_shared<tween_runner>();
        instance() = runner;
        world::current().add_frame_system([runner] { runner->run(); });
        return *runner;
    }

    tween_handle add(std::vector<tween> steps, std::function<void()> completed) {
        playing p{next_id_++, std::move(steps), std::move(completed), world::current().time(), 0, nullptr, false};
        // The id is copied out before p is moved into a list. During a pass the new entry goes to
        // arriving_, because growing items_ could move the entry that advance is working on.
        const tween_handle h{p.id};
        (running_pass_ ? arriving_ : items_).push_back(std::move(p));
        return h;
    }

    // Entries are first only marked, since a callback may call this in the middle of a pass, when
    // erasing would shift items_ under the loop. In that case run() drops them at the end of the
    // pass.
    void kill_where(const std::function<bool(const std::vector<tween>&, std::uint64_t)>& match) {
        for (auto* list : {&items_, &arriving_})
            for (auto& p : *list)
                if (match(p.steps, p.id)) p.dead = true;
        if (!running_pass_) drop_dead();
    }

    // An entry waiting in arriving_ counts as running, and a killed one stops counting at once,
    // even before it is erased.
    bool is_running(tween_handle h) const {
        for (auto* list : {&items_, &arriving_})
            for (auto& p : *list)
                if (p.id == h.id && !p.dead) return true;
        return false;
    }

private:
    struct playing {
        std::uint64_t id;
        std::vector<tween> steps;
        std::function<void()> completed;
        double step_started;  // game time at which the current step began
        std::size_t step = 0;
        std::function<void(float)> apply;  // the current step's setter, made when it starts
        bool dead = false;
    };

    static std::weak_ptr<tween_runner>& instance() {
        static std::weak_ptr<tween_runner> runner;
        return runner;
    }

    void run() {
        running_pass_ = true;
        const double now = world::current().time();
        for (std::size_t i = 0; i < items_.size(); ++i) advance(items_[i], now);
        running_pass_ = false;
        // Dead entries go first, so something both played and killed within the pass never joins.
        drop_dead();
        for (auto& p : arriving_) items_.push_back(std::move(p));
        arriving_.clear();
    }

    // Runs as many steps as the elapsed time covers; callbacks may kill, play or destroy anything.
    void advance(playing& p, double now) {
        // The dead flag is tested again on each round because the step callback at the bottom may
        // have killed this entry. Killing a sequence from its last step's callback therefore also
        // prevents the sequence's own callback.
        while (!p.dead) {
            // Finished before any loss is looked at: a last step's callback may destroy its own target.
            if (p.step == p.steps.size()) {
                // Marked before the callback runs, so running() already says false inside it.
                p.dead = true;
                if (auto done = p.completed) done();
                return;
            }
            // Looks at the targets of finished and future steps too, so losing one ends the whole
            // sequence.
            if (std::any_of(p.steps.begin(), p.steps.end(), [](const tween& t) { return target_lost(t.target()); })) {
                p.dead = true;
                return;
            }
            tween& t = p.steps[p.step];
            // Runs once per step, as apply stays set until the step ends. The loss check above
            // must come first, since starters read from their target.
            if (!p.apply && t.start_) p.apply = t.start_();
            // The same comparison as a routine's wait, so equal durations end in the same frame.
            const bool finished = now >= p.step_started + static_cast<double>(t.seconds_);
            // A zero duration is always finished here, so the division never sees it.
            const float progress = finished ? 1.0f : static_cast<float>((now - p.step_started) / t.seconds_);
            if (p.apply) p.apply(finished ? 1.0f : eased(t.curve_, progress));
            if (!finished) return;
            // The next step starts where this one was due to end, not at now, so late frames add
            // no drift. With steps of 1 s and 0.5 s and a frame 1.2 s after the start, the second
            // step begins at 1.0 and is already 0.4 along.
            p.step_started += static_cast<double>(t.seconds_);
            ++p.step;
            p.apply = nullptr;
            // The step has already moved on when the callback runs, and the copy keeps the
            // function alive through the call.
            if (auto done = t.completed_) done();
        }
    }

    void drop_dead() {
        std::erase_if(items_, [](const playing& p) { return p.dead; });
        std::erase_if(arriving_, [](const playing& p) { return p.dead; });
    }

    std::vector<playing> items_;
    std::vector<playing> arriving_;  // played during a pass; they join after it
    // Starts at 1, so a default handle with id 0 matches nothing.
    std::uint64_t next_id_ = 1;
    bool running_pass_ = false;
};

tween_handle play(tween t) {
    std::vector<tween> steps;
    steps.push_back(std::move(t));
    return tween_runner::get().add(std::move(steps), nullptr);
}

// An empty sequence completes in the first pass that reaches it and still calls its callback.
tween_handle play(sequence s) { return tween_runner::get().add(std::move(s.steps_), std::move(s.completed_)); }

void kill(tween_handle h) {
    // Goes through existing(), so killing never creates a runner.
    if (auto* r = tween_runner::existing())
        r->kill_where([h](const std::vector<tween>&, std::uint64_t id) { return id == h.id; });
}

// Matches by handle and takes the whole sequence down if one of its steps animates the object.
void kill_tweens_of(const scene_object& target) {
    const handle id = target.id();
    if (auto* r = tween_runner::existing())
        r->kill_where([id](const std::vector<tween>& steps, std::uint64_t) {
            return std::any_of(steps.begin(), steps.end(), [id](const tween& t) { return t.target().raw_handle() == id; });
        });
}

bool running(tween_handle h) {
    const auto* r = tween_runner::existing();
    return r && r->is_running(h);
}

}  // namespace engine
