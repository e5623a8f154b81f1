// The legacy xls reader (Excel 97 and later, BIFF8). Records are decoded here with every length
// checked, rather than by FreeXL: FreeXL 1.0.6 overflows its heap on a string length it does not
// check, skips formula records (so booleans and formulas saved by LibreOffice vanish) and reads
// booleans as numbers.
#include <bit>
#include <optional>

#include "platform/log.h"
#include "platform/spreadsheet_builder.h"
#include "platform/spreadsheet_compound_file.h"

namespace engine {
namespace {

namespace record {
constexpr std::uint16_t bof = 0x0809, eof = 0x000A, filepass = 0x002F, boundsheet = 0x0085, sst = 0x00FC,
                        continue_ = 0x003C;
constexpr std::uint16_t row = 0x0208, blank = 0x0201, mulblank = 0x00BE, number = 0x0203, rk = 0x027E,
                        mulrk = 0x00BD, label = 0x0204, labelsst = 0x00FD, rstring = 0x00D6, boolerr = 0x0205,
                        formula = 0x0006, string = 0x0207;
}  // namespace record

constexpr std::uint16_t biff8 = 0x0600;
constexpr std::uint16_t biff5 = 0x0500;
constexpr std::uint16_t worksheet_substream = 0x0010;

class record_reader {
public:
    explicit record_reader(bytes_view stream) : stream_(stream) {}

    bool seek(std::size_t at) {
        at_ = at;
        return at < stream_.size();
    }
    // False at the end of the stream or at a record that runs past it.
    bool next(std::uint16_t& type, bytes_view& data) {
        if (at_ + 4 > stream_.size()) return false;
        const std::size_t length = little_u16(stream_, at_ + 2);
        if (at_ + 4 + length > stream_.size()) return false;
        type = little_u16(stream_, at_);
        data = stream_.subspan(at_ + 4, length);
        at_ += 4 + length;
        return true;
    }
    // The record's data followed by the CONTINUE records after it.
    void with_continues(bytes_view first, std::vector<bytes_view>& parts) {
        parts.assign({first});
        std::uint16_t type = 0;
        bytes_view more;
        while (at_ + 4 <= stream_.size() && little_u16(stream_, at_) == record::continue_ && next(type, more)) {
            parts.push_back(more);
        }
    }

private:
    bytes_view stream_;
    std::size_t at_ = 0;
};

// UTF-16 units to UTF-8, pairing surrogates; a lone one becomes U+FFFD.
class utf16_writer {
public:
    explicit utf16_writer(std::string& out) : out_(out) {}
    ~utf16_writer() {
        if (high_) append_utf8(0xFFFD, out_);
    }
    void put(char32_t unit) {
        if (unit >= 0xD800 && unit < 0xDC00) {
            if (high_) append_utf8(0xFFFD, out_);
            high_ = unit;
            return;
        }
        if (unit >= 0xDC00 && unit < 0xE000) {
            append_utf8(high_ ? 0x10000 + ((high_ - 0xD800) << 10) + (unit - 0xDC00) : 0xFFFD, out_);
        } else {
            if (high_) append_utf8(0xFFFD, out_);
            append_utf8(unit, out_);
        }
        high_ = 0;
    }

private:
    std::string& out_;
    char32_t high_ = 0;
};

// A record's data and its CONTINUE records read as one sequence. Characters of a string that
// run on into a CONTINUE start there with a fresh width flag.
class continued_data {
public:
    explicit continued_data(std::span<const bytes_view> parts) : parts_(parts) {}

    bool byte(std::uint8_t& out) {
        while (part_ < parts_.size() && at_ == parts_[part_].size()) next_part();
        if (part_ == parts_.size()) return false;
        out = parts_[part_][at_++];
        return true;
    }
    bool u16(std::uint16_t& out) {
        std::uint8_t low = 0, high = 0;
        if (!byte(low) || !byte(high)) return false;
        out = static_cast<std::uint16_t>(low | (high << 8));
        return true;
    }
    bool u32(std::uint32_t& out) {
        std::uint16_t low = 0, high = 0;
        if (!u16(low) || !u16(high)) return false;
        out = low | (static_cast<std::uint32_t>(high) << 16);
        return true;
    }
    bool skip(std::uint64_t count) {
        std::uint8_t ignored = 0;
        for (; count > 0; --count) {
            if (part_ < parts_.size() && at_ + count <= parts_[part_].size()) {
                at_ += count;
                return true;
            }
            if (!byte(ignored)) return false;
        }
        return true;
    }

