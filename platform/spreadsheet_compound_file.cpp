// Compound file reading, bounded at every step: the bytes are whatever someone saved or crafted.
#include "platform/spreadsheet_compound_file.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/spreadsheet.h"

namespace engine {
namespace {

// Copies the workbook stream of a compound file held in memory into one contiguous buffer. open()
// has to succeed first: it checks the header, then loads the allocation table, the directory, the
// root entry's small-sector stream and the small-sector table, each step relying on what came
// before. read_workbook() then finds the directory entry and gathers its bytes through regular or
// small sectors, depending on size. The input is only viewed, so it must outlive the reader.
// Failures return false with the reason in error.
constexpr std::uint32_t end_of_chain = 0xFFFFFFFE;
constexpr std::size_t header_size = 512;
constexpr std::size_t directory_entry_size = 128;
constexpr std::size_t mini_sector_size = 64;
constexpr std::uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

class compound_file {
public:
    bool open(bytes_view data, std::string& error) {
        data_ = data;
        // little_u16 and little_u32 check no bounds, so the size test must precede the
        // fixed-offset header reads below, all within the first 512 bytes.
        if (data.size() < header_size || std::memcmp(data.data(), signature, sizeof signature) != 0) {
            error = "no compound file header";
            return false;
        }
        const auto major = little_u16(data, 0x1A);
        const auto shift = little_u16(data, 0x1E);
        // Sectors are 512 bytes (shift 9) in major version 3 and 4096 (shift 12) in 4. The shift
        // of 6 at 0x20 is what makes mini_sector_size 64.
        if (!((major == 3 && shift == 9) || (major == 4 && shift == 12)) || little_u16(data, 0x20) != 6) {
            error = "unsupported compound file layout";
            return false;
        }
        sector_size_ = std::size_t{1} << shift;
        // The header takes up one whole sector, and a partial last sector still counts: a
        // 1300-byte file with 512-byte sectors gives (788 + 511) / 512 = 2.
        sector_count_ = data.size() > sector_size_ ? (data.size() - sector_size_ + sector_size_ - 1) / sector_size_ : 0;
        mini_cutoff_ = little_u32(data, 0x38);
        // The table comes first because read_chain follows fat_, and the directory before the root
        // entry it contains. SIZE_MAX means up to the end of the chain.
        return read_fat(error) && read_chain(little_u32(data, 0x30), SIZE_MAX, directory_, error) && read_root(error) &&
               (little_u32(data, 0x40) == 0 || read_chain(little_u32(data, 0x3C), SIZE_MAX, mini_fat_bytes_, error));
    }

    // The workbook stream: "Workbook" (Excel 97 and later) or "Book" (Excel 5).
    bool read_workbook(std::vector<std::uint8_t>& out, std::string& error) const {
        // With names in the outer loop, "Workbook" wins over "Book" wherever the two sit in the
        // directory.
        for (const char* name : {"Workbook", "Book"}) {
            for (std::size_t at = 0; at + directory_entry_size <= directory_.size(); at += directory_entry_size) {
                const bytes_view entry(directory_.data() + at, directory_entry_size);
                if (entry[0x42] == 2 && named(entry, name)) return read_stream(entry, out, error);
            }
        }
        error = "no workbook stream in the compound file";
        return false;
    }

private:
    static bool named(bytes_view entry, std::string_view name) {
        const std::size_t length = little_u16(entry, 0x40);
        // The stored length is in bytes of UTF-16 with the closing null, so "Book" needs (4 + 1) *
        // 2 = 10.
        if (length != (name.size() + 1) * 2) return false;
        for (std::size_t i = 0; i < name.size(); ++i) {
            const auto c = little_u16(entry, i * 2);
            // Flipping bit 0x20 switches the case of an ASCII letter, which suffices as both names
            // looked up are letters only.
            if (c != static_cast<unsigned char>(name[i]) && c != (static_cast<unsigned char>(name[i]) ^ 0x20)) return false;
        }
        return true;
    }

    bytes_view sector(std::uint32_t index) const {
        // The + 1 skips the header. Callers must check index against sector_count_ first, or the
        // subtraction below wraps. The file's last sector may come back short.
        const std::size_t from = (std::size_t{index} + 1) * sector_size_;
        return data_.subspan(from, std::min(sector_size_, data_.size() - from));
    }

    bool broken(std::string& error, const char* what) const {
        error = std::string("broken compound file: ") + what;
        return false;
    }

