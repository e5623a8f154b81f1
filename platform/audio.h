// Audio: the audio source component (clip, loop, volume, play, pause, resume, stop, playing?)
// and the output backend behind it. Whether a source is playing follows game time in every backend,
// so the game behaves the same with a sound device, a dummy device or none (headless).
#pragma once
#include <memory>
#include <string_view>

#include "platform/assets.h"
#include "platform/component.h"

namespace engine {

class audio_source;

// Where sources send their sound. The silent backend (the default) does nothing.
class audio_backend {
public:
    virtual ~audio_backend() = default;
    // From the start of the clip.
    virtual void started(audio_source& source) = 0;
    virtual void paused(audio_source& source) = 0;
    virtual void resumed(audio_source& source) = 0;
    virtual void stopped(audio_source& source) = 0;
    virtual void volume_changed(audio_source& source) = 0;
};

// Nothing restores the silent backend. What is sounding by the game's clock at the change (music
// started before the sound device opened, say) starts from its beginning on the new backend; a
// paused source is started there and paused again, so its resume is heard.
void set_audio_backend(std::unique_ptr<audio_backend> backend);
audio_backend& current_audio_backend();

class audio_source : public component {
public:
    static constexpr std::string_view type_name = "AudioSource";

    audio_source();
    ~audio_source() override;

    std::shared_ptr<const audio_clip> clip;
    bool loop = false;

    float volume() const { return volume_; }
    void set_volume(float v);

    // Starts the clip from its beginning; nothing without a clip.
    void play();
    // Keeps the position; resume() continues from it.
    void pause();
    void resume();
    void stop();
    // Sounding now: started, not paused or stopped, and a non-looping clip has not run out.
    bool playing() const;
    // Seconds of the clip; 0 without one.
    float clip_length() const { return clip ? clip->length : 0; }

    void onDestroyed() override;

    // Tells the backend about this source as though it had just been set up: started when sounding,
    // started and paused when paused.
    void introduce_to(audio_backend& backend);

private:
    enum class state { stopped, playing, paused };
    // Seconds of the clip already played at the current game time.
    double position() const;

    state state_ = state::stopped;
    double started_at_ = 0;     // game time the clip would have started to reach the position
    double paused_position_ = 0;
    float volume_ = 1;
};

}  // namespace engine
