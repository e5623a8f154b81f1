// Zip parts streamed through expat: the unpacked size is counted as it comes, not taken from the
// headers, and documents with a DTD are refused.
#include "platform/spreadsheet_package.h"

#include <cstring>

// Debian builds expat with DTD support; the header shows the entity-amplification calls only then.
#define XML_DTD 1
#include <expat.h>
#include <zip.h>

#include "platform/spreadsheet.h"

namespace engine {
namespace {

constexpr std::size_t read_chunk = 64 * 1024;

// Names are matched without their prefix ("x:c" is "c", "r:id" is "id"), as Office writers
// differ in the prefixes they pick. Expat's namespace mode would resolve the same names at a
// measurable cost per element.
std::string_view local_name(const char* name) {
    const char* local = name;
    for (const char* p = name; *p; ++p) {
        if (*p == ':') local = p + 1;
    }
    return local;
}

std::string too_big(const std::string& part) {
    return "part " + part + " unpacks to more than " + std::to_string(spreadsheet_limits::max_part_bytes >> 20) +
           " MiB";
}

class xml_stream {
public:
    xml_stream(xml_handler& handler, const std::string& part) : handler_(handler), part_(part) {
        parser_ = XML_ParserCreate(nullptr);
        if (!parser_) return;
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, on_start, on_end);
        XML_SetCharacterDataHandler(parser_, on_text);
        // Office parts never declare a DTD; refusing one shuts out entity expansion and external
        // entities. The amplification cap stays as a second fence.
        XML_SetStartDoctypeDeclHandler(parser_, on_doctype);
        XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser_, 20.0f);
        XML_SetBillionLaughsAttackProtectionActivationThreshold(parser_, 1 << 20);
    }
    ~xml_stream() {
        if (parser_) XML_ParserFree(parser_);
    }
    xml_stream(const xml_stream&) = delete;
    xml_stream& operator=(const xml_stream&) = delete;

    char* buffer(std::size_t size) { return parser_ ? static_cast<char*>(XML_GetBuffer(parser_, static_cast<int>(size))) : nullptr; }

    bool parse(std::size_t size, bool last, std::string& error) {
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
        auto& self = *static_cast<xml_stream*>(data);
        if (++self.depth_ > spreadsheet_limits::max_xml_depth) {
            self.handler_.failure = "XML nested deeper than " + std::to_string(spreadsheet_limits::max_xml_depth) + " levels";
        } else {
            self.handler_.start(local_name(name), attributes);
        }
        self.stop_on_failure();
    }
    static void on_end(void* data, const char* name) {
        auto& self = *static_cast<xml_stream*>(data);
        --self.depth_;
        self.handler_.end(local_name(name));
        self.stop_on_failure();
    }
    static void on_text(void* data, const XML_Char* text, int size) {
        auto& self = *static_cast<xml_stream*>(data);
        if (self.handler_.text_target) self.handler_.text_target->append(text, static_cast<std::size_t>(size));
    }
    static void on_doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        auto& self = *static_cast<xml_stream*>(data);
        self.handler_.failure = "document type declarations are not allowed";
        self.stop_on_failure();
    }

    xml_handler& handler_;
    const std::string& part_;
    XML_Parser parser_ = nullptr;
    int depth_ = 0;
};

}  // namespace

// Namespace declarations are not attributes of the document ("xmlns:r" is not "r").
std::string_view xml_attribute(const char** attributes, std::string_view name) {
    for (; *attributes; attributes += 2) {
        if (std::strncmp(attributes[0], "xmlns", 5) != 0 && local_name(attributes[0]) == name) return attributes[1];
    }
    return {};
}

zip_package::~zip_package() {
    if (zip_) zip_close(zip_);
}

bool zip_package::open(std::span<const std::byte> bytes, std::string& error) {
    zip_error_t failure;
    zip_error_init(&failure);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &failure);
    if (source) zip_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &failure);
    if (!zip_) {
        error = failure.zip_err == ZIP_ER_NOZIP ? "not a zip archive" : std::string("bad zip: ") + zip_error_strerror(&failure);
        if (source) zip_source_free(source);
    }
    zip_error_fini(&failure);
    return zip_ != nullptr;
}

bool zip_package::has(const std::string& part) const { return zip_name_locate(zip_, part.c_str(), ZIP_FL_NOCASE) >= 0; }

bool zip_package::parse(const std::string& part, xml_handler& handler, std::string& error) {
    xml_stream stream(handler, part);
    const zip_int64_t index = zip_name_locate(zip_, part.c_str(), ZIP_FL_NOCASE);
    if (index < 0) {
        error = "part " + part + " is missing";
        return false;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
        stat.size > spreadsheet_limits::max_part_bytes) {
        error = too_big(part);
        return false;
    }
    zip_file_t* file = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
    if (!file) {
        error = "cannot unpack " + part + ": " + zip_strerror(zip_);
        return false;
    }
    std::uint64_t part_bytes = 0;
    bool ok = true;
    for (bool last = false; ok && !last;) {
        char* chunk = stream.buffer(read_chunk);
        if (!chunk) {
            error = "no memory to parse " + part;
            ok = false;
            break;
        }
        const zip_int64_t got = zip_fread(file, chunk, read_chunk);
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
            ok = stream.parse(static_cast<std::size_t>(got), last, error);
        }
    }
    zip_fclose(file);
    return ok;
}

}  // namespace engine
