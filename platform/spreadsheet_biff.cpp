// Compound file and BIFF record walk for legacy xls: bounded at every step, since the bytes are
// whatever someone saved or crafted.
#include "platform/spreadsheet_biff.h"

#include <bit>
#include <cstring>

namespace engine {
namespace {

using bytes_view = std::span<const std::uint8_t>;

// Marks the end of a sector chain in the allocation table, for regular and small sectors alike.
constexpr std::uint32_t end_of_chain = 0xFFFFFFFE;
constexpr std::size_t header_size = 512;
constexpr std::size_t directory_entry_size = 128;
constexpr std::size_t mini_sector_size = 64;
constexpr std::uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// Little-endian read, independent of the machine's byte order. Span indexing is not checked here,
// so the caller must make sure that at + 1 lies inside the view; u32 needs at + 3.
std::uint16_t u16(bytes_view d, std::size_t at) {
    return static_cast<std::uint16_t>(d[at] | (d[at + 1] << 8));
}
std::uint32_t u32(bytes_view d, std::size_t at) {
    return static_cast<std::uint32_t>(u16(d, at)) | (static_cast<std::uint32_t>(u16(d, at + 2)) << 16);
}

// ---- compound file ---------------------------------------------------------------------------

class compound_file {
public:
    // Reads the header, then loads the tables in the order they depend on each other. read_chain
    // needs the allocation table, read_root needs the directory, and small streams need both the
    // root's mini stream and the small-sector table. The object keeps a view of the data, which
    // must outlive it.
    bool open(bytes_view data, std::string& error) {
        data_ = data;
        if (data.size() < header_size || std::memcmp(data.data(), signature, sizeof signature) != 0) {
            error = "no compound file header";
            return false;
        }
        const auto major = u16(data, 0x1A);
        const auto shift = u16(data, 0x1E);
        // Version 3 files use 512-byte sectors (shift 9) and version 4 files 4096-byte ones (shift
        // 12). The small-sector shift must be 6, which is what mini_sector_size assumes.
        if (!((major == 3 && shift == 9) || (major == 4 && shift == 12)) || u16(data, 0x20) != 6) {
            error = "unsupported compound file layout";
            return false;
        }
        sector_size_ = std::size_t{1} << shift;
        // The header takes up one sector, and a partial last sector counts as one. A 2000-byte
        // file with 512-byte sectors gives (2000 - 512 + 511) / 512 = 3, the last holding 464
        // bytes. Any index below this count therefore starts inside the file.
        sector_count_ = data.size() > sector_size_ ? (data.size() - sector_size_ + sector_size_ - 1) / sector_size_ : 0;
        mini_cutoff_ = u32(data, 0x38);
        // SIZE_MAX means that the length is not known beforehand, so these chains are read to
        // their end mark. A small-sector table is read only when the header counts at least one
        // sector for it.
        return read_fat(error) && read_chain(u32(data, 0x30), SIZE_MAX, directory_, error) && read_root(error) &&
               (u32(data, 0x40) == 0 || read_chain(u32(data, 0x3C), SIZE_MAX, mini_fat_bytes_, error));
    }

    // The workbook stream: "Workbook" (Excel 97 and later) or "Book" (Excel 5).
    bool read_workbook(std::vector<std::uint8_t>& out, std::string& error) const {
        // The outer loop goes over names, so "Workbook" wins over "Book" wherever the two stand in
        // the directory.
        for (const char* name : {"Workbook", "Book"}) {
            for (std::size_t at = 0; at + directory_entry_size <= directory_.size(); at += directory_entry_size) {
                const bytes_view entry(directory_.data() + at, directory_entry_size);
                // Type 2 is a stream; a storage of the same name is passed over.
                if (entry[0x42] == 2 && named(entry, name)) return read_stream(entry, out, error);
            }
        }
        error = "no workbook stream in the compound file";
        return false;
    }

private:
    static bool named(bytes_view entry, std::string_view name) {
        const std::size_t length = u16(entry, 0x40);
        // The stored length is in bytes and includes the terminating zero: "Workbook" needs (8 +
        // 1) * 2 = 18. Checking it first also keeps the reads below inside the entry.
        if (length != (name.size() + 1) * 2) return false;
        for (std::size_t i = 0; i < name.size(); ++i) {
            const auto c = u16(entry, i * 2);
            // Flipping bit 0x20 changes the case of an ASCII letter, so case is ignored. This
            // holds only because the names looked for consist of letters.
            if (c != static_cast<unsigned char>(name[i]) && c != (static_cast<unsigned char>(name[i]) ^ 0x20)) return false;
        }
        return true;
    }

