// The clocks, the services a backend lacks, and which backend the running frames belong to.
#include "platform/backend.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/headless_backend.h"
#include "platform/log.h"

namespace engine {
namespace {

enum class service { links, audio, capture };

// One warning per service for the whole process, whichever backend lacked it first: a headless run
// asks the same thing many times and the log should not fill up with the same answer.
void warn_once(service which, const backend& b, const std::string& what) {
    static std::array<bool, 3> warned{};
    bool& done = warned[static_cast<std::size_t>(which)];
    if (done) return;
    done = true;
    log_warning(std::string("the ") + b.name() + " backend " + what);
}

backend*& current_slot() {
    static backend* current = nullptr;
    return current;
}

}  // namespace

float fixed_step_clock::next_frame() {
    if (moves_local_clock_) local_clock::advance(step_);
    return step_;
}

float real_time_clock::next_frame() {
    const auto now = std::chrono::steady_clock::now();
    const float elapsed = last_ ? std::chrono::duration<float>(now - *last_).count() : 0.0f;
    last_ = now;
    return std::min(elapsed, longest_);
}

bool backend::open_link(const std::string& link) {
    warn_once(service::links, *this, "has no browser: links are not opened");
    log_info("没有可用的浏览器，不打开链接: " + link);
    return false;
}

std::unique_ptr<audio_backend> backend::open_audio() {
    warn_once(service::audio, *this, "has no sound output: the game plays silently");
    return nullptr;
}

bool backend::capture_frame(const world&, const std::filesystem::path&, std::string& error) {
    warn_once(service::capture, *this, "has no screen to capture");
    error = std::string("no screen to capture in the ") + name() + " backend";
    return false;
}

backend& current_backend() {
    static headless_backend idle(std::make_unique<fixed_step_clock>(1.0f / 60));
    backend* current = current_slot();
    return current ? *current : idle;
}

current_backend_scope::current_backend_scope(backend& b) : before_(current_slot()) { current_slot() = &b; }
current_backend_scope::~current_backend_scope() { current_slot() = before_; }

}  // namespace engine
