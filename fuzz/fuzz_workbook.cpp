// Feeds arbitrary bytes to the workbook reader (xlsx, then xls) and reads every cell it returns.
#include <cstddef>
#include <cstdint>

#include "platform/log.h"
#include "platform/spreadsheet.h"

namespace {
volatile std::size_t text_sink;  // keeps the cell reads from being optimised away
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::set_log_level(engine::log_level::error);  // xls warnings would flood the output
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto result = engine::open_workbook(std::as_bytes(std::span(data, size)));
    if (!result) {
        if (result.error.empty()) __builtin_trap();  // a refusal must say why
        return 0;
    }
    std::size_t text_bytes = 0;
    for (const auto& sheet : result.book->sheets()) {
        for (std::int32_t r = 0; r <= sheet.last_row_index(); ++r) {
            const auto* row = sheet.row(r);
            if (!row) continue;
            for (std::int32_t c = 0; c < row->cell_count(); ++c) text_bytes += row->cell_text(c).size();
        }
    }
    text_sink = text_bytes;
    return 0;
}
