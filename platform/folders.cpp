// Folder defaults follow the XDG base-directory rules; the asset folder is found through /proc/self/exe.
#include "platform/folders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/log.h"

namespace engine {
namespace {

// Holds the process's one data folder and one asset folder, and reads whole files under a size
// limit. The setters only store a path. The getters fill in a default when none is stored, and
// data_folder also tries to create its directory on first use. Both getters return references into
// the shared state, so a later setter call changes what an earlier caller still refers to.
struct folder_state {
    std::optional<std::filesystem::path> data;
    std::optional<std::filesystem::path> assets;
    // True once creation has been tried for the current path, whether or not it worked.
    bool data_ready = false;
};

folder_state& state() {
    static folder_state s;
    return s;
}

// Unset, empty and relative values all count as not set, so XDG_DATA_HOME=data falls through to
// HOME.
std::optional<std::filesystem::path> absolute_env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

}  // namespace

std::optional<std::filesystem::path> default_data_folder() {
    if (auto xdg = absolute_env("XDG_DATA_HOME")) return *xdg / "arcade";
    if (auto home = absolute_env("HOME")) return *home / ".local" / "share" / "arcade";
    return std::nullopt;
}

std::filesystem::path default_asset_folder() {
    std::error_code ec;
    // The error_code form keeps a failed lookup from throwing; the fallback is then relative to
    // the working folder.
    const auto binary = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "assets";
    return binary.parent_path() / "assets";
}

void set_data_folder(const std::filesystem::path& folder) {
    state().data = folder;
    // Without this reset a folder set after the first data_folder call would never be created.
    state().data_ready = false;
}

void forget_data_folder() {
    state().data.reset();
    state().data_ready = false;
}

void set_asset_folder(const std::filesystem::path& folder) { state().assets = folder; }

const std::filesystem::path& data_folder() {
    auto& s = state();
    // An empty path records that no default exists, so the environment is not asked again until
    // forget_data_folder.
    if (!s.data) s.data = default_data_folder().value_or(std::filesystem::path());
    if (!s.data_ready) {
        // Set before the attempt, so a failure is neither retried nor reported on each call.
        s.data_ready = true;
        if (s.data->empty()) {
            log_error("no data folder: none was set, and neither XDG_DATA_HOME nor HOME names one");
            return *s.data;
        }
        std::error_code ec;
        std::filesystem::create_directories(*s.data, ec);
        if (ec) log_error("cannot create the data folder " + s.data->string() + ": " + ec.message());
    }
    return *s.data;
}

const std::filesystem::path& asset_folder() {
    auto& s = state();
    if (!s.assets) s.assets = default_asset_folder();
    return *s.assets;
}

file_bytes read_file(const std::filesystem::path& path, std::uintmax_t max_bytes) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) return {std::nullopt, "no such file: " + path.string()};
    if (!std::filesystem::is_regular_file(status)) return {std::nullopt, "not a regular file: " + path.string()};
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // When the size cannot be told, this check is passed over and the read loop alone enforces the
    // limit.
    if (!ec && size > max_bytes)
        return {std::nullopt,
                path.string() + " has " + std::to_string(size) + " bytes, more than the " + std::to_string(max_bytes) +
                    " allowed",
                true};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, "cannot open " + path.string() + ": " + std::strerror(errno)};
    // Read in steps, so a file that grows meanwhile is still held to the limit.
    std::vector<std::uint8_t> bytes;
    if (!ec) bytes.reserve(size);
    char chunk[64 * 1024];
    // The last, short chunk makes read fail but still leaves a count. A 70000-byte file gives
    // 65536 bytes, then 4464 with the stream failed, then 0, which ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        const auto got = static_cast<std::size_t>(in.gcount());
        // Checked before the insert, so the buffer never holds more than max_bytes; a file of
        // exactly that size passes.
        if (bytes.size() + got > max_bytes)
            return {std::nullopt, path.string() + " has more than the " + std::to_string(max_bytes) + " bytes allowed",
                    true};
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    // Reaching the end sets only the eof and fail bits, so bad() singles out a real read error.
    if (in.bad()) return {std::nullopt, "cannot read " + path.string() + ": " + std::strerror(errno)};
    return {std::move(bytes), {}};
}

}  // namespace engine
