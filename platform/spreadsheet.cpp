// Workbook lookups, the builder both readers fill, and the xlsx-then-xls choice.
#include <algorithm>
#include <cstring>
#include <exception>

#include <expat.h>
#include <libdeflate.h>
#include <zip.h>

#include "platform/spreadsheet_builder.h"

namespace engine {
namespace {

// Size of the shared blocks that hold short texts. Texts above a quarter of it, 16384 bytes, get a
// block of their own.
constexpr std::size_t text_block_size = 64 * 1024;

// Dense rows and cells sit at their own index; sparse ones are found by binary search.
template <class Item, class Key>
const Item* find_by_index(std::span<const Item> items, std::int32_t wanted, Key key) {
    // Negative indexes leave here, since the cast below would turn them into huge positions.
    if (wanted < 0) return nullptr;
    const auto at = static_cast<std::size_t>(wanted);
    // With rows 0, 1, 2 the row 2 sits at position 2 and is found at once. With rows 3, 7 a wanted
    // 7 is past the end, so the search below finds it. Both steps need items in ascending key
    // order without duplicates.
    if (at < items.size() && key(items[at]) == wanted) return &items[at];
    const auto found = std::lower_bound(items.begin(), items.end(), wanted,
                                        [&](const Item& item, std::int32_t w) { return key(item) < w; });
    return found != items.end() && key(*found) == wanted ? &*found : nullptr;
}

bool starts_with(std::span<const std::byte> bytes, std::string_view magic) {
    return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

// Reports the reader the bytes were meant for, judged by their first bytes.
std::string failure_text(std::span<const std::byte> bytes, const std::string& xlsx_error, const std::string& xls_error) {
    // Only the error of the reader that fits the signature is shown; the other reader's complaint
    // about a foreign format would mislead.
    if (starts_with(bytes, "PK")) return "not a readable xlsx workbook: " + xlsx_error;
    if (starts_with(bytes, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return "not a readable xls workbook: " + xls_error;
    return "not a workbook (as xlsx: " + xlsx_error + "; as xls: " + xls_error + ")";
}

}  // namespace

const workbook_cell* workbook_row::cell(std::int32_t column) const {
    return find_by_index(cells_, column, [](const workbook_cell& c) { return c.column; });
}

std::string_view workbook_row::cell_text(std::int32_t column) const {
    // A missing cell and a present cell with empty text give the same result here; callers that
    // must tell them apart use cell().
    const auto* found = cell(column);
    return found ? found->text : std::string_view{};
}

const workbook_row* workbook_sheet::row(std::int32_t index) const {
    return find_by_index(rows(), index, [](const workbook_row& r) { return r.index(); });
}

const workbook_sheet* workbook::find_sheet(std::string_view name) const {
    for (const auto& sheet : sheets_) {
        if (sheet.name() == name) return &sheet;
    }
    return nullptr;
}

// Copies the text into memory owned by the workbook and returns a view of the copy. Blocks are
// held by pointer, so a growing text_blocks_ moves only the pointers and earlier views stay valid.
// The copy has no terminating zero.
std::string_view workbook_builder::store(std::string_view text) {
    if (text.empty()) return {};
    // A long text leaves the current block untouched for later short ones. It also bounds the
    // waste: a block is given up only when a text of at most 16384 bytes does not fit, so less
    // than that is left unused.
    if (text.size() > text_block_size / 4) {
        auto& own = book_.text_blocks_.emplace_back(new char[text.size()]);
        std::memcpy(own.get(), text.data(), text.size());
        return {own.get(), text.size()};
    }
    if (text.size() > block_left_) {
        block_free_ = book_.text_blocks_.emplace_back(new char[text_block_size]).get();
        block_left_ = text_block_size;
    }
    char* at = block_free_;
    std::memcpy(at, text.data(), text.size());
    block_free_ += text.size();
    block_left_ -= text.size();
    return {at, text.size()};
}

std::string_view workbook_builder::store_number(double value) {
    // The scratch string is reused between calls and the formatter appends, so it must be emptied
    // first.
    number_text_.clear();
    append_general_number(value, number_text_);
    return store(number_text_);
}

void workbook_builder::begin_sheet(std::string_view name) {
    auto& sheet = book_.sheets_.emplace_back();
    sheet.name_ = store(name);
    // Each sheet starts on the ordered path with empty lists. The text block in use is not reset,
    // because all sheets share it.
    in_order_ = true;
    last_row_ = before_all;
    last_column_ = before_all;
    ordered_rows_.clear();
    ordered_cells_.clear();
    pending_.clear();
    marked_rows_.clear();
}

// Switches the sheet from the ordered path to the sorted one by copying what was gathered so far
// into pending_. Further calls do nothing, so cells are not copied twice.
void workbook_builder::leave_order() {
    if (!in_order_) return;
    in_order_ = false;
    for (std::size_t r = 0; r < ordered_rows_.size(); ++r) {
        const auto& row = ordered_rows_[r];
        // The row is marked even when it has cells, so that a row without cells still appears in
        // the finished sheet.
        marked_rows_.push_back(row.index);
        // A row's cells end where the next row's begin: with first_cell 0 and then 3, the first
        // row owns cells 0 to 2. The last row runs to the end of the list.
        const std::size_t end = r + 1 < ordered_rows_.size() ? ordered_rows_[r + 1].first_cell : ordered_cells_.size();
        for (std::size_t c = row.first_cell; c < end; ++c) {
            const auto& cell = ordered_cells_[c];
            pending_.push_back({row.index, cell.column, cell.kind, cell.text});
        }
    }
}

void workbook_builder::end_sheet() {
    auto& sheet = book_.sheets_.back();
    if (in_order_) {
        end_ordered_sheet(sheet);
    } else {
        end_sorted_sheet(sheet);
    }
}

void workbook_builder::end_ordered_sheet(workbook_sheet& sheet) {
    sheet.cells_.assign(ordered_cells_.begin(), ordered_cells_.end());  // never grows, so row spans stay valid
    sheet.rows_.resize(ordered_rows_.size());
    for (std::size_t r = 0; r < ordered_rows_.size(); ++r) {
        const std::size_t first = ordered_rows_[r].first_cell;
        const std::size_t end = r + 1 < ordered_rows_.size() ? ordered_rows_[r + 1].first_cell : sheet.cells_.size();
        sheet.rows_[r].index_ = ordered_rows_[r].index;
        sheet.rows_[r].cells_ = std::span<const workbook_cell>(sheet.cells_.data() + first, end - first);
    }
}

void workbook_builder::end_sorted_sheet(workbook_sheet& sheet) {
    const auto before = [](const pending_cell& a, const pending_cell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    };
    if (!std::is_sorted(pending_.begin(), pending_.end(), before)) {
        // Stability matters: cells at the same position keep their order of arrival, which lets
        // the later one win below.
        std::stable_sort(pending_.begin(), pending_.end(), before);
    }
    std::sort(marked_rows_.begin(), marked_rows_.end());
    marked_rows_.erase(std::unique(marked_rows_.begin(), marked_rows_.end()), marked_rows_.end());

    sheet.cells_.reserve(pending_.size());  // never grows past this, so row spans stay valid
    std::size_t next_cell = 0;
    std::size_t next_marked = 0;
    // Merges two sorted lists into one row per index. Pending cells in rows 2, 2, 5 with marked
    // rows 2, 4 give row 2 with two cells, row 4 with none and row 5 with one.
    while (next_cell < pending_.size() || next_marked < marked_rows_.size()) {
        const bool from_cells = next_cell < pending_.size() &&
                                (next_marked == marked_rows_.size() ||
                                 pending_[next_cell].row <= marked_rows_[next_marked]);
        const std::int32_t index = from_cells ? pending_[next_cell].row : marked_rows_[next_marked];
        while (next_marked < marked_rows_.size() && marked_rows_[next_marked] == index) ++next_marked;
        const std::size_t first = sheet.cells_.size();
        for (; next_cell < pending_.size() && pending_[next_cell].row == index; ++next_cell) {
            const auto& p = pending_[next_cell];
            if (sheet.cells_.size() > first && sheet.cells_.back().column == p.column) {
                // A duplicate position overwrites the cell before it, keeping columns strictly
                // ascending as the lookup requires.
                sheet.cells_.back() = {p.column, p.kind, p.text};
            } else {
                sheet.cells_.push_back({p.column, p.kind, p.text});
            }
        }
        auto& row = sheet.rows_.emplace_back();
        row.index_ = index;
        row.cells_ = std::span<const workbook_cell>(sheet.cells_.data() + first, sheet.cells_.size() - first);
    }
}

void append_utf8(char32_t c, std::string& out) {
    // Four bytes is the longest UTF-8 form; put_utf8 returns the end of what it wrote, so the
    // difference is the length.
    char bytes[4];
    out.append(bytes, static_cast<std::size_t>(put_utf8(c, bytes) - bytes));
}

workbook_result open_workbook(std::span<const std::byte> bytes) {
    workbook_result result;
    try {
        std::string xlsx_error;
        result.book = read_xlsx(bytes, xlsx_error);
        if (result.book) return result;
        std::string xls_error;
        result.book = read_xls(bytes, xls_error);
        if (!result.book) result.error = failure_text(bytes, xlsx_error, xls_error);
    } catch (const std::exception& e) {
        // Drops any book already set, so a result with this error tests false.
        result.book.reset();
        result.error = std::string("workbook reading failed: ") + e.what();
    }
    return result;
}

std::string spreadsheet_reader_version() {
    return std::string("spreadsheet reader 1 (xlsx: libzip ") + zip_libzip_version() + ", libdeflate " +
           LIBDEFLATE_VERSION_STRING + ", " + XML_ExpatVersion() + "; xls: own BIFF8 reader)";
}

}  // namespace engine