    bool read_fat(std::string& error) {
        const std::uint32_t fat_sectors = little_u32(data_, 0x2C);
        // Bounds the list and the reserve below by the file's real size, whatever count the header
        // claims.
        if (fat_sectors > sector_count_) return broken(error, "more allocation sectors than the file holds");
        std::vector<std::uint32_t> list;
        // The header has room for 109 indexes: 0x4C + 109 * 4 = 512, its very end.
        for (std::size_t i = 0; i < 109 && list.size() < fat_sectors; ++i) list.push_back(little_u32(data_, 0x4C + i * 4));
        std::uint32_t next = little_u32(data_, 0x44);
        for (std::size_t hops = 0; list.size() < fat_sectors; ++hops) {
            if (next >= sector_count_ || hops > sector_count_) return broken(error, "bad allocation index chain");
            const auto s = sector(next);
            if (s.size() < sector_size_) return broken(error, "cut short");
            // The last four bytes link to the next index sector, so a 512-byte one carries 127
            // indexes.
            for (std::size_t i = 0; i + 4 < sector_size_ && list.size() < fat_sectors; i += 4) list.push_back(little_u32(s, i));
            next = little_u32(s, sector_size_ - 4);
        }
        fat_.reserve(list.size() * sector_size_ / 4);
        for (const auto index : list) {
            if (index >= sector_count_) return broken(error, "allocation sector outside the file");
            const auto s = sector(index);
            if (s.size() < sector_size_) return broken(error, "cut short");
            for (std::size_t i = 0; i < sector_size_; i += 4) fat_.push_back(little_u32(s, i));
        }
        return true;
    }

    // Follows a chain of regular sectors until its end or until wanted bytes are in.
    bool read_chain(std::uint32_t start, std::size_t wanted, std::vector<std::uint8_t>& out, std::string& error) const {
        out.clear();
        // The body checks at before the loop step reads fat_[at], and the hop limit ends a chain
        // that loops back on itself.
        for (std::uint32_t at = start, hops = 0; at != end_of_chain && out.size() < wanted; at = fat_[at], ++hops) {
            if (at >= sector_count_ || at >= fat_.size() || hops > sector_count_) return broken(error, "bad sector chain");
            const auto s = sector(at);
            out.insert(out.end(), s.begin(), s.end());
        }
        if (wanted != SIZE_MAX && out.size() < wanted) return broken(error, "a stream is cut short");
        // Whole sectors are appended, so 5000 wanted bytes arrive as ten 512-byte sectors, 5120
        // bytes, and are trimmed here.
        if (out.size() > wanted) out.resize(wanted);
        return true;
    }

    bool read_root(std::string& error) {
        if (directory_.size() < directory_entry_size || directory_[0x42] != 5) return broken(error, "no root entry");
        const bytes_view root(directory_.data(), directory_entry_size);
        const std::uint32_t start = little_u32(root, 0x74);
        // A root without a chain is accepted and leaves mini_stream_ empty; a non-empty stream
        // below the cutoff then fails in read_stream.
        return start == end_of_chain || read_chain(start, little_u32(root, 0x78), mini_stream_, error);
    }

    bool read_stream(bytes_view entry, std::vector<std::uint8_t>& out, std::string& error) const {
        const std::uint32_t start = little_u32(entry, 0x74);
        const std::size_t size = little_u32(entry, 0x78);
        if (size > data_.size()) return broken(error, "a stream is larger than the file");
        // Streams from the cutoff up lie in regular sectors, smaller ones in 64-byte pieces of
        // mini_stream_ linked by their own table.
        if (size >= mini_cutoff_) return read_chain(start, size, out, error);
        out.clear();
        const std::size_t mini_sectors = mini_fat_bytes_.size() / 4;
        for (std::uint32_t at = start, hops = 0; at != end_of_chain && out.size() < size; ++hops) {
            const std::size_t from = std::size_t{at} * mini_sector_size;
            // The index must fit the table and its 64 bytes the stream: index 3 needs mini_stream_
            // to hold at least 256 bytes.
            if (at >= mini_sectors || hops > mini_sectors || from + mini_sector_size > mini_stream_.size()) {
                return broken(error, "bad small-sector chain");
            }
            out.insert(out.end(), mini_stream_.begin() + static_cast<std::ptrdiff_t>(from),
                       mini_stream_.begin() + static_cast<std::ptrdiff_t>(from + mini_sector_size));
            at = little_u32(mini_fat_bytes_, std::size_t{at} * 4);
        }
        if (out.size() < size) return broken(error, "a small stream is cut short");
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
    // Kept as raw bytes and decoded one link at a time, unlike fat_.
    std::vector<std::uint8_t> mini_fat_bytes_;
};

}  // namespace

bool read_workbook_stream(bytes_view file, std::vector<std::uint8_t>& stream, std::string& error) {
    compound_file container;
    // After a failure stream may hold part of the data, so its content counts only when this
    // returns true.
    if (!container.open(file, error) || !container.read_workbook(stream, error)) return false;
    if (stream.size() > spreadsheet_limits::max_part_bytes) {
        error = "the workbook stream is larger than " + std::to_string(spreadsheet_limits::max_part_bytes >> 20) + " MiB";
        return false;
    }
    return true;
}

}  // namespace engine