    // XLUnicodeString (16-bit count) or ShortXLUnicodeString (8-bit count), with any rich-text
    // runs and phonetic data after the characters skipped.
    bool string(bool short_count, std::string& out) {
        std::uint16_t count = 0;
        std::uint8_t flags = 0;
        if (short_count) {
            if (!byte(flags)) return false;
            count = flags;
        } else if (!u16(count)) {
            return false;
        }
        if (!byte(flags)) return false;
        std::uint16_t runs = 0;
        std::uint32_t extra = 0;
        if ((flags & 0x08) && !u16(runs)) return false;
        if ((flags & 0x04) && !u32(extra)) return false;
        bool wide = flags & 0x01;
        utf16_writer writer(out);
        for (std::uint16_t i = 0; i < count; ++i) {
            if (part_ < parts_.size() && at_ == parts_[part_].size()) {
                next_part();
                std::uint8_t width = 0;
                if (!byte(width)) return false;
                wide = width & 0x01;
            }
            std::uint16_t unit = 0;
            std::uint8_t narrow = 0;
            if (wide ? !u16(unit) : !byte(narrow)) return false;
            writer.put(wide ? unit : narrow);
        }
        return skip(std::uint64_t{runs} * 4) && skip(extra);
    }

private:
    void next_part() {
        ++part_;
        at_ = 0;
    }

    std::span<const bytes_view> parts_;
    std::size_t part_ = 0;
    std::size_t at_ = 0;
};

// An RK number: 30 bits of an integer or of a double's top, optionally divided by 100.
double rk_value(std::uint32_t rk) {
    double value = (rk & 0x02) ? static_cast<double>(static_cast<std::int32_t>(rk) >> 2)
                               : std::bit_cast<double>(static_cast<std::uint64_t>(rk & 0xFFFFFFFC) << 32);
    if (rk & 0x01) value /= 100;
    return value;
}

double double_at(bytes_view data, std::size_t at) {
    return std::bit_cast<double>(static_cast<std::uint64_t>(little_u32(data, at)) |
                                 (static_cast<std::uint64_t>(little_u32(data, at + 4)) << 32));
}

const char* error_text(std::uint8_t code) {
    switch (code) {
        case 0x00: return "#NULL!";
        case 0x07: return "#DIV/0!";
        case 0x0F: return "#VALUE!";
        case 0x17: return "#REF!";
        case 0x1D: return "#NAME?";
        case 0x24: return "#NUM!";
        default: return "#N/A";
    }
}

struct sheet_entry {
    std::uint32_t offset;
    std::string_view name;
};

class xls_reader {
public:
    xls_reader(bytes_view stream, workbook_builder& builder) : reader_(stream), builder_(builder) {}

    bool read(std::string& error) {
        std::vector<sheet_entry> sheets;
        if (!read_globals(sheets, error)) return false;
        for (const auto& sheet : sheets) {
            if (!read_sheet(sheet, error)) return false;
        }
        return true;
    }

private:
    bool fail(std::string& error, std::string what) {
        error = std::move(what);
        return false;
    }

