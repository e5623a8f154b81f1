// The SDL_mixer audio backend: each playing source gets a mixer channel that mirrors it. Whether a
// source is playing still follows game time; the mixer only makes it heard.
#pragma once
#include <memory>

#include "platform/audio.h"

namespace engine::sdl {

// Opens the mixer, on the dummy driver when no sound device opens ("no sound device; playing
// silently"). Nothing when SDL audio cannot start at all. The mixer closes with the backend.
std::unique_ptr<audio_backend> open_mixer_backend();

}  // namespace engine::sdl
