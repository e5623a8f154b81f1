// Writing a file so that a crash or power cut leaves either the old or the new content, never a mix.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Writes bytes to a temporary file beside target, flushes it to disk, renames it over target and
// flushes the folder. Creates the folder when missing. On failure target is untouched and error says why.
bool write_file_atomically(const std::filesystem::path& target, std::string_view bytes, std::string& error);

}  // namespace engine