    bool read_globals(std::vector<sheet_entry>& sheets, std::string& error) {
        std::uint16_t type = 0;
        bytes_view data;
        if (!reader_.next(type, data) || type != record::bof || data.size() < 4) {
            return fail(error, "the workbook stream does not start with a BIFF header");
        }
        if (little_u16(data, 0) == biff5) return fail(error, "Excel 5 / 95 files are not read; save it as xlsx");
        if (little_u16(data, 0) != biff8) return fail(error, "not an Excel 97 or later workbook stream");
        while (reader_.next(type, data)) {
            if (type == record::eof) return true;
            if (type == record::filepass) return fail(error, "the workbook is password protected");
            if (type == record::sst) {
                read_shared_strings(data);
            } else if (type == record::boundsheet && data.size() >= 8 && data[5] == 0) {
                const bytes_view name_part = data.subspan(6);
                continued_data name(std::span(&name_part, 1));
                text_.clear();
                if (!name.string(true, text_)) return fail(error, "a sheet name is cut short");
                sheets.push_back({little_u32(data, 0), builder_.store(text_)});
            }
        }
        return fail(error, "the workbook globals are cut short");
    }

    // A string table that ends early keeps what it holds; cells naming a lost entry fail.
    void read_shared_strings(bytes_view first) {
        reader_.with_continues(first, parts_);
        continued_data data(parts_);
        std::uint32_t total = 0, unique = 0;
        if (!data.u32(total) || !data.u32(unique)) return;
        for (std::uint32_t i = 0; i < unique; ++i) {
            text_.clear();
            if (!data.string(false, text_)) return;
            shared_.push_back(builder_.store(text_));
        }
    }

    bool read_sheet(const sheet_entry& sheet, std::string& error) {
        std::uint16_t type = 0;
        bytes_view data;
        if (!reader_.seek(sheet.offset) || !reader_.next(type, data) || type != record::bof || data.size() < 4) {
            return fail(error, "the records of sheet " + std::string(sheet.name) + " are missing");
        }
        if (little_u16(data, 2) != worksheet_substream) return true;  // a chart or macro sheet
        builder_.begin_sheet(sheet.name);
        formula_cells_ = 0;
        pending_text_.reset();
        int depth = 0;  // charts embedded in a sheet bring their own BOF ... EOF
        while (reader_.next(type, data)) {
            if (type == record::bof) {
                ++depth;
            } else if (type == record::eof && depth > 0) {
                --depth;
            } else if (type == record::eof) {
                builder_.end_sheet();
                if (formula_cells_ > 0) {
                    log_warning("xls sheet " + std::string(sheet.name) + ": " + std::to_string(formula_cells_) +
                                " formula cells read as their saved results (xls keeps no formula text)");
                }
                return true;
            } else if (depth == 0 && !on_record(type, data, error)) {
                error = "sheet " + std::string(sheet.name) + ": " + error;
                return false;
            } else if (builder_.full()) {
                return fail(error, workbook_builder::full_error());
            }
        }
        return fail(error, "the records of sheet " + std::string(sheet.name) + " are cut short");
    }

    bool add(bytes_view data, std::uint16_t column, cell_kind kind, std::string_view text, std::string& error) {
        if (column >= spreadsheet_limits::max_columns) return fail(error, "a cell lies past the last column");
        builder_.add_cell(little_u16(data, 0), column, kind, text);
        return true;
    }

    bool on_record(std::uint16_t type, bytes_view data, std::string& error) {
        static constexpr struct {
            std::uint16_t type;
            std::size_t size;
        } least_sizes[] = {{record::row, 2},      {record::blank, 6},    {record::mulblank, 6}, {record::number, 14},
                           {record::rk, 10},      {record::mulrk, 6},    {record::label, 9},    {record::rstring, 9},
                           {record::labelsst, 10}, {record::boolerr, 8}, {record::formula, 20}};
        for (const auto& least : least_sizes) {
            if (least.type != type) continue;
            if (data.size() < least.size) return fail(error, "a cell record is cut short");
            // A formula's text result comes before the next cell, maybe after its shared formula.
            if (type != record::row) pending_text_.reset();
        }
        const auto column = [&] { return little_u16(data, 2); };  // only for the sized cell records
        switch (type) {
            case record::row: builder_.add_row(little_u16(data, 0)); return true;
            case record::blank: return add(data, column(), cell_kind::empty, "", error);
            case record::mulblank: return on_multiple(data, 2, error);
            case record::number:
                return add(data, column(), cell_kind::number, builder_.store_number(double_at(data, 6)), error);
            case record::rk:
                return add(data, column(), cell_kind::number, builder_.store_number(rk_value(little_u32(data, 6))), error);
            case record::mulrk: return on_multiple(data, 6, error);
            case record::label:
            case record::rstring: return on_label(data, error);
            case record::labelsst: return on_labelsst(data, error);
            case record::boolerr:
                if (data[7] != 0) return add(data, column(), cell_kind::error, error_text(data[6]), error);
                return add(data, column(), cell_kind::boolean, data[6] ? "TRUE" : "FALSE", error);
            case record::formula: return on_formula(data, error);
            case record::string: on_string(data); return true;
            default: return true;
        }
    }

