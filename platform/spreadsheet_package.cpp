// Zip parts unpacked, then parsed: a usual part inflated in one go into exactly the size its
// headers give and checked against its CRC, any other part streamed with its unpacked size
// counted as it comes, not taken from the headers. The archive's consistency is checked from its
// bytes, and a consistent one is read from its own directory; documents with a DTD are refused.
#include "platform/spreadsheet_package.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <random>
#include <vector>

// Debian builds expat with DTD support; the header shows the entity-amplification calls only then.
#define XML_DTD 1
#include <expat.h>
#include <libdeflate.h>
#include <zip.h>

#include "platform/spreadsheet.h"
#include "platform/spreadsheet_xml_scan.h"

namespace engine {
namespace {

// Parts up to this size are inflated in one go; larger ones stream, to bound the memory they take.
constexpr std::uint64_t max_part_at_once = 16ull << 20;
// Deflate gives at most about 1032 bytes for each packed byte, so a larger size is a lie.
constexpr std::uint64_t max_deflate_ratio = 1032;

std::string too_big(const std::string& part) {
    return "part " + part + " unpacks to more than " + std::to_string(spreadsheet_limits::max_part_bytes >> 20) +
           " MiB";
}

// ---- the zip's own consistency ------------------------------------------------------------

constexpr std::size_t end_record_size = 22;
constexpr std::size_t central_header_size = 46;
constexpr std::size_t local_header_size = 30;
constexpr std::size_t end_search_window = 0xFFFF + end_record_size + 20;  // as far back as libzip looks
constexpr std::uint32_t zip64_marker = 0xFFFFFFFF;

std::uint16_t u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t u32(const unsigned char* p) { return u16(p) | static_cast<std::uint32_t>(u16(p + 2)) << 16; }

// Extra fields (id, length, data) that fill their space exactly.
bool extra_fields_sound(const unsigned char* p, std::size_t size) {
    while (size >= 4) {
        const std::size_t field = 4 + u16(p + 2);
        if (field > size) return false;
        p += field;
        size -= field;
    }
    return size == 0;
}

// Info-ZIP's Unicode path: libzip names the entry by it when its checksum fits the name.
constexpr std::uint16_t unicode_path_field = 0x7075;

// Whether sound extra fields hold one with this id.
bool has_extra_field(const unsigned char* p, std::size_t size, std::uint16_t id) {
    while (size >= 4) {
        if (u16(p) == id) return true;
        const std::size_t field = 4 + u16(p + 2);
        p += field;
        size -= field;
    }
    return false;
}

// The local header of the entry whose central header is at c: where the directory says, before
// the directory, with the same name, method, time and sizes (or a data descriptor's zeros). Gives
// where the entry's packed bytes start, or 0 when the headers disagree.
std::size_t agreeing_local_header(const unsigned char* data, std::size_t directory, const unsigned char* c) {
    const std::uint32_t packed = u32(c + 20), unpacked = u32(c + 24), offset = u32(c + 42);
    if (packed == zip64_marker || unpacked == zip64_marker || offset == zip64_marker || u16(c + 34) == 0xFFFF) {
        return 0;
    }
    const std::size_t name_size = u16(c + 28);
    if (!extra_fields_sound(c + central_header_size + name_size, u16(c + 30))) return 0;
    if (std::uint64_t{offset} + local_header_size + name_size + packed > directory) return 0;
    const unsigned char* l = data + offset;
    const std::size_t local_extra = u16(l + 28);
    if (std::memcmp(l, "PK\3\4", 4) != 0 || u16(l + 26) != name_size ||
        std::uint64_t{offset} + local_header_size + name_size + local_extra > directory ||
        std::memcmp(l + local_header_size, c + central_header_size, name_size) != 0 ||
        !extra_fields_sound(l + local_header_size + name_size, local_extra)) {
        return 0;
    }
    if (u16(l + 4) > u16(c + 6) || u16(l + 8) != u16(c + 10) || u16(l + 10) != u16(c + 12) || u16(l + 12) != u16(c + 14)) {
        return 0;
    }
    const bool same_sizes = u32(l + 14) == u32(c + 16) && u32(l + 18) == packed && u32(l + 22) == unpacked;
    const bool descriptor = (u16(l + 6) & 8) != 0 && u32(l + 14) == 0 && u32(l + 18) == 0 && u32(l + 22) == 0;
    return same_sizes || descriptor ? offset + local_header_size + name_size + local_extra : 0;
}

// Whether the archive passes what libzip checks with ZIP_CHECKCONS, told from the bytes alone: one
// end record, closing the file; a central directory filled exactly by its entries; every local
// header agreeing with it. libzip's own check converts each local header's DOS time with mktime,
// which asks the file system about the time zone every time: it cost more than reading all the
// cells. False leaves the check to libzip, as for zip64 archives and anything odd. The entries
// come out in the directory's order; true means they were all read and agree with their local
// headers.
bool read_consistent_directory(std::span<const std::byte> bytes, std::vector<zip_entry>& entries) {
    entries.clear();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    if (size < end_record_size) return false;
    const std::size_t window = std::min(size, end_search_window);
    // Only where a whole end record fits.
    const std::string_view tail(reinterpret_cast<const char*>(data + size - window), window - (end_record_size - 4));
    const std::size_t found = tail.rfind("PK\5\6");
    if (found == std::string_view::npos || tail.find("PK\5\6") != found) return false;  // libzip would weigh them
    const std::size_t end_record = size - window + found;
    const unsigned char* e = data + end_record;
    if (end_record + end_record_size + u16(e + 20) != size) return false;
    if (u16(e + 4) != 0 || u16(e + 6) != 0 || u16(e + 8) != u16(e + 10)) return false;
    const std::uint32_t count = u16(e + 10), directory_size = u32(e + 12), directory = u32(e + 16);
    if (count == 0xFFFF || directory_size == zip64_marker || directory == zip64_marker) return false;
    if (end_record >= 20 && std::memcmp(e - 20, "PK\6\7", 4) == 0) return false;  // zip64 locator
    if (std::uint64_t{directory} + directory_size != end_record) return false;
    entries.reserve(std::min<std::size_t>(count, directory_size / central_header_size));  // as many as can fit
    std::size_t at = directory;
    for (std::uint32_t i = 0; i < count; ++i) {
        const unsigned char* c = data + at;
        if (at + central_header_size > end_record || std::memcmp(c, "PK\1\2", 4) != 0) return false;
        at += central_header_size + u16(c + 28) + u16(c + 30) + u16(c + 32);
        if (at > end_record) return false;
        const std::size_t packed_from = agreeing_local_header(data, directory, c);
        if (packed_from == 0) return false;
        entries.push_back({std::string_view(reinterpret_cast<const char*>(c + central_header_size), u16(c + 28)),
                           (u16(c + 8) & 1) != 0, u16(c + 10), u32(c + 16), u32(c + 20), u32(c + 24), packed_from,
                           u16(c + 30) > 0 && has_extra_field(c + central_header_size + u16(c + 28), u16(c + 30),
                                                               unicode_path_field)});
    }
    return at == end_record;
}

// Whether libzip, opening this consistent archive, would see the same entries under the same
// names: plain ASCII names (others it may recode from code page 437), none renamed by a Unicode
// path field, no WinZip AES entry (which libzip refuses without its own field). Then the entries
// are read here and libzip is opened only if a part has to stream.
bool entries_read_alike(std::span<const zip_entry> entries) {
    constexpr std::uint16_t winzip_aes = 99;
    return std::all_of(entries.begin(), entries.end(), [](const zip_entry& entry) {
        return !entry.unicode_path && entry.method != winzip_aes &&
               std::all_of(entry.name.begin(), entry.name.end(),
                           [](char c) { return c != 0 && static_cast<unsigned char>(c) < 0x80; });
    });
}

// strcasecmp's match, as libzip's name lookup makes it, for names without NUL.
bool same_name_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i], y = b[i];
        if (x != y && (x >= 'A' && x <= 'Z' ? x + 32 : x) != (y >= 'A' && y <= 'Z' ? y + 32 : y)) return false;
    }
    return true;
}

