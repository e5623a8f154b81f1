// The one frame loop: every way of running the game (the window, `arcade sim`, `arcade shot`, the
// wait for loading) steps the world through run_frames over a backend. What differs between them is
// in the backend (its input, its presenting, its clock) and in the run's plan below.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/backend.h"
#include "platform/world.h"

namespace engine {

// Frames are numbered from 0, the first frame of the run.
struct frame_plan {
    // At most this many frames; none: until stopped or closed.
    std::optional<std::uint64_t> frames = {};
    // Asked before each frame; true ends the run before that frame (a signal, a quit, loading done).
    std::function<bool()> stop = {};
    // After the frame's input is in and before the world steps: the automatic player's turn.
    std::function<void(std::uint64_t frame)> before_step = {};
    // The observer: after each frame has stepped and been presented, with its number.
    std::function<void(std::uint64_t frame)> after_frame = {};
};

enum class frames_end {
    budget_spent,  // all the planned frames ran
    stopped,       // the stop condition held
    closed,        // the player closed the game
};

struct frames_result {
    std::uint64_t frames = 0;  // frames run to the end
    frames_end end = frames_end::budget_spent;
};

// Each frame: stop?, the input polled, before_step, the clock read, the world stepped, the frame
// presented, after_frame. The backend is the current one (current_backend()) while the frames run.
frames_result run_frames(backend& b, world& w, const frame_plan& plan);

}  // namespace engine