    // MULRK / MULBLANK: row, first column, one entry per column, last column.
    bool on_multiple(bytes_view data, std::size_t entry, std::string& error) {
        const std::size_t count = (data.size() - 6) / entry;
        const std::uint32_t first = little_u16(data, 2);
        for (std::size_t i = 0; i < count; ++i) {
            const auto column = first + i;
            if (column >= spreadsheet_limits::max_columns) return fail(error, "a cell lies past the last column");
            if (entry == 2) {
                builder_.add_cell(little_u16(data, 0), static_cast<std::int32_t>(column), cell_kind::empty, "");
            } else {
                builder_.add_cell(little_u16(data, 0), static_cast<std::int32_t>(column), cell_kind::number,
                                  builder_.store_number(rk_value(little_u32(data, 6 + i * 6))));
            }
        }
        return true;
    }

    bool on_label(bytes_view data, std::string& error) {
        reader_.with_continues(data.subspan(6), parts_);
        continued_data text(parts_);
        text_.clear();
        if (!text.string(false, text_)) return fail(error, "a text cell is cut short");
        return add(data, little_u16(data, 2), cell_kind::text, builder_.store(text_), error);
    }

    bool on_labelsst(bytes_view data, std::string& error) {
        const std::uint32_t index = little_u32(data, 6);
        if (index >= shared_.size()) {
            return fail(error, "a cell names shared string " + std::to_string(index) + " of " + std::to_string(shared_.size()));
        }
        return add(data, little_u16(data, 2), cell_kind::text, shared_[index], error);
    }

    // The saved result: a number, or a tagged boolean, error, empty text or text (the text
    // follows in a STRING record).
    bool on_formula(bytes_view data, std::string& error) {
        ++formula_cells_;
        const std::uint16_t column = little_u16(data, 2);
        if (little_u16(data, 12) != 0xFFFF) {
            return add(data, column, cell_kind::number, builder_.store_number(double_at(data, 6)), error);
        }
        switch (data[6]) {
            case 0:
                pending_text_ = {little_u16(data, 0), column};
                return add(data, column, cell_kind::text, "", error);
            case 1: return add(data, column, cell_kind::boolean, data[8] ? "TRUE" : "FALSE", error);
            case 2: return add(data, column, cell_kind::error, error_text(data[8]), error);
            default: return add(data, column, cell_kind::text, "", error);
        }
    }

    void on_string(bytes_view data) {
        if (!pending_text_) return;
        reader_.with_continues(data, parts_);
        continued_data text(parts_);
        text_.clear();
        if (text.string(false, text_)) {
            builder_.add_cell(pending_text_->row, pending_text_->column, cell_kind::text, builder_.store(text_));
        }
        pending_text_.reset();
    }

    struct position {
        std::int32_t row;
        std::int32_t column;
    };

    record_reader reader_;
    workbook_builder& builder_;
    std::vector<std::string_view> shared_;
    std::vector<bytes_view> parts_;
    std::string text_;
    std::optional<position> pending_text_;
    std::uint32_t formula_cells_ = 0;
};

}  // namespace

std::optional<workbook> read_xls(std::span<const std::byte> bytes, std::string& error) {
    std::vector<std::uint8_t> stream;
    if (!read_workbook_stream({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, stream, error)) {
        return std::nullopt;
    }
    workbook_builder builder(workbook_format::xls);
    xls_reader reader(stream, builder);
    if (!reader.read(error)) return std::nullopt;
    return builder.finish();
}

}  // namespace engine