    // The index must be below sector_count_, or the start would lie past the data. The view may be
    // shorter than a sector at the end of the file, so callers that need a full one check its
    // size.
    bytes_view sector(std::uint32_t index) const {
        const std::size_t from = (std::size_t{index} + 1) * sector_size_;
        return data_.subspan(from, std::min(sector_size_, data_.size() - from));
    }

    bool broken(std::string& error, const char* what) const {
        error = std::string("broken compound file: ") + what;
        return false;
    }

    // Builds the allocation table in two steps: first the list of sectors that hold it, then their
    // contents joined in list order. Afterwards fat_[n] is the sector that follows sector n in its
    // chain.
    bool read_fat(std::string& error) {
        const std::uint32_t fat_sectors = u32(data_, 0x2C);
        // Bounds the list and the reserve below by the real file size, whatever the header claims.
        if (fat_sectors > sector_count_) return broken(error, "more allocation sectors than the file holds");
        std::vector<std::uint32_t> list;
        // The header itself has room for 109 sector numbers; larger files continue the list in a
        // chain of index sectors.
        for (std::size_t i = 0; i < 109 && list.size() < fat_sectors; ++i) list.push_back(u32(data_, 0x4C + i * 4));
        std::uint32_t next = u32(data_, 0x44);
        for (std::size_t hops = 0; list.size() < fat_sectors; ++hops) {
            // The hop count stops a chain that loops back on itself.
            if (next >= sector_count_ || hops > sector_count_) return broken(error, "bad allocation index chain");
            const auto s = sector(next);
            if (s.size() < sector_size_) return broken(error, "cut short");
            // The last four bytes of an index sector link to the next one and are not an entry, so
            // a 512-byte sector gives 127 numbers.
            for (std::size_t i = 0; i + 4 < sector_size_ && list.size() < fat_sectors; i += 4) list.push_back(u32(s, i));
            next = u32(s, sector_size_ - 4);
        }
        fat_.reserve(list.size() * sector_size_ / 4);
        for (const auto index : list) {
            if (index >= sector_count_) return broken(error, "allocation sector outside the file");
            const auto s = sector(index);
            if (s.size() < sector_size_) return broken(error, "cut short");
            for (std::size_t i = 0; i < sector_size_; i += 4) fat_.push_back(u32(s, i));
        }
        return true;
    }

    // Follows a chain of regular sectors until its end or until wanted bytes are in.
    bool read_chain(std::uint32_t start, std::size_t wanted, std::vector<std::uint8_t>& out, std::string& error) const {
        out.clear();
        // The start is checked on the first pass like every later link, before fat_ is indexed
        // with it. The hop limit ends a circular chain.
        for (std::uint32_t at = start, hops = 0; at != end_of_chain && out.size() < wanted; at = fat_[at], ++hops) {
            if (at >= sector_count_ || at >= fat_.size() || hops > sector_count_) return broken(error, "bad sector chain");
            const auto s = sector(at);
            out.insert(out.end(), s.begin(), s.end());
        }
        // Only a known length can be missed. A partial last sector is accepted as long as the
        // wanted bytes are in.
        if (wanted != SIZE_MAX && out.size() < wanted) return broken(error, "a stream is cut short");
        // Whole sectors are appended, so the tail past the stream's length is cut off.
        if (out.size() > wanted) out.resize(wanted);
        return true;
    }

    // The first directory entry must be the root (type 5). Its chain holds the mini stream, the
    // space that small sectors are cut from. A file without small streams may have no chain there,
    // which is not an error.
    bool read_root(std::string& error) {
        if (directory_.size() < directory_entry_size || directory_[0x42] != 5) return broken(error, "no root entry");
        const bytes_view root(directory_.data(), directory_entry_size);
        const std::uint32_t start = u32(root, 0x74);
        return start == end_of_chain || read_chain(start, u32(root, 0x78), mini_stream_, error);
    }

