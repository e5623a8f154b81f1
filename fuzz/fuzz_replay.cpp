// libFuzzer target for the replay reader: any bytes are either a recording whose presses, hashes and end
// keep frame order, or refused with a reason; never a crash. A path read back writes the text it came from
// in a form that reads back as the same path.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/replay_file.h"

namespace {

const std::filesystem::path& scratch_file() {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("fuzz_replay." + std::to_string(getpid()) + ".replay");
    static const bool cleaned = [] {
        std::atexit([] { std::filesystem::remove(file); });
        return true;
    }();
    (void)cleaned;
    return file;
}

bool in_frame_order(const arcade::replay_file& r) {
    for (std::size_t i = 1; i < r.presses.size(); ++i)
        if (r.presses[i].frame < r.presses[i - 1].frame) return false;
    for (std::size_t i = 1; i < r.hashes.size(); ++i)
        if (r.hashes[i].frame <= r.hashes[i - 1].frame) return false;
    return (r.presses.empty() || r.presses.back().frame <= r.frames) && (r.hashes.empty() || r.hashes.back().frame <= r.frames);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(scratch_file(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string error;
    const std::optional<arcade::replay_file> read = arcade::read_replay(scratch_file(), error);
    if (!read) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (!in_frame_order(*read)) std::abort();
    for (const auto& press : read->presses)
        if (arcade::parse_path(arcade::path_text(press.path)) != press.path) std::abort();
    return 0;
}