// ---- XML -------------------------------------------------------------------------------------

// Expat draws a hash salt from the kernel for every parser unless given one; one secret salt for
// the whole process guards its hash tables as well. 0, without a random device, leaves expat to
// draw its own again.
unsigned long hash_salt() {
    static const unsigned long salt = []() -> unsigned long {
        try {
            std::random_device device;
            return static_cast<unsigned long>((static_cast<std::uint64_t>(device()) << 32) ^ device());
        } catch (const std::exception&) {
            return 0;
        }
    }();
    return salt;
}

class expat_reader final : public xml_part_reader {
public:
    expat_reader(xml_handler& handler, const std::string& part) : handler_(handler), part_(part) {
        parser_ = XML_ParserCreate(nullptr);
        if (!parser_) return;
        XML_SetHashSalt(parser_, hash_salt());
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, on_start, on_end);
        XML_SetCharacterDataHandler(parser_, on_text);
        // Office parts never declare a DTD; refusing one shuts out entity expansion and external
        // entities. The amplification cap stays as a second fence.
        XML_SetStartDoctypeDeclHandler(parser_, on_doctype);
        XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser_, 20.0f);
        XML_SetBillionLaughsAttackProtectionActivationThreshold(parser_, 1 << 20);
    }

    ~expat_reader() override {
        if (parser_) XML_ParserFree(parser_);
    }
    expat_reader(const expat_reader&) = delete;
    expat_reader& operator=(const expat_reader&) = delete;

    std::span<char> buffer(std::size_t at_least) override {
        char* room = parser_ ? static_cast<char*>(XML_GetBuffer(parser_, static_cast<int>(at_least))) : nullptr;
        return room ? std::span<char>(room, at_least) : std::span<char>();
    }

    bool parse(std::size_t size, bool last, std::string& error) override {
        if (XML_ParseBuffer(parser_, static_cast<int>(size), last) == XML_STATUS_OK) return true;
        const std::string where = part_ + " line " + std::to_string(XML_GetCurrentLineNumber(parser_));
        error = handler_.failure.empty() ? "bad XML in " + where + ": " + XML_ErrorString(XML_GetErrorCode(parser_))
                                         : handler_.failure + " (" + where + ")";
        return false;
    }

