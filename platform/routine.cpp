// The routine runner: starts, resumes and stops coroutines frame by frame.
#include "platform/routine.h"

#include <algorithm>
#include <string>

#include "platform/log.h"
#include "platform/world.h"

namespace engine {

// Coroutines advance one step at a time: start takes over the coroutine and runs its first step at
// once, then resume_ready steps those whose wait is over. An awaitable records its wait in the
// promise, ready evaluates it, and step ends the routine on completion, error or a requested stop.
// A finished entry leaves by_id_ immediately but stays in entries_ with an empty coroutine until
// compact, so a pass can keep using its indexes.
routine& routine::operator=(routine&& other) noexcept {
    if (this != &other) {
        if (h_) h_.destroy();
        h_ = std::exchange(other.h_, {});
    }
    return *this;
}

routine::~routine() {
    if (h_) h_.destroy();
}

// The deadline is absolute game time: suspending at 10.0 for 1.5 seconds gives 11.5. Resetting the
// wait first drops any condition or handle left by an earlier await.
void wait_seconds::await_suspend(routine::handle_type h) const {
    auto& w = h.promise().wait;
    w = {};
    w.what = routine_wait::kind::seconds;
    w.until_time = world::current().time() + static_cast<double>(seconds);
}

void wait_frame::await_suspend(routine::handle_type h) const {
    h.promise().wait = {};
    h.promise().wait.what = routine_wait::kind::frame;
}

void wait_until::await_suspend(routine::handle_type h) const {
    auto& w = h.promise().wait;
    w = {};
    w.what = routine_wait::kind::condition;
    w.condition = condition;
}

void wait_routine::await_suspend(routine::handle_type h) const {
    auto& w = h.promise().wait;
    w = {};
    w.what = routine_wait::kind::other_routine;
    w.other = other;
}

routine_runner::~routine_runner() { clear(); }

routine_handle routine_runner::start(handle owner, routine r) {
    auto coroutine = r.release();
    if (!coroutine) return {};
    auto e = std::make_unique<entry>(entry{next_id_++, owner, coroutine, current_frame_});
    // The entry sits on the heap, so raw stays valid when the first step starts more routines and
    // entries_ reallocates.
    entry* raw = e.get();
    entries_.push_back(std::move(e));
    by_id_[raw->id] = raw;
    const routine_handle h{raw->id};
    step(*raw, current_frame_);
    return h;
}

bool routine_runner::stop(routine_handle h) {
    auto it = by_id_.find(h.id);
    if (it == by_id_.end()) return false;
    entry& e = *it->second;
    if (e.running) {
        e.stop_requested = true;  // destroyed once it suspends
    } else {
        finish(e);
    }
    return true;
}

bool routine_runner::running(routine_handle h) const {
    auto it = by_id_.find(h.id);
    return it != by_id_.end() && !it->second->stop_requested;
}

// Handles are collected first because stopping runs destructors of routine locals, which may
// change the runner; an id that is gone by then is simply not found. Owners with index 0 are never
// matched.
void routine_runner::stop_where(const std::function<bool(handle owner)>& matches) {
    std::vector<routine_handle> doomed;
    for (auto& e : entries_)
        if (e->coroutine && e->owner.index != 0 && matches(e->owner)) doomed.push_back({e->id});
    for (auto h : doomed) stop(h);
}

bool routine_runner::ready(const entry& e, double game_time, std::uint64_t frame) const {
    // A routine suspended in frame 7 is not considered before frame 8, even if its wait is already
    // over.
    if (frame <= e.suspended_frame) return false;
    const auto& w = e.coroutine.promise().wait;
    switch (w.what) {
        case routine_wait::kind::none:
        case routine_wait::kind::frame: return true;
        case routine_wait::kind::seconds: return game_time >= w.until_time;
        case routine_wait::kind::condition: return !w.condition || w.condition();
        // An empty, finished or stop-requested handle counts as not running, so the waiter is
        // released.
        case routine_wait::kind::other_routine: return !running(w.other);
    }
    return true;
}

void routine_runner::step(entry& e, std::uint64_t frame) {
    // While this is set, stop only leaves a request and a nested pass skips the entry, since an
    // executing coroutine must not be destroyed or resumed again.
    e.running = true;
    e.coroutine.resume();
    e.running = false;
    e.suspended_frame = frame;
    if (auto error = e.coroutine.promise().error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& ex) {
            log_error(std::string("routine failed: ") + ex.what());
        } catch (...) {
            log_error("routine failed");
        }
        finish(e);
    } else if (e.coroutine.done() || e.stop_requested) {
        finish(e);
    }
}

void routine_runner::finish(entry& e) {
    if (!e.coroutine) return;
    by_id_.erase(e.id);
    // The handle is emptied before destroy, so a nested finish on the same entry returns at the
    // guard.
    auto coroutine = std::exchange(e.coroutine, {});
    coroutine.destroy();  // may run destructors of the routine's locals; the entry is already gone
    needs_compact_ = true;
}

void routine_runner::resume_ready(double game_time, std::uint64_t frame) {
    current_frame_ = frame;
    // Routines started during this pass are appended and wait for a later frame.
    const std::size_t count = entries_.size();
    // Access is by index because a step may append and reallocate the vector.
    for (std::size_t i = 0; i < count; ++i) {
        entry& e = *entries_[i];
        if (!e.coroutine || e.running) continue;
        if (ready(e, game_time, frame)) step(e, frame);
    }
    compact();
}

void routine_runner::compact() {
    if (!needs_compact_) return;
    needs_compact_ = false;
    std::erase_if(entries_, [](const std::unique_ptr<entry>& e) { return !e->coroutine; });
}

// The map's first entry is fetched anew each time, as destroying a routine may alter the map.
// next_id_ is kept, so old handles cannot match later routines.
void routine_runner::clear() {
    while (!by_id_.empty()) finish(*by_id_.begin()->second);
    entries_.clear();
    needs_compact_ = false;
    current_frame_ = 0;  // the world's frame count starts again too
}

}  // namespace engine
