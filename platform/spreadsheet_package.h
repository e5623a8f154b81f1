// The xlsx container: parts unpacked from a zip held in memory and parsed, with every unpacked
// size and XML depth bounded. Handlers see element names without prefixes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct zip;                      // libzip's archive
struct libdeflate_decompressor;  // libdeflate's inflater

namespace engine {

// "c" of "x:c": Office writers differ in the prefixes they pick.
inline std::string_view xml_local_name(std::string_view name) {
    std::size_t from = name.size();
    while (from > 0 && name[from - 1] != ':') --from;
    return name.substr(from);
}

// An element's attributes as parsed: qualified name, decoded value, name, value, ...
class xml_attributes {
public:
    explicit xml_attributes(std::span<const std::string_view> pairs) : pairs_(pairs) {}
    // The value of the attribute with this local name, or "". Namespace declarations are not
    // attributes of the document ("xmlns:r" is not "r").
    std::string_view find(std::string_view local_name) const;

private:
    std::span<const std::string_view> pairs_;
};

// Names are matched by their local part, without expat's namespace mode: it would resolve the
// same names at a measurable cost per element.
inline std::string_view xml_attributes::find(std::string_view local_name) const {
    const std::size_t size = local_name.size();
    for (std::size_t i = 0; i + 1 < pairs_.size(); i += 2) {
        const std::string_view name = pairs_[i];
        // The names are a few letters: a byte loop, last letters first, beats a call to memcmp.
        if (name.size() < size || (name.size() > size && name[name.size() - size - 1] != ':')) continue;
        const char* tail = name.data() + name.size() - size;
        std::size_t k = size;
        while (k > 0 && tail[k - 1] == local_name[k - 1]) --k;
        if (k == 0 && !name.starts_with("xmlns")) return pairs_[i + 1];
    }
    return {};
}

// Element callbacks by local name. Character data goes to text_target while it is set. A handler
// that sets failure stops the parse.
class xml_handler {
public:
    virtual ~xml_handler() = default;
    virtual void start(std::string_view name, const xml_attributes& attributes) = 0;
    virtual void end(std::string_view name) = 0;

    std::string* text_target = nullptr;
    std::string failure;
};

// Bytes unpacked at a time when a part streams.
inline constexpr std::size_t xml_read_chunk = 64 * 1024;

// Takes a part's bytes as they unpack: expat or the scanner.
class xml_part_reader {
public:
    virtual ~xml_part_reader() = default;
    // Room for the next bytes: at least at_least of them.
    virtual std::span<char> buffer(std::size_t at_least = xml_read_chunk) = 0;
    // Parses the size bytes just written to buffer(); last marks the end of the part.
    virtual bool parse(std::size_t size, bool last, std::string& error) = 0;
};

class xml_scanner;

// An entry as the central directory gives it.
struct zip_entry {
    std::string_view name;
    bool encrypted = false;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint64_t packed = 0;
    std::uint64_t unpacked = 0;
    std::size_t packed_from = 0;  // where its packed bytes start in the archive
    bool unicode_path = false;    // an extra field that renames it
};

class zip_package {
public:
    zip_package();
    ~zip_package();
    zip_package(const zip_package&) = delete;
    zip_package& operator=(const zip_package&) = delete;

    // The bytes must outlive the package.
    bool open(std::span<const std::byte> bytes, std::string& error);
    // Part names are matched without regard to case, as the packaging rules say.
    bool has(const std::string& part) const;
    // Through expat, for the small parts: relationships and the workbook.
    bool parse(const std::string& part, xml_handler& handler, std::string& error);
    // Through the scanner, for the large and regular parts: worksheets and shared strings.
    bool scan(const std::string& part, xml_handler& handler, std::string& error);

private:
    bool open_libzip(bool check_consistency, std::string& error);
    std::int64_t locate(const std::string& part) const;
    // The entry at this index as its directory gives it; nothing when libzip gives no sizes.
    std::optional<zip_entry> entry(std::uint64_t index) const;
    // Its packed bytes, when they can be taken whole; empty otherwise.
    std::span<const char> packed_bytes(std::uint64_t index, const zip_entry& entry);
    bool unpack(const std::string& part, xml_part_reader& reader, std::string& error);
    bool inflate_at_once(std::uint64_t index, const zip_entry& entry, xml_part_reader& reader, std::size_t& size);
    bool stream(std::uint64_t index, const std::string& part, xml_part_reader& reader, std::string& error);

    std::span<const std::byte> bytes_;
    // A consistent archive whose entries libzip would name alike is read from its own directory;
    // libzip opens it only when a part has to stream. Any other archive goes through libzip alone.
    bool own_directory_ = false;
    std::vector<zip_entry> entries_;
    ::zip* zip_ = nullptr;
    libdeflate_decompressor* inflater_ = nullptr;
    std::vector<char> packed_;  // the packed bytes of the part inflated at once
    std::uint64_t total_bytes_ = 0;
    std::unique_ptr<xml_scanner> scanner_;  // one for all the parts, so its buffer is reused
};

}  // namespace engine
