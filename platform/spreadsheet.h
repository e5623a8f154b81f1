// Spreadsheet reading: a workbook opened from bytes in memory (xlsx first, then legacy xls) gives
// its sheets by name, rows by index and each cell's default text form.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a cell holds. An xls keeps no formula text, so its formula cells take the kind of their
// saved result; formula cells come from xlsx only.
enum class cell_kind : std::uint8_t { empty, text, number, boolean, formula, error };

// One present cell. Its text views storage owned by the workbook and lives as long as it does.
struct workbook_cell {
    std::int32_t column = 0;
    cell_kind kind = cell_kind::empty;
    // The default text form: text as is, numbers in general form with at most 15 significant
    // digits, "TRUE" / "FALSE", a formula's text (without "="), "" for an empty cell.
    std::string_view text;
};

class workbook_row {
public:
    std::int32_t index() const { return index_; }
    // One past the column of the last present cell; 0 for a row without cells.
    std::int32_t cell_count() const { return cells_.empty() ? 0 : cells_.back().column + 1; }
    // The cell in this column, or nullptr when the row has none there.
    const workbook_cell* cell(std::int32_t column) const;
    // The text of the cell in this column; "" for a missing cell.
    std::string_view cell_text(std::int32_t column) const;
    // Present cells in column order.
    std::span<const workbook_cell> cells() const { return cells_; }

private:
    friend class workbook_builder;
    std::int32_t index_ = 0;
    std::span<const workbook_cell> cells_;
};

// Move-only: its rows view its own cells.
class workbook_sheet {
public:
    workbook_sheet() = default;
    workbook_sheet(workbook_sheet&&) = default;
    workbook_sheet& operator=(workbook_sheet&&) = default;
    workbook_sheet(const workbook_sheet&) = delete;
    workbook_sheet& operator=(const workbook_sheet&) = delete;

    std::string_view name() const { return name_; }
    // The 0-based index of the last present row; -1 for a sheet without rows.
    std::int32_t last_row_index() const { return rows_.empty() ? -1 : rows_.back().index(); }
    // The row at this index, or nullptr when the sheet has none there.
    const workbook_row* row(std::int32_t index) const;
    // Present rows in index order.
    std::span<const workbook_row> rows() const { return rows_; }

private:
    friend class workbook_builder;
    std::string_view name_;
    std::vector<workbook_row> rows_;
    std::vector<workbook_cell> cells_;
};

enum class workbook_format : std::uint8_t { xlsx, xls };

class workbook {
public:
    workbook_format format() const { return format_; }
    // Sheets in the workbook's own order.
    std::span<const workbook_sheet> sheets() const { return sheets_; }
    // The first sheet of this exact name, or nullptr.
    const workbook_sheet* find_sheet(std::string_view name) const;

private:
    friend class workbook_builder;
    workbook_format format_ = workbook_format::xlsx;
    std::vector<workbook_sheet> sheets_;
    std::vector<std::unique_ptr<char[]>> text_blocks_;  // behind every name and cell text
};

// Either a workbook or the reason none could be read.
struct workbook_result {
    std::optional<workbook> book;
    std::string error;
    explicit operator bool() const { return book.has_value(); }
};

// Bounds that keep a hostile file from exhausting the machine; passing one is an error.
struct spreadsheet_limits {
    static constexpr std::int32_t max_rows = 1'048'576;
    static constexpr std::int32_t max_columns = 16'384;
    static constexpr std::uint64_t max_part_bytes = 64ull << 20;   // one unpacked zip entry or xls stream
    static constexpr std::uint64_t max_total_bytes = 256ull << 20;  // all unpacked entries read
    static constexpr int max_xml_depth = 128;
    static constexpr std::uint64_t max_file_bytes = 64ull << 20;  // a workbook file, refused unread above
    static constexpr std::size_t max_entries = 4'194'304;  // cells and rows of a workbook, in memory
};

// Opens the bytes as xlsx; if that fails for any reason, as legacy xls (Excel 97 and later).
// Never throws. An xls keeps no formula text, so its formula cells give their saved results,
// with one warning per sheet in the log.
workbook_result open_workbook(std::span<const std::byte> bytes);

// A line naming this reader and the libraries under it.
std::string spreadsheet_reader_version();

// Appends a number in general form with at most 15 significant digits: a whole number as plain
// digits, otherwise fixed notation ("0.0001"), or scientific ("1E-05", "-2.5E-07") when its
// decimal exponent is -5 or less.
void append_general_number(double value, std::string& out);

}  // namespace engine
