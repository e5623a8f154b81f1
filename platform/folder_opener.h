// Showing a folder to the player in the desktop's file manager.
#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Hands the folder to xdg-open as one argument (no shell) and returns without waiting for it.
// False, with the reason, when it is no folder or the opener could not be started.
bool open_folder(const std::filesystem::path& folder, std::string& error);

}  // namespace engine