private:
    void stop_on_failure() {
        if (!handler_.failure.empty()) XML_StopParser(parser_, XML_FALSE);
    }
    static void on_start(void* data, const char* name, const char** attributes) {
        auto& self = *static_cast<expat_reader*>(data);
        if (++self.depth_ > spreadsheet_limits::max_xml_depth) {
            self.handler_.failure = "XML nested deeper than " + std::to_string(spreadsheet_limits::max_xml_depth) + " levels";
        } else {
            self.pairs_.clear();
            for (; *attributes; ++attributes) self.pairs_.emplace_back(*attributes);
            self.handler_.start(xml_local_name(name), xml_attributes(self.pairs_));
        }
        self.stop_on_failure();
    }
    static void on_end(void* data, const char* name) {
        auto& self = *static_cast<expat_reader*>(data);
        --self.depth_;
        self.handler_.end(xml_local_name(name));
        self.stop_on_failure();
    }
    static void on_text(void* data, const XML_Char* text, int size) {
        auto& self = *static_cast<expat_reader*>(data);
        if (self.handler_.text_target) self.handler_.text_target->append(text, static_cast<std::size_t>(size));
    }
    static void on_doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        auto& self = *static_cast<expat_reader*>(data);
        self.handler_.failure = "document type declarations are not allowed";
        self.stop_on_failure();
    }

    xml_handler& handler_;
    const std::string& part_;
    XML_Parser parser_ = nullptr;
    int depth_ = 0;
    std::vector<std::string_view> pairs_;
};

}  // namespace

