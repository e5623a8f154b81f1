// A walk over the records of a legacy xls (BIFF inside a compound file). It finds where every
// cell is and decodes the cells FreeXL leaves out (formula results, booleans, blanks), and it
// checks the file's structure before FreeXL is trusted with it.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/spreadsheet_builder.h"

namespace engine {

struct biff_cell {
    std::int32_t row = 0;
    std::int32_t column = 0;
    bool from_freexl = false;  // a value FreeXL decodes (numbers, texts); otherwise kind and text below
    cell_kind kind = cell_kind::empty;
    std::string_view text;  // stored in the builder
};

struct biff_sheet {
    std::vector<std::int32_t> rows;  // rows the file declares, with or without cells
    std::vector<biff_cell> cells;    // in file order
    std::uint32_t formula_cells = 0;
    std::uint32_t unread_formula_texts = 0;  // text results of older (pre-97) files
};

struct biff_workbook {
    std::vector<biff_sheet> sheets;  // the worksheets, in the workbook's order
};

// Fails with a clear reason for a broken container, an encrypted workbook or an oversized sheet.
std::optional<biff_workbook> walk_biff(std::span<const std::byte> bytes, workbook_builder& builder, std::string& error);

}  // namespace engine
