// Writing a file so that a crash or power cut leaves either the old or the new content, never a mix.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Writes bytes to a temporary file beside target, flushes it to disk, renames it over target and
// flushes the folder. Creates the folder when missing. On failure target is untouched and error says why.
bool write_file_atomically(const std::filesystem::path& target, std::string_view bytes, std::string& error);

// Removes from folder the temporary files of writes that never finished (the process was killed
// between creating and renaming them), for the targets whose names `wanted` accepts. Only files of
// exactly the temporary's naming are touched; returns the names removed.
std::vector<std::string> remove_unfinished_writes(const std::filesystem::path& folder,
                                                  const std::function<bool(std::string_view target)>& wanted);

}  // namespace engine
