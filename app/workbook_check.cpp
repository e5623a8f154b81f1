// arcade workbook check FILE: reads a workbook through the game's reader and prints every problem,
// one line each; exit 0 when clean, 1 otherwise.
#include <cstdio>

#include "app/commands.h"
#include "data/全表检查.h"
#include "platform/folders.h"
#include "platform/spreadsheet.h"

namespace arcade {

int run_workbook_check(const options&, const std::filesystem::path& file) {
    const std::string name = file.string();
    const engine::file_bytes read = engine::read_file(file, engine::spreadsheet_limits::max_file_bytes);
    if (!read.bytes) {
        std::fprintf(stderr, "arcade workbook check: %s\n", read.error.c_str());
        return 1;
    }
    const engine::workbook_result opened = engine::open_workbook(std::as_bytes(std::span(*read.bytes)));
    if (!opened) {
        std::fprintf(stderr, "arcade workbook check: %s: %s\n", name.c_str(), opened.error.c_str());
        return 1;
    }
    const std::vector<std::string> problems = 检查全表(*opened.book, name);
    for (const auto& line : problems) std::printf("%s\n", line.c_str());
    if (problems.empty()) {
        std::printf("%s: 没有问题\n", name.c_str());
        return 0;
    }
    std::printf("%s: %zu 个问题\n", name.c_str(), problems.size());
    return 1;
}

}  // namespace arcade
