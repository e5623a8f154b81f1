// Timed routines as C++20 coroutines. A routine belongs to a component and stops when that
// component's object is hidden or destroyed, or when it is stopped by handle.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/handle.h"

namespace engine {

struct routine_handle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(routine_handle, routine_handle) = default;
};

// What a suspended routine waits for.
struct routine_wait {
    enum class kind { none, seconds, frame, condition, other_routine } what = kind::none;
    double until_time = 0;  // game time, for seconds
    std::function<bool()> condition;
    routine_handle other;
};

class routine {
public:
    struct promise_type {
        routine_wait wait;
        std::exception_ptr error;
        routine get_return_object() { return routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using handle_type = std::coroutine_handle<promise_type>;

    routine() = default;
    explicit routine(handle_type h) : h_(h) {}
    routine(routine&& other) noexcept : h_(std::exchange(other.h_, {})) {}
    routine& operator=(routine&& other) noexcept;
    routine(const routine&) = delete;
    routine& operator=(const routine&) = delete;
    ~routine();

    explicit operator bool() const { return static_cast<bool>(h_); }
    handle_type release() { return std::exchange(h_, {}); }

private:
    handle_type h_;
};

// Awaitables. Every wait resumes on a later frame than the one it started in.
struct wait_seconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(routine::handle_type h) const;
    void await_resume() const noexcept {}
};

struct wait_frame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(routine::handle_type h) const;
    void await_resume() const noexcept {}
};

struct wait_until {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(routine::handle_type h) const;
    void await_resume() const noexcept {}
};

struct wait_routine {
    routine_handle other;
    bool await_ready() const noexcept { return false; }
    void await_suspend(routine::handle_type h) const;
    void await_resume() const noexcept {}
};

// Runs every routine of the world; owned by the world.
class routine_runner {
public:
    routine_runner() = default;
    ~routine_runner();
    routine_runner(const routine_runner&) = delete;
    routine_runner& operator=(const routine_runner&) = delete;

    // Runs the first step at once; the handle stays valid (and reads as not running) after the end.
    routine_handle start(handle owner, routine r);
    bool stop(routine_handle h);
    bool running(routine_handle h) const;
    // Stops every routine whose owner matches.
    void stop_where(const std::function<bool(handle owner)>& matches);
    // One pass: resumes every routine whose wait is over.
    void resume_ready(double game_time, std::uint64_t frame);
    void clear();
    std::size_t count() const { return by_id_.size(); }

private:
    struct entry {
        std::uint64_t id;
        handle owner;
        routine::handle_type coroutine;
        std::uint64_t suspended_frame;
        bool running = false;
        bool stop_requested = false;
    };
    bool ready(const entry& e, double game_time, std::uint64_t frame) const;
    void step(entry& e, std::uint64_t frame);
    void finish(entry& e);
    void compact();

    std::vector<std::unique_ptr<entry>> entries_;
    std::unordered_map<std::uint64_t, entry*> by_id_;
    std::uint64_t next_id_ = 1;
    std::uint64_t current_frame_ = 0;
    bool needs_compact_ = false;
};

}  // namespace engine