zip_package::zip_package() : scanner_(std::make_unique<xml_scanner>()) {}

zip_package::~zip_package() {
    if (zip_) zip_close(zip_);
    if (inflater_) libdeflate_free_decompressor(inflater_);
}
bool zip_package::open(std::span<const std::byte> bytes, std::string& error) {
    bytes_ = bytes;
    const bool consistent = read_consistent_directory(bytes, entries_);
    own_directory_ = consistent && entries_read_alike(entries_);
    if (own_directory_) return true;
    entries_.clear();
    return open_libzip(!consistent, error);
}

bool zip_package::open_libzip(bool check_consistency, std::string& error) {
    zip_error_t failure;
    zip_error_init(&failure);
    zip_source_t* source = zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, &failure);
    if (source) zip_ = zip_open_from_source(source, ZIP_RDONLY | (check_consistency ? ZIP_CHECKCONS : 0), &failure);
    if (!zip_) {
        error = failure.zip_err == ZIP_ER_NOZIP ? "not a zip archive" : std::string("bad zip: ") + zip_error_strerror(&failure);
        if (source) zip_source_free(source);
    }
    zip_error_fini(&failure);
    return zip_ != nullptr;
}

std::int64_t zip_package::locate(const std::string& part) const {
    if (!own_directory_) return zip_name_locate(zip_, part.c_str(), ZIP_FL_NOCASE);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (same_name_ignoring_case(entries_[i].name, part)) return static_cast<std::int64_t>(i);
    }
    return -1;
}

bool zip_package::has(const std::string& part) const { return locate(part) >= 0; }

bool zip_package::parse(const std::string& part, xml_handler& handler, std::string& error) {
    expat_reader reader(handler, part);
    return unpack(part, reader, error);
}

bool zip_package::scan(const std::string& part, xml_handler& handler, std::string& error) {
    scanner_->begin(handler, part);
    return unpack(part, *scanner_, error);
}

std::optional<zip_entry> zip_package::entry(std::uint64_t index) const {
    if (own_directory_) return entries_[index];
    zip_stat_t stat;
    zip_stat_init(&stat);
    constexpr zip_uint64_t needed =
        ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
    if (zip_stat_index(zip_, index, 0, &stat) != 0 || (stat.valid & needed) != needed) return std::nullopt;
    zip_entry entry;
    entry.encrypted = stat.encryption_method != ZIP_EM_NONE;
    entry.method = stat.comp_method;
    entry.crc = stat.crc;
    entry.packed = stat.comp_size;
    entry.unpacked = stat.size;
    return entry;
}

bool zip_package::unpack(const std::string& part, xml_part_reader& reader, std::string& error) {
    const std::int64_t index = locate(part);
    if (index < 0) {
        error = "part " + part + " is missing";
        return false;
    }
    const auto at = static_cast<std::uint64_t>(index);
    const std::optional<zip_entry> described = entry(at);
    if (described && described->unpacked > spreadsheet_limits::max_part_bytes) {
        error = too_big(part);
        return false;
    }
    std::size_t size = 0;
    if (!described || !inflate_at_once(at, *described, reader, size)) return stream(at, part, reader, error);
    total_bytes_ += size;
    if (!reader.parse(size, false, error)) return false;
    if (reader.buffer().empty()) {
        error = "no memory to parse " + part;
        return false;
    }
    return reader.parse(0, true, error);
}

