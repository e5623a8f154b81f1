// What a frame needs from where the game runs: the input polled for the frame, the frame presented,
// the clock that says how long the frame lasts, and the services a run may ask for (a link opened in
// the browser, a sound output, a capture of the frame). The window, offscreen and headless backends
// answer the same calls, so the game cannot tell them apart. A backend without a service answers
// its default and says so in one warning per process and service.
#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class world;
class audio_backend;

// How long each frame lasts.
class frame_clock {
public:
    virtual ~frame_clock() = default;
    // The seconds the coming frame steps the world by.
    virtual float next_frame() = 0;
};

// The same step every frame, as fast as the machine goes. With moves_local_clock the fake local clock
// keeps up with game time, so timers that read it see the minutes pass.
class fixed_step_clock final : public frame_clock {
public:
    explicit fixed_step_clock(float step, bool moves_local_clock = false)
        : step_(step), moves_local_clock_(moves_local_clock) {}
    float next_frame() override;

private:
    float step_;
    bool moves_local_clock_;
};

// Real time since the previous frame (none before the first), capped so a stalled window does not
// make the world leap.
class real_time_clock final : public frame_clock {
public:
    explicit real_time_clock(float longest_frame) : longest_(longest_frame) {}
    float next_frame() override;

private:
    float longest_;
    std::optional<std::chrono::steady_clock::time_point> last_;
};

class backend {
public:
    explicit backend(std::unique_ptr<frame_clock> clock) : clock_(std::move(clock)) {}
    virtual ~backend() = default;
    backend(const backend&) = delete;
    backend& operator=(const backend&) = delete;

    // Named in the warnings of the services it lacks.
    virtual const char* name() const = 0;
    // Reads this frame's input into input(); false once the player has closed the game.
    virtual bool poll_input(world& w) = 0;
    // Shows the frame the world has just stepped.
    virtual void present(world& w) = 0;

    frame_clock& clock() { return *clock_; }
    // Another pace for the frames to come (a test steps the window in fixed frames).
    void set_clock(std::unique_ptr<frame_clock> clock) { clock_ = std::move(clock); }

    // Opens a checked web link in the browser; by default there is none and the link is declined.
    virtual bool open_link(const std::string& link);
    // The sound output; by default none, and the game plays silently.
    virtual std::unique_ptr<audio_backend> open_audio();
    // Writes the world as it would be drawn now into a PNG; by default there is no screen to capture.
    virtual bool capture_frame(const world& w, const std::filesystem::path& file, std::string& error);

private:
    std::unique_ptr<frame_clock> clock_;
};

// The backend whose frames are running (see run_frames); outside them, a headless one.
backend& current_backend();

// Makes a backend the current one for its life, and restores the one before.
class current_backend_scope {
public:
    explicit current_backend_scope(backend& b);
    ~current_backend_scope();
    current_backend_scope(const current_backend_scope&) = delete;
    current_backend_scope& operator=(const current_backend_scope&) = delete;

private:
    backend* before_;
};

}  // namespace engine
