// The writable data folder and the read-only asset folder, set once at start-up from the command line,
// and the whole-file read.
#pragma once
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// $XDG_DATA_HOME/arcade when that is an absolute path, else ~/.local/share/arcade; nothing when neither
// is known (a save must never land in whatever the working folder happens to be).
std::optional<std::filesystem::path> default_data_folder();
// The folder "assets" beside the running binary.
std::filesystem::path default_asset_folder();

void set_data_folder(const std::filesystem::path& folder);
// Back to the default data folder, as before any set_data_folder.
void forget_data_folder();
void set_asset_folder(const std::filesystem::path& folder);
// The data folder, created (with its parents) on first use; a folder that cannot be created is
// reported once as an error and still returned, so later writes fail with their own messages. With
// no folder set and no default, an error says so and the path is empty: the command line refuses
// to start a game before that can happen.
const std::filesystem::path& data_folder();
const std::filesystem::path& asset_folder();

struct file_bytes {
    std::optional<std::vector<std::uint8_t>> bytes;  // nothing when the read failed
    std::string error;                              // why, when it failed
    bool too_large = false;                         // refused for its size, not read
};

// Reads a whole regular file; one larger than max_bytes is refused before it is read, so a huge file
// never costs its size in memory.
file_bytes read_file(const std::filesystem::path& path,
                     std::uintmax_t max_bytes = std::numeric_limits<std::uintmax_t>::max());

}  // namespace engine
