// SDL_mixer channels behind the game's audio sources. A channel that finished on its own may be
// handed to another source, so every call checks that the channel still belongs to the source.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <cmath>
#include <string>
#include <unordered_map>

#include "platform/log.h"

namespace engine::sdl {
namespace {

constexpr int mix_rate = 44100;
constexpr int mix_channels = 2;
constexpr int mix_chunk_size = 1024;

bool open_device() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(mix_rate, MIX_DEFAULT_FORMAT, mix_channels, mix_chunk_size) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// alsa-lib prints every step of its failed search for a card; the game says once that it is silent.
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}

bool open_device_quietly() {
    snd_lib_error_set_handler(quiet_alsa);
    const bool opened = open_device();
    snd_lib_error_set_handler(nullptr);
    return opened;
}

// SDL does not fall back to the dummy driver by itself, and a missing sound card must not stop the game.
bool open_device_or_dummy() {
    if (open_device_quietly()) return true;
    log_info("no sound device; playing silently");
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool opened = open_device();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!opened) log_warning(std::string("sound is off: ") + SDL_GetError());
    return opened;
}

int mixer_volume(float volume) { return int(std::lround(volume * MIX_MAX_VOLUME)); }

class mixer_backend final : public audio_backend {
public:
    ~mixer_backend() override {
        Mix_HaltChannel(-1);
        for (auto& [clip, cached] : chunks_)
            if (cached.chunk) Mix_FreeChunk(cached.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void started(audio_source& source) override {
        halt(source);
        Mix_Chunk* chunk = chunk_for(source.clip);
        if (!chunk) return;
        int channel = Mix_PlayChannel(-1, chunk, source.loop ? -1 : 0);
        if (channel < 0) {  // every channel busy: make room
            Mix_AllocateChannels(Mix_AllocateChannels(-1) * 2);
            channel = Mix_PlayChannel(-1, chunk, source.loop ? -1 : 0);
        }
        if (channel < 0) return;
        if (auto previous = owners_.find(channel); previous != owners_.end()) channels_.erase(previous->second);
        owners_[channel] = &source;
        channels_[&source] = channel;
        Mix_Volume(channel, mixer_volume(source.volume()));
    }

    void paused(audio_source& source) override {
        if (const int channel = channel_of(source); channel >= 0) Mix_Pause(channel);
    }

    void resumed(audio_source& source) override {
        if (const int channel = channel_of(source); channel >= 0) Mix_Resume(channel);
    }

    void stopped(audio_source& source) override { halt(source); }

    void volume_changed(audio_source& source) override {
        if (const int channel = channel_of(source); channel >= 0) Mix_Volume(channel, mixer_volume(source.volume()));
    }

private:
    struct cached_chunk {
        std::shared_ptr<const audio_clip> clip;  // keeps the bytes and the key alive
        Mix_Chunk* chunk = nullptr;
    };

    int channel_of(const audio_source& source) const {
        const auto found = channels_.find(&source);
        return found == channels_.end() ? -1 : found->second;
    }

    void halt(const audio_source& source) {
        const int channel = channel_of(source);
        if (channel < 0) return;
        Mix_HaltChannel(channel);
        owners_.erase(channel);
        channels_.erase(&source);
    }

    // A clip that does not load is reported once and stays silent.
    Mix_Chunk* chunk_for(const std::shared_ptr<const audio_clip>& clip) {
        if (!clip) return nullptr;
        auto [entry, added] = chunks_.try_emplace(clip.get());
        if (!added) return entry->second.chunk;
        entry->second.clip = clip;
        SDL_RWops* bytes = SDL_RWFromConstMem(clip->bytes.data(), int(clip->bytes.size()));
        entry->second.chunk = bytes ? Mix_LoadWAV_RW(bytes, 1) : nullptr;
        if (!entry->second.chunk) log_warning("cannot play " + clip->path + ": " + SDL_GetError());
        return entry->second.chunk;
    }

    std::unordered_map<const audio_clip*, cached_chunk> chunks_;
    std::unordered_map<const audio_source*, int> channels_;
    std::unordered_map<int, const audio_source*> owners_;
};

}  // namespace

std::unique_ptr<audio_backend> open_mixer_backend() {
    if (!open_device_or_dummy()) return nullptr;
    const char* driver = SDL_GetCurrentAudioDriver();
    log_info(std::string("sound output opened (") + (driver ? driver : "unknown driver") + ")");
    return std::make_unique<mixer_backend>();
}

}  // namespace engine::sdl