    // Reads a stream by its directory entry. Streams of at least mini_cutoff_ bytes lie in regular
    // sectors, smaller ones in 64-byte pieces of the mini stream. An empty stream below the cutoff
    // gives an empty result whatever its start says.
    bool read_stream(bytes_view entry, std::vector<std::uint8_t>& out, std::string& error) const {
        const std::uint32_t start = u32(entry, 0x74);
        const std::size_t size = u32(entry, 0x78);
        // Refused before any copying, since a stream cannot hold more than its file.
        if (size > data_.size()) return broken(error, "a stream is larger than the file");
        if (size >= mini_cutoff_) return read_chain(start, size, out, error);
        out.clear();
        const std::size_t mini_sectors = mini_fat_bytes_.size() / 4;
        for (std::uint32_t at = start, hops = 0; at != end_of_chain && out.size() < size; ++hops) {
            const std::size_t from = std::size_t{at} * mini_sector_size;
            // The index must have a table entry and its whole piece must lie in the mini stream.
            // The first test also covers the table read at the end of the loop.
            if (at >= mini_sectors || hops > mini_sectors || from + mini_sector_size > mini_stream_.size()) {
                return broken(error, "bad small-sector chain");
            }
            out.insert(out.end(), mini_stream_.begin() + static_cast<std::ptrdiff_t>(from),
                       mini_stream_.begin() + static_cast<std::ptrdiff_t>(from + mini_sector_size));
            // The small-sector table stays as raw bytes, four per entry, and is decoded one link
            // at a time.
            at = u32(mini_fat_bytes_, std::size_t{at} * 4);
        }
        if (out.size() < size) return broken(error, "a small stream is cut short");
        // A 100-byte stream takes two small sectors, 128 bytes, and is cut back to 100.
        out.resize(size);
        return true;
    }

    bytes_view data_;
    std::size_t sector_size_ = 512;
    std::size_t sector_count_ = 0;
    std::uint32_t mini_cutoff_ = 4096;
    std::vector<std::uint32_t> fat_;
    std::vector<std::uint8_t> directory_;
    std::vector<std::uint8_t> mini_stream_;
    std::vector<std::uint8_t> mini_fat_bytes_;
};

// ---- records ---------------------------------------------------------------------------------

namespace record {
constexpr std::uint16_t bof = 0x0809, eof = 0x000A, filepass = 0x002F, boundsheet = 0x0085;
constexpr std::uint16_t dimensions = 0x0200, row = 0x0208, blank = 0x0201, mulblank = 0x00BE;
constexpr std::uint16_t number = 0x0203, rk = 0x027E, mulrk = 0x00BD, label = 0x0204, labelsst = 0x00FD,
                        rstring = 0x00D6;
constexpr std::uint16_t boolerr = 0x0205, formula = 0x0006, string = 0x0207, continue_ = 0x003C;
}  // namespace record

// The version in a BOF record that marks Excel 97 strings; other versions have their formula texts
// counted but not read.
constexpr std::uint16_t biff8 = 0x0600;
constexpr std::uint16_t worksheet_substream = 0x0010;

// Steps through a stream of records, each a two-byte type, a two-byte length and the data. It
// views the stream without owning it, and the data it hands out points into the same bytes.
class record_reader {
public:
    explicit record_reader(bytes_view stream) : stream_(stream) {}

