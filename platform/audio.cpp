// Audio sources timed by game time, the silent backend, and the WAV header read that gives a clip
// its length.
#include "platform/audio.h"

#include <algorithm>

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

std::unique_ptr<audio_backend>& backend_slot() {
    static std::unique_ptr<audio_backend> backend = std::make_unique<silent_backend>();
    return backend;
}

std::uint32_t read_u32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t read_u16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

}  // namespace

std::shared_ptr<const audio_clip> audio_clip_from_wav(const std::string& path, std::string bytes,
                                                       std::string& error) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        error = path + ": not a WAV file";
        return nullptr;
    }
    std::uint32_t byte_rate = 0;
    std::uint32_t data_size = 0;
    bool has_data = false;
    // Chunks are word-aligned; a size running past the end is cut at the end of the file.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = read_u32(bytes, at + 4);
        const std::size_t body = at + 8;
        const std::size_t available = std::min<std::size_t>(size, bytes.size() - body);
        if (bytes.compare(at, 4, "fmt ") == 0 && available >= 16) {
            if (read_u16(bytes, body) != 1) {
                error = path + ": only PCM WAV files are supported";
                return nullptr;
            }
            byte_rate = read_u32(bytes, body + 8);
        } else if (bytes.compare(at, 4, "data") == 0) {
            data_size = static_cast<std::uint32_t>(available);
            has_data = true;
        }
        at = body + available + (available & 1);
    }
    if (byte_rate == 0 || !has_data) {
        error = path + ": a WAV file needs a PCM format chunk and a data chunk";
        return nullptr;
    }
    auto clip = std::make_shared<audio_clip>();
    clip->path = path;
    clip->length = static_cast<float>(static_cast<double>(data_size) / byte_rate);
    clip->bytes = std::move(bytes);
    return clip;
}

void set_audio_backend(std::unique_ptr<audio_backend> backend) {
    backend_slot() = backend ? std::move(backend) : std::make_unique<silent_backend>();
}

audio_backend& current_audio_backend() { return *backend_slot(); }

void audio_source::set_volume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    current_audio_backend().volume_changed(*this);
}

void audio_source::play() {
    if (!clip) return;
    state_ = state::playing;
    started_at_ = world::current().time();
    current_audio_backend().started(*this);
}

void audio_source::pause() {
    if (!playing()) return;
    paused_position_ = position();
    state_ = state::paused;
    current_audio_backend().paused(*this);
}

void audio_source::resume() {
    if (state_ != state::paused) return;
    state_ = state::playing;
    started_at_ = world::current().time() - paused_position_;
    current_audio_backend().resumed(*this);
}

void audio_source::stop() {
    if (state_ == state::stopped) return;
    state_ = state::stopped;
    current_audio_backend().stopped(*this);
}

bool audio_source::playing() const {
    if (state_ != state::playing || !clip) return false;
    return loop || position() < clip->length;
}

double audio_source::position() const {
    if (state_ == state::paused) return paused_position_;
    return world::current().time() - started_at_;
}

void audio_source::onDestroyed() { stop(); }

}  // namespace engine
