// Helpers for the workbook tests: fixture bytes and a compact way to state a sheet's contents.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/spreadsheet.h"

namespace workbook_test {

inline std::vector<std::byte> fixture_bytes(const std::string& name) {
    std::ifstream in(std::string(ARCADE_SOURCE_DIR) + "/tests/fixtures/workbooks/" + name, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* first = reinterpret_cast<const std::byte*>(text.data());
    return {first, first + text.size()};
}

inline engine::workbook_result open_text(std::string_view text) {
    return engine::open_workbook(std::as_bytes(std::span(text.data(), text.size())));
}

// nullopt: the cell (or the row) is missing.
using cell = std::optional<std::string>;
using row = std::optional<std::vector<cell>>;
inline const cell none;
inline const row missing_row;

// Checks last row index, which rows exist, each row's cell count and every cell's text.
inline void expect_sheet(const engine::workbook_sheet& sheet, const std::vector<row>& rows) {
    SCOPED_TRACE(std::string(sheet.name()));
    ASSERT_EQ(sheet.last_row_index(), static_cast<std::int32_t>(rows.size()) - 1);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        const auto* found = sheet.row(static_cast<std::int32_t>(r));
        ASSERT_EQ(found != nullptr, rows[r].has_value());
        if (!found) continue;
        const auto& cells = *rows[r];
        EXPECT_EQ(found->index(), static_cast<std::int32_t>(r));
        EXPECT_EQ(found->cell_count(), static_cast<std::int32_t>(cells.size()));
        for (std::size_t c = 0; c < cells.size(); ++c) {
            SCOPED_TRACE("column " + std::to_string(c));
            const auto* present = found->cell(static_cast<std::int32_t>(c));
            ASSERT_EQ(present != nullptr, cells[c].has_value());
            if (present) {
                EXPECT_EQ(present->text, *cells[c]);
            }
            EXPECT_EQ(found->cell_text(static_cast<std::int32_t>(c)), cells[c].value_or(""));
        }
    }
}

}  // namespace workbook_test