    bool seek(std::size_t at) {
        // The position is set even when it is out of range; next() then returns false.
        at_ = at;
        return at < stream_.size();
    }
    // False at the end of the stream or at a record that runs past it.
    bool next(std::uint16_t& type, bytes_view& data) {
        // Both checks come before anything is changed, so a failed call leaves the position and
        // the outputs as they were.
        if (at_ + 4 > stream_.size()) return false;
        const std::size_t length = u16(stream_, at_ + 2);
        if (at_ + 4 + length > stream_.size()) return false;
        type = u16(stream_, at_);
        data = stream_.subspan(at_ + 4, length);
        at_ += 4 + length;
        return true;
    }
    // Gives 0 when no record header is left. That differs from the CONTINUE type, the one it is
    // compared with, so a loop waiting for CONTINUE ends.
    std::uint16_t peek_type() const { return at_ + 4 <= stream_.size() ? u16(stream_, at_) : 0; }

private:
    bytes_view stream_;
    std::size_t at_ = 0;
};

const char* error_text(std::uint8_t code) {
    switch (code) {
        case 0x00: return "#NULL!";
        case 0x07: return "#DIV/0!";
        case 0x0F: return "#VALUE!";
        case 0x17: return "#REF!";
        case 0x1D: return "#NAME?";
        case 0x24: return "#NUM!";
        // Covers 0x2A, the code of #N/A itself, and unknown codes.
        default: return "#N/A";
    }
}

// An Excel 97 string (XLUnicodeString) whose characters may go on in CONTINUE records, each of
// which starts with a fresh width flag.
void append_unicode_string(std::span<const bytes_view> parts, std::string& out) {
    if (parts.empty() || parts[0].size() < 3) return;
    // Counts UTF-16 units, not bytes: the same count takes one byte each in narrow parts and two
    // in wide ones.
    std::size_t remaining = u16(parts[0], 0);
    const std::uint8_t flags = parts[0][2];
    bool wide = flags & 0x01;
    // After the count and flags come an optional two-byte formatting run count and an optional
    // four-byte extension size. With both flags set the characters start at 3 + 2 + 4 = 9.
    std::size_t at = 3 + ((flags & 0x08) ? 2 : 0) + ((flags & 0x04) ? 4 : 0);
    std::size_t part = 0;
    char32_t high_surrogate = 0;
    while (remaining > 0) {
        // When the next unit does not fit, reading goes on in the next part after its flag byte,
        // with the width that flag gives. If no part is left, the text read so far is kept.
        if (at + (wide ? 2 : 1) > parts[part].size()) {
            if (++part == parts.size() || parts[part].empty()) return;
            wide = parts[part][0] & 0x01;
            at = 1;
            continue;
        }
        // A narrow byte is the low half of a UTF-16 unit, so it is already its own code point.
        char32_t unit = wide ? u16(parts[part], at) : parts[part][at];
        at += wide ? 2 : 1;
        --remaining;
        if (unit >= 0xD800 && unit < 0xDC00) {
            high_surrogate = unit;
            continue;
        }
        if (unit >= 0xDC00 && unit < 0xE000) {
            // Joins a surrogate pair: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. A
            // low surrogate without a high one becomes the replacement character.
            unit = high_surrogate ? 0x10000 + ((high_surrogate - 0xD800) << 10) + (unit - 0xDC00) : 0xFFFD;
        } else if (high_surrogate) {
            append_utf8(0xFFFD, out);
        }
        high_surrogate = 0;
        append_utf8(unit, out);
    }
}

// Turns one sheet's records into cells and rows of a biff_sheet, in file order. It shares the
// reader with walk_biff, which must already have consumed the sheet's own BOF. Texts go into the
// builder's storage, so the cells can outlive the stream.
class sheet_walker {
public:
    sheet_walker(record_reader& reader, workbook_builder& builder, bool biff8_strings, biff_sheet& sheet)
        : reader_(reader), builder_(builder), biff8_strings_(biff8_strings), sheet_(sheet) {}

    bool walk(std::string& error) {
        std::uint16_t type = 0;
        bytes_view data;
        int depth = 0;  // charts embedded in a sheet bring their own BOF ... EOF
        while (reader_.next(type, data)) {
            if (type == record::bof) {
                ++depth;
            } else if (type == record::eof) {
                // The depth is compared before it is lowered: an EOF at depth 0 closes the sheet,
                // one at depth 1 closes an embedded chart and returns to the sheet.
                if (depth-- == 0) return true;
            } else if (depth == 0 && !on_record(type, data, error)) {
                return false;
            }
        }
        error = "a sheet's records are cut short";
        return false;
    }

private:
    bool add(std::uint16_t row, std::uint16_t column, bool from_freexl, cell_kind kind, std::string_view text,
             std::string& error) {
        // Rows need no such test: they are 16-bit here and so stay below 65536.
        if (column >= spreadsheet_limits::max_columns) {
            error = "a cell lies past the last column";
            return false;
        }
        sheet_.cells.push_back({row, column, from_freexl, kind, text});
        return true;
    }

    bool short_record(std::string& error) {
        error = "a cell record is cut short";
        return false;
    }

