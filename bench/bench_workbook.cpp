// Workbook parse from bytes, the way the game reads its configuration: open, then for each sheet
// the header row's cell count and every data cell's text.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/spreadsheet.h"

namespace {

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

#define FIXTURE(name) ARCADE_SOURCE_DIR "/tests/fixtures/workbooks/" name

// The game's own 全表.xlsx as the build makes it; seven sheets of 200 rows and 11 columns written
// by openpyxl (inline strings) and the same saved by LibreOffice (shared strings, as Excel writes).
void open_and_read_all_cells(benchmark::State& state, const char* path) {
    const std::string bytes = read_bytes(path);
    if (bytes.empty()) {
        state.SkipWithError("workbook missing");
        return;
    }
    std::int64_t cells = 0;
    for (auto _ : state) {
        const auto result = engine::open_workbook(std::as_bytes(std::span(bytes.data(), bytes.size())));
        if (!result) {
            state.SkipWithError(result.error.c_str());
            return;
        }
        std::size_t text_bytes = 0;
        for (const auto& sheet : result.book->sheets()) {
            const auto* header = sheet.row(0);
            const std::int32_t columns = header ? header->cell_count() : 0;
            for (std::int32_t r = 1; r <= sheet.last_row_index(); ++r) {
                const auto* row = sheet.row(r);
                if (!row) continue;
                for (std::int32_t c = 0; c < columns; ++c) text_bytes += row->cell_text(c).size();
                cells += columns;
            }
        }
        benchmark::DoNotOptimize(text_bytes);
    }
    state.SetItemsProcessed(cells);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}

}  // namespace

BENCHMARK_CAPTURE(open_and_read_all_cells, shipped_tables, ARCADE_BINARY_DIR "/assets/全表.xlsx")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(open_and_read_all_cells, openpyxl_inline_strings, FIXTURE("bench_tables.xlsx"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(open_and_read_all_cells, libreoffice_shared_strings, FIXTURE("bench_tables_libreoffice.xlsx"))
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