std::span<const char> zip_package::packed_bytes(std::uint64_t index, const zip_entry& entry) {
    if (own_directory_) {
        if (entry.packed_from + entry.packed > bytes_.size()) return {};
        return {reinterpret_cast<const char*>(bytes_.data()) + entry.packed_from, static_cast<std::size_t>(entry.packed)};
    }
    zip_file_t* file = zip_fopen_index(zip_, index, ZIP_FL_COMPRESSED);
    if (!file) return {};
    packed_.resize(static_cast<std::size_t>(entry.packed));
    const zip_int64_t got = zip_fread(file, packed_.data(), packed_.size());
    zip_fclose(file);
    if (got < 0 || static_cast<std::uint64_t>(got) != entry.packed) return {};
    return packed_;
}

// The usual part in one go: its packed bytes, inflated by libdeflate straight into the reader's
// buffer and checked against the directory's CRC, nothing parsed yet. Whatever is unusual or
// wrong (another method, encryption, sizes that cannot be, a damaged stream, a CRC that differs,
// the limits) gives false, and the part streams through libzip, which reads it the same way when
// it is sound and names what is wrong when it is not.
bool zip_package::inflate_at_once(std::uint64_t index, const zip_entry& entry, xml_part_reader& reader,
                                  std::size_t& size) {
    constexpr std::uint16_t deflate = 8;
    if (entry.method != deflate || entry.encrypted || entry.unpacked == 0 || entry.unpacked > max_part_at_once ||
        entry.unpacked > entry.packed * max_deflate_ratio ||
        total_bytes_ + entry.unpacked > spreadsheet_limits::max_total_bytes) {
        return false;
    }
    if (!inflater_ && !(inflater_ = libdeflate_alloc_decompressor())) return false;
    const std::span<const char> packed = packed_bytes(index, entry);
    if (packed.size() != entry.packed) return false;
    const auto unpacked = static_cast<std::size_t>(entry.unpacked);
    const std::span<char> buffer = reader.buffer(unpacked);
    if (buffer.size() < unpacked) return false;
    const std::span<char> room = buffer.first(unpacked);
    // Without a place for the size it unpacked to, libdeflate fails unless it is exactly this one.
    if (libdeflate_deflate_decompress(inflater_, packed.data(), packed.size(), room.data(), room.size(), nullptr) !=
            LIBDEFLATE_SUCCESS ||
        libdeflate_crc32(0, room.data(), room.size()) != entry.crc) {
        return false;
    }
    size = room.size();
    return true;
}

bool zip_package::stream(std::uint64_t index, const std::string& part, xml_part_reader& reader, std::string& error) {
    // Opening reads only the directory, already found consistent.
    if (!zip_ && !open_libzip(false, error)) return false;
    zip_file_t* file = zip_fopen_index(zip_, index, 0);
    if (!file) {
        error = "cannot unpack " + part + ": " + zip_strerror(zip_);
        return false;
    }
    std::uint64_t part_bytes = 0;
    bool ok = true;
    for (bool last = false; ok && !last;) {
        const std::span<char> room = reader.buffer();
        if (room.empty()) {
            error = "no memory to parse " + part;
            ok = false;
            break;
        }
        const zip_int64_t got = zip_fread(file, room.data(), room.size());
        if (got < 0) {
            error = "cannot unpack " + part + ": " + zip_file_strerror(file);
            ok = false;
            break;
        }
        part_bytes += static_cast<std::uint64_t>(got);
        total_bytes_ += static_cast<std::uint64_t>(got);
        last = got == 0;
        if (part_bytes > spreadsheet_limits::max_part_bytes) {
            error = too_big(part);
            ok = false;
        } else if (total_bytes_ > spreadsheet_limits::max_total_bytes) {
            error = "the parts unpack to more than " + std::to_string(spreadsheet_limits::max_total_bytes >> 20) +
                    " MiB in all";
            ok = false;
        } else {
            ok = reader.parse(static_cast<std::size_t>(got), last, error);
        }
    }
    zip_fclose(file);
    return ok;
}

}  // namespace engine