    bool on_record(std::uint16_t type, bytes_view data, std::string& error) {
        switch (type) {
            case record::dimensions: return on_dimensions(data, error);
            case record::row:
                if (data.size() < 2) return short_record(error);
                // Noted apart from the cells, so a row that is declared but holds no cell is still
                // known.
                sheet_.rows.push_back(u16(data, 0));
                return true;
            case record::number:
            case record::rk:
            case record::label:
            case record::labelsst:
            case record::rstring:
                // These kinds share a start of row, column and format, two bytes each. Only the
                // position is recorded; the value is not decoded here, so kind and text stay
                // empty.
                if (data.size() < 6) return short_record(error);
                return add(u16(data, 0), u16(data, 2), true, cell_kind::empty, {}, error);
            case record::mulrk: return on_multiple(data, 6, true, error);
            case record::blank:
                if (data.size() < 6) return short_record(error);
                return add(u16(data, 0), u16(data, 2), false, cell_kind::empty, {}, error);
            case record::mulblank: return on_multiple(data, 2, false, error);
            case record::boolerr: return on_boolerr(data, error);
            case record::formula: return on_formula(data, error);
            case record::string: on_string(data); return true;
            default: return true;
        }
    }

    bool on_dimensions(bytes_view data, std::string& error) {
        // The long form has 32-bit row bounds, the short one 16-bit bounds, and this moves the
        // column bounds too. The length tells them apart.
        const bool wide = data.size() >= 14;
        if (!wide && data.size() < 10) return short_record(error);
        const std::uint64_t rows = wide ? u32(data, 4) : u16(data, 2);
        const std::uint64_t columns = wide ? u16(data, 10) : u16(data, 6);
        // The product is 64-bit: a 32-bit row count times a 16-bit column count cannot overflow
        // it. The bounds are one past the last row and column, so the area counts from the sheet's
        // origin.
        if (rows * columns > spreadsheet_limits::max_xls_cells) {
            error = "a sheet declares " + std::to_string(rows) + " x " + std::to_string(columns) + " cells, over " +
                    std::to_string(spreadsheet_limits::max_xls_cells);
            return false;
        }
        return true;
    }

    // MULRK / MULBLANK: row, first column, one entry per column, last column.
    bool on_multiple(bytes_view data, std::size_t entry, bool from_freexl, std::string& error) {
        if (data.size() < 6) return short_record(error);
        const std::uint16_t row = u16(data, 0);
        const std::uint16_t first = u16(data, 2);
        // Six bytes are fixed: row, first column and last column. MULRK entries take 6 bytes, so
        // 18 bytes of data give (18 - 6) / 6 = 2 cells. The count comes from the length, so the
        // last column field is not needed.
        const std::size_t count = (data.size() - 6) / entry;
        for (std::size_t i = 0; i < count; ++i) {
            // The cast cannot wrap to a low column: add() refuses column 16384, and the loop stops
            // there long before 65536.
            if (!add(row, static_cast<std::uint16_t>(first + i), from_freexl, cell_kind::empty, {}, error)) return false;
        }
        return true;
    }

    bool on_boolerr(bytes_view data, std::string& error) {
        if (data.size() < 8) return short_record(error);
        // Byte 7 tells an error code from a boolean; byte 6 holds the value of either.
        if (data[7] != 0) return add(u16(data, 0), u16(data, 2), false, cell_kind::error, error_text(data[6]), error);
        return add(u16(data, 0), u16(data, 2), false, cell_kind::boolean, data[6] ? "TRUE" : "FALSE", error);
    }

    // The saved result of a formula: a number, or a tagged boolean, error, empty or text (the
    // text follows in a STRING record).
    bool on_formula(bytes_view data, std::string& error) {
        if (data.size() < 20) return short_record(error);
        ++sheet_.formula_cells;
        // A text still awaited by an earlier formula is given up, so a later STRING record cannot
        // land in the wrong cell.
        pending_text_.reset();
        const std::uint16_t row = u16(data, 0);
        const std::uint16_t column = u16(data, 2);
        // The result takes bytes 6 to 13. Ones in its top 16 bits mark a tagged result; as a
        // double that pattern would be a NaN, so no ordinary number is mistaken for a tag.
        if (u16(data, 12) != 0xFFFF) {
            const std::uint64_t bits = static_cast<std::uint64_t>(u32(data, 6)) | (static_cast<std::uint64_t>(u32(data, 10)) << 32);
            return add(row, column, false, cell_kind::number, builder_.store_number(std::bit_cast<double>(bits)), error);
        }
        switch (data[6]) {
            case 0:
                // The index the cell is about to get. An index stays right when the vector grows,
                // where a pointer would not.
                pending_text_ = sheet_.cells.size();
                return add(row, column, false, cell_kind::text, {}, error);
            case 1: return add(row, column, false, cell_kind::boolean, data[8] ? "TRUE" : "FALSE", error);
            case 2: return add(row, column, false, cell_kind::error, error_text(data[8]), error);
            // Other tags, among them the empty string, give a text cell with no text and wait for
            // no STRING record.
            default: return add(row, column, false, cell_kind::text, {}, error);
        }
    }

