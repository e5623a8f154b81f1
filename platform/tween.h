// Tweening: values of scene objects and images eased over scaled game time, alone or in sequences.
//
// A tween captures its start value when it starts running and reaches its end value exactly at its
// duration. Progress is measured on the world's game clock (scaled time), the same clock the routines'
// waits use, so a one-second tween and a one-second wait started in the same frame end in the same frame
// (routines run before tweens within a frame). Tweens run as one world frame system after the routines.
//
// Lifetime: a tween belongs to its target. When the target object is destroyed, or it or an ancestor is
// marked for destruction at the end of the frame, the tween silently dies: no further updates and no
// completion callback. A sequence dies with any target of its steps. A hidden target keeps animating.
// Killing by handle is silent too. A completion callback fires once, after the end value is set; it may
// start new tweens, kill others, or destroy its own target.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"

namespace engine {

class scene_object;
class image;

enum class easing { linear, out_quad, out_back };

// Eased progress for a linear progress t in [0, 1]; 0 and 1 map to exactly 0 and 1.
float eased(easing curve, float t);

struct tween_handle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(tween_handle, tween_handle) = default;
};

// One animated value. Made by the functions below, then played alone or appended to a sequence.
class tween {
public:
    // Captures the start value and returns the function that sets the value for an eased progress.
    using starter = std::function<std::function<void(float)>()>;

    tween(ref<scene_object> target, float seconds, starter start);

    tween& with_easing(easing curve);
    tween& on_complete(std::function<void()> callback);

    float seconds() const { return seconds_; }
    easing curve() const { return curve_; }
    // None for a pause.
    const ref<scene_object>& target() const { return target_; }

private:
    friend class tween_runner;
    ref<scene_object> target_;
    float seconds_;
    easing curve_ = easing::linear;
    starter start_;
    std::function<void()> completed_;
};

// Moves the anchored position of a rect-transform object (the position of a plain object otherwise).
tween move_anchored(scene_object& target, vec2 to, float seconds);
// Moves only the anchored y, leaving x free for anything else that moves it.
tween move_anchored_y(scene_object& target, float to_y, float seconds);
// Moves in `jumps` arcs, each rising `height` above the straight line between start and end.
tween jump_anchored(scene_object& target, vec2 to, float height, int jumps, float seconds);
// The local scale.
tween scale_to(scene_object& target, vec3 to, float seconds);
// The alpha of the image's tint.
tween fade_to(image& target, float alpha, float seconds);
// The image's fill amount.
tween fill_to(image& target, float amount, float seconds);

// Steps that run one after another: tweens (each with its own easing and callback) and pauses.
class sequence {
public:
    sequence& append(tween step);
    sequence& append_pause(float seconds);
    sequence& on_complete(std::function<void()> callback);
    float seconds() const;

private:
    friend tween_handle play(sequence s);
    std::vector<tween> steps_;  // a pause is a step without a target
    std::function<void()> completed_;
};

// Starts running at once, timed from the current game time; a tween played from a completion callback
// joins the running ones after the current pass.
tween_handle play(tween t);
tween_handle play(sequence s);
// Stops without setting the end value and without the callback; unknown or finished handles are ignored.
void kill(tween_handle h);
// Kills every tween and sequence that animates the object or an image on it.
void kill_tweens_of(const scene_object& target);
// Whether the tween or sequence is still running.
bool running(tween_handle h);

}  // namespace engine
