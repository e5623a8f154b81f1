// Shared by the xlsx and xls readers: collects sheets, rows and cells in any order and turns them
// into a workbook with sorted rows and cells and one block store for all texts.
#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/spreadsheet.h"

namespace engine {

class workbook_builder {
public:
    explicit workbook_builder(workbook_format format) { book_.format_ = format; }

    // Copies text into the workbook's own storage; the view lives as long as the workbook.
    std::string_view store(std::string_view text);
    // Stores the general form of a number.
    std::string_view store_number(double value);

    void begin_sheet(std::string_view name);
    // A row that exists even if no cell follows.
    void add_row(std::int32_t row) {
        ++entries_;
        if (in_order_ && row > last_row_) {
            open_row(row);
        } else if (row != last_row_ || !in_order_) {
            leave_order();
            marked_rows_.push_back(row);
        }
    }
    // text must come from store() or be a literal. A later cell at the same place wins.
    void add_cell(std::int32_t row, std::int32_t column, cell_kind kind, std::string_view text) {
        ++entries_;
        if (in_order_ && row > last_row_) open_row(row);
        if (in_order_ && row == last_row_ && column >= last_column_) {
            if (column == last_column_) {
                ordered_cells_.back() = {column, kind, text};
            } else {
                ordered_cells_.push_back({column, kind, text});
                last_column_ = column;
            }
            return;
        }
        leave_order();
        pending_.push_back({row, column, kind, text});
    }
    // Past the limit of cells and rows; readers stop with full_error().
    bool full() const { return entries_ > spreadsheet_limits::max_entries; }
    static std::string full_error() {
        return "the workbook holds more than " + std::to_string(spreadsheet_limits::max_entries) + " cells and rows";
    }
    void end_sheet();

    workbook finish() { return std::move(book_); }

private:
    struct pending_cell {
        std::int32_t row;
        std::int32_t column;
        cell_kind kind;
        std::string_view text;
    };

    void open_row(std::int32_t row) {
        ordered_rows_.push_back({row, ordered_cells_.size()});
        last_row_ = row;
        last_column_ = before_all;
    }
    // Moves what came in order to the rows and cells to sort, once one comes out of order.
    void leave_order();
    void end_ordered_sheet(workbook_sheet& sheet);
    void end_sorted_sheet(workbook_sheet& sheet);

    struct ordered_row {
        std::int32_t index;
        std::size_t first_cell;
    };

    workbook book_;
    char* block_free_ = nullptr;
    std::size_t block_left_ = 0;
    // Rows and cells as they come while each is past the one before, as writers put them; the
    // sheet takes them as they are.
    static constexpr std::int32_t before_all = std::numeric_limits<std::int32_t>::min();
    bool in_order_ = true;
    std::int32_t last_row_ = before_all;
    std::int32_t last_column_ = before_all;
    std::vector<ordered_row> ordered_rows_;
    std::vector<workbook_cell> ordered_cells_;
    // Otherwise, to be sorted.
    std::vector<pending_cell> pending_;
    std::vector<std::int32_t> marked_rows_;
    std::size_t entries_ = 0;
    std::string number_text_;
};

// Whether the text of a number is already the general form append_general_number gives for it,
// as the whole numbers and short decimals of most cells are.
bool is_general_number(std::string_view text);

// UTF-8 of one code point: written at at (room for 4 bytes), giving the byte after it; or appended.
inline char* put_utf8(char32_t c, char* at) {
    if (c < 0x80) {
        *at++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *at++ = static_cast<char>(0xC0 | (c >> 6));
        *at++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *at++ = static_cast<char>(0xE0 | (c >> 12));
        *at++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *at++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *at++ = static_cast<char>(0xF0 | (c >> 18));
        *at++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *at++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *at++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return at;
}
void append_utf8(char32_t c, std::string& out);

// Each returns the workbook or nothing with the reason in error.
std::optional<workbook> read_xlsx(std::span<const std::byte> bytes, std::string& error);
std::optional<workbook> read_xls(std::span<const std::byte> bytes, std::string& error);

}  // namespace engine
