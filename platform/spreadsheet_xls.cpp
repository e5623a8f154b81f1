// The legacy xls reader: FreeXL decodes numbers and texts (shared strings, code pages), the
// record walk supplies what FreeXL skips, so formula results and booleans are not lost.
#include <sys/mman.h>
#include <unistd.h>

#include <freexl.h>

#include "platform/log.h"
#include "platform/spreadsheet_biff.h"

namespace engine {
namespace {

std::string freexl_failure(int code) {
    switch (code) {
        case FREEXL_INSUFFICIENT_MEMORY: return "FreeXL ran out of memory";
        case FREEXL_CRAFTED_FILE: return "FreeXL found a damaged or crafted file";
        case FREEXL_BIFF_INVALID_SST: return "FreeXL found a broken string table";
        default: return "FreeXL cannot read it (code " + std::to_string(code) + ")";
    }
}

// FreeXL opens only paths, so the bytes go to an anonymous memory file named through /proc.
class freexl_book {
public:
    ~freexl_book() {
        if (handle_) freexl_close(handle_);
        if (fd_ >= 0) close(fd_);
    }

    bool open(std::span<const std::byte> bytes, std::string& error) {
        fd_ = memfd_create("workbook.xls", MFD_CLOEXEC);
        if (fd_ < 0) {
            error = "no memory file for FreeXL";
            return false;
        }
        for (std::size_t written = 0; written < bytes.size();) {
            const ssize_t n = write(fd_, bytes.data() + written, bytes.size() - written);
            if (n <= 0) {
                error = "cannot hand the bytes to FreeXL";
                return false;
            }
            written += static_cast<std::size_t>(n);
        }
        const std::string path = "/proc/self/fd/" + std::to_string(fd_);
        const int code = freexl_open(path.c_str(), &handle_);
        if (code != FREEXL_OK) error = freexl_failure(code);
        return code == FREEXL_OK;
    }

    unsigned sheet_count() const {
        unsigned count = 0;
        freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count);
        return count;
    }

    bool select(unsigned index, std::string_view& name, std::string& error) {
        const char* text = nullptr;
        const int code = freexl_select_active_worksheet(handle_, static_cast<unsigned short>(index));
        if (code != FREEXL_OK || freexl_get_worksheet_name(handle_, static_cast<unsigned short>(index), &text) != FREEXL_OK) {
            error = freexl_failure(code);
            return false;
        }
        name = text ? text : "";
        return true;
    }

    bool value(const biff_cell& cell, FreeXL_CellValue& out) const {
        return freexl_get_cell_value(handle_, static_cast<unsigned>(cell.row), static_cast<unsigned short>(cell.column),
                                     &out) == FREEXL_OK;
    }

private:
    int fd_ = -1;
    const void* handle_ = nullptr;
};

void add_freexl_cell(workbook_builder& builder, const biff_cell& cell, const FreeXL_CellValue& value) {
    switch (value.type) {
        case FREEXL_CELL_INT:
            builder.add_cell(cell.row, cell.column, cell_kind::number, builder.store_number(value.value.int_value));
            break;
        case FREEXL_CELL_DOUBLE:
            builder.add_cell(cell.row, cell.column, cell_kind::number, builder.store_number(value.value.double_value));
            break;
        case FREEXL_CELL_NULL: builder.add_cell(cell.row, cell.column, cell_kind::empty, ""); break;
        default:  // texts, and dates that FreeXL has already written out
            builder.add_cell(cell.row, cell.column, cell_kind::text,
                             builder.store(value.value.text_value ? value.value.text_value : ""));
    }
}

void warn_about(std::string_view sheet, const biff_sheet& walked, std::size_t unreadable) {
    const std::string prefix = "xls sheet " + std::string(sheet) + ": ";
    if (walked.formula_cells > 0) {
        log_warning(prefix + std::to_string(walked.formula_cells) +
                    " formula cells read as their saved results (xls keeps no formula text)");
    }
    if (walked.unread_formula_texts > 0) {
        log_warning(prefix + std::to_string(walked.unread_formula_texts) +
                    " formula text results of this older format are left empty");
    }
    if (unreadable > 0) log_warning(prefix + std::to_string(unreadable) + " cells FreeXL could not read were left out");
}

}  // namespace

std::optional<workbook> read_xls(std::span<const std::byte> bytes, std::string& error) {
    workbook_builder builder(workbook_format::xls);
    const auto walked = walk_biff(bytes, builder, error);
    if (!walked) return std::nullopt;
    freexl_book book;
    if (!book.open(bytes, error)) return std::nullopt;
    if (book.sheet_count() != walked->sheets.size()) {
        error = "FreeXL sees " + std::to_string(book.sheet_count()) + " sheets where the records hold " +
                std::to_string(walked->sheets.size());
        return std::nullopt;
    }
    for (unsigned index = 0; index < walked->sheets.size(); ++index) {
        std::string_view name;
        if (!book.select(index, name, error)) return std::nullopt;
        const auto& sheet = walked->sheets[index];
        builder.begin_sheet(name);
        for (const auto row : sheet.rows) builder.add_row(row);
        std::size_t unreadable = 0;
        for (const auto& cell : sheet.cells) {
            FreeXL_CellValue value;
            if (!cell.from_freexl) {
                builder.add_cell(cell.row, cell.column, cell.kind, cell.text);
            } else if (book.value(cell, value)) {
                add_freexl_cell(builder, cell, value);
            } else {
                ++unreadable;
            }
        }
        builder.end_sheet();
        warn_about(name, sheet, unreadable);
    }
    return builder.finish();
}

}  // namespace engine
