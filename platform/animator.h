// Animators: a component that plays the named states of an animation controller; which frame shows
// follows game time from the moment the state was played, for the renderer to draw.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/assets.h"
#include "platform/component.h"

namespace engine {

class animator : public component {
public:
    static constexpr std::string_view type_name = "Animator";

    std::shared_ptr<const animation_controller> controller;

    // Starts the state from its first frame. A state the controller lacks is reported and the current
    // state stays; without a controller the name is kept, so game logic runs the same headless.
    void play(const std::string& state);
    // The state playing now: the last one played, else the controller's default.
    const std::string& state() const;
    // The sprite path of the frame showing now; empty when the state has no frames.
    std::string current_frame() const;

private:
    std::string state_;
    double started_at_ = 0;  // game time the state was played
};

}  // namespace engine
