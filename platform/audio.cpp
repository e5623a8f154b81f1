// Audio sources timed by game time and the silent backend.
#include "platform/audio.h"

#include <algorithm>
#include <vector>

#include "platform/world.h"

namespace engine {
namespace {

class silent_backend final : public audio_backend {
public:
    void started(audio_source&) override {}
    void paused(audio_source&) override {}
    void resumed(audio_source&) override {}
    void stopped(audio_source&) override {}
    void volume_changed(audio_source&) override {}
};

// The slot starts with a silent backend and set_audio_backend() swaps null for another, so callers
// can dereference it without a check.
std::unique_ptr<audio_backend>& backend_slot() {
    static std::unique_ptr<audio_backend> backend = std::make_unique<silent_backend>();
    return backend;
}

// Every live source, in the order they were made, for a backend that arrives late. Never freed:
// sources still alive when the process ends leave it during its static destruction.
std::vector<audio_source*>& live_sources() {
    static auto* sources = new std::vector<audio_source*>;
    return *sources;
}

}  // namespace

// The assignment destroys the previous backend before any source is introduced to the new one, and
// the old one gets no stopped() calls first.
void set_audio_backend(std::unique_ptr<audio_backend> backend) {
    backend_slot() = backend ? std::move(backend) : std::make_unique<silent_backend>();
    for (audio_source* source : live_sources()) source->introduce_to(*backend_slot());
}

audio_backend& current_audio_backend() { return *backend_slot(); }

audio_source::audio_source() { live_sources().push_back(this); }

// Leaving the list here keeps set_audio_backend() from calling into a destroyed source.
audio_source::~audio_source() { std::erase(live_sources(), this); }

void audio_source::introduce_to(audio_backend& backend) {
    // Paused is tested by state because playing() is false for a paused source, which would
    // otherwise never be introduced.
    if (state_ == state::paused) {
        backend.started(*this);
        backend.paused(*this);
    } else if (playing()) {
        backend.started(*this);
    }
}

void audio_source::set_volume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    current_audio_backend().volume_changed(*this);
}

// Calling this on a source that is already playing restarts it: the start time moves to now and
// the backend gets another started() with no stopped() between.
void audio_source::play() {
    if (!clip) return;
    state_ = state::playing;
    started_at_ = world::current().time();
    current_audio_backend().started(*this);
}

void audio_source::pause() {
    if (!playing()) return;
    // The position is read before the state changes, since position() returns the stored value
    // once the source is paused.
    paused_position_ = position();
    state_ = state::paused;
    current_audio_backend().paused(*this);
}

void audio_source::resume() {
    if (state_ != state::paused) return;
    state_ = state::playing;
    // Shifts the start so the position carries on: paused at 3 s and resumed at game time 50, the
    // start becomes 47, and at time 51 position() gives 4.
    started_at_ = world::current().time() - paused_position_;
    current_audio_backend().resumed(*this);
}

void audio_source::stop() {
    // A clip that ran out by itself still has state playing, so stopping it does reach the
    // backend.
    if (state_ == state::stopped) return;
    state_ = state::stopped;
    current_audio_backend().stopped(*this);
}

bool audio_source::playing() const {
    if (state_ != state::playing || !clip) return false;
    return loop || position() < clip->length;
}

// Not wrapped for a looping clip: the value grows past the clip's length with game time.
double audio_source::position() const {
    if (state_ == state::paused) return paused_position_;
    return world::current().time() - started_at_;
}

void audio_source::onDestroyed() { stop(); }

}  // namespace engine