    void on_string(bytes_view data) {
        // A STRING record that no text formula is waiting for is ignored.
        if (!pending_text_) return;
        auto& cell = sheet_.cells[*pending_text_];
        pending_text_.reset();
        if (!biff8_strings_) {
            // The cell stays in place with empty text; the count lets the caller tell how many
            // were left out.
            ++sheet_.unread_formula_texts;
            return;
        }
        // CONTINUE records are taken from the shared reader here, so walk() goes on after the last
        // of them. The parts are views into the stream, which does not change during the walk.
        parts_.assign({data});
        bytes_view more;
        std::uint16_t type = 0;
        while (reader_.peek_type() == record::continue_ && reader_.next(type, more)) parts_.push_back(more);
        text_.clear();
        append_unicode_string(parts_, text_);
        // store() makes a lasting copy, since text_ is reused for the next formula.
        cell.text = builder_.store(text_);
    }

    record_reader& reader_;
    workbook_builder& builder_;
    bool biff8_strings_;
    biff_sheet& sheet_;
    std::optional<std::size_t> pending_text_;
    std::vector<bytes_view> parts_;
    std::string text_;
};

// The workbook globals: the worksheets' stream offsets, and whether the file is encrypted.
bool read_globals(record_reader& reader, std::uint16_t& version, std::vector<std::uint32_t>& offsets,
                  std::string& error) {
    std::uint16_t type = 0;
    bytes_view data;
    if (!reader.next(type, data) || type != record::bof || data.size() < 4) {
        error = "the workbook stream does not start with a BIFF5 or BIFF8 header";
        return false;
    }
    version = u16(data, 0);
    while (reader.next(type, data)) {
        if (type == record::eof) return true;
        if (type == record::filepass) {
            error = "the workbook is password protected";
            return false;
        }
        // Byte 5 is the sheet type, and 0 means a worksheet. Byte 4, the visibility, is not looked
        // at, so hidden sheets are listed too. Offsets count from the start of the workbook
        // stream.
        if (type == record::boundsheet && data.size() >= 6 && data[5] == 0) offsets.push_back(u32(data, 0));
    }
    error = "the workbook globals are cut short";
    return false;
}

}  // namespace

// Unpacks the workbook stream, lists the worksheets from the globals, then jumps to each offset
// and walks that sheet. Any failure gives up the whole book with the reason in error. The unpacked
// stream lives only during this call, so results must hold numbers or text that does not point
// into it.
std::optional<biff_workbook> walk_biff(std::span<const std::byte> bytes, workbook_builder& builder, std::string& error) {
    compound_file file;
    std::vector<std::uint8_t> stream;
    const bytes_view data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (!file.open(data, error) || !file.read_workbook(stream, error)) return std::nullopt;

    record_reader reader(stream);
    std::uint16_t version = 0;
    std::vector<std::uint32_t> offsets;
    if (!read_globals(reader, version, offsets, error)) return std::nullopt;

    biff_workbook book;
    for (const auto offset : offsets) {
        std::uint16_t type = 0;
        bytes_view bof;
        // An offset comes from the file, so it must lead to a complete BOF record before anything
        // there is read as a sheet.
        if (!reader.seek(offset) || !reader.next(type, bof) || type != record::bof || bof.size() < 4) {
            error = "a sheet's records are missing";
            return std::nullopt;
        }
        // The substream's own type has the last word: a listed sheet that is not a worksheet is
        // left out without an error.
        if (u16(bof, 2) != worksheet_substream) continue;
        auto& sheet = book.sheets.emplace_back();
        // The walker's reference to the sheet is good only until the next emplace_back, so a new
        // walker is made for each sheet.
        sheet_walker walker(reader, builder, version == biff8, sheet);
        if (!walker.walk(error)) return std::nullopt;
    }
    return book;
}

}  // namespace engine
