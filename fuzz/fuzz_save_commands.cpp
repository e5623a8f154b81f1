// libFuzzer target for the command-line save paths: `arcade save check` and `arcade save dump` on a
// file holding the input. Any bytes end in exit 0 or 1 with a message, never a crash; a file that
// check accepts is one dump prints.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/commands.h"

namespace {

// One scratch file per process, rewritten for every input.
const std::filesystem::path& scratch_file() {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("fuzz_save_commands." + std::to_string(getpid()) + ".save");
    return file;
}

// dump prints a whole save to stdout; millions of inputs keep it quiet (stderr stays: the fuzzer
// reports there).
void silence() {
    static const bool done = [] {
        (void)!std::freopen("/dev/null", "w", stdout);
        std::atexit([] { std::filesystem::remove(scratch_file()); });
        return true;
    }();
    (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    silence();
    {
        std::ofstream out(scratch_file(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const arcade::options common;
    const int checked = arcade::run_save_check(common, scratch_file());
    const int dumped = arcade::run_save_dump(common, scratch_file());
    if (checked != 0 && checked != 1) std::abort();
    if (checked != dumped) std::abort();
    return 0;
}
