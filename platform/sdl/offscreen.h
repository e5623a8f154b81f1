// One frame of the scene rendered without any display: a software renderer on a memory surface,
// written as a PNG of the reference canvas (1080x1920).
#pragma once
#include <filesystem>
#include <string>

#include "platform/world.h"

namespace engine::sdl {

// False with the reason in error when the frame cannot be made or the file cannot be written.
bool save_frame_png(const world& w, const std::filesystem::path& file, std::string& error);

}  // namespace engine::sdl
