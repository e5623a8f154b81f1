// A small XML scanner for the two hot parts of an xlsx, worksheets and shared strings, which hold
// nearly all of a workbook's XML. Expat stays the parser of every other part; this one is only
// faster, and reads exactly what those parts contain: UTF-8 elements and attributes (either
// quote), the five predefined entities, character references and CDATA. Comments and processing
// instructions are skipped; a DTD, another encoding or anything it does not know is refused.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/spreadsheet_package.h"

namespace engine {

class xml_scanner final : public xml_part_reader {
public:
    // Starts a document. The handler and the part name (for messages) outlive the parse.
    void begin(xml_handler& handler, const std::string& part);
    std::span<char> buffer(std::size_t at_least = xml_read_chunk) override;
    bool parse(std::size_t size, bool last, std::string& error) override;

private:
    enum class step : std::uint8_t { done, more, failed };  // more: the item goes past the bytes so far
    enum class start : std::uint8_t { byte_order_mark, declaration, later };
    // Everything a failed step leaves for the message.
    struct fault {
        const char* at = nullptr;
        std::string what;
    };

    bool scan(const char* first, const char* end, bool last, const char*& stop, std::string& error);
    step scan_item(const char*& p, const char* end, bool last);
    step text(const char*& p, const char* end, bool last);
    step start_tag(const char*& p, const char* end, bool last);
    step end_tag(const char*& p, const char* end, bool last);
    step other_end_tag(const char*& p, const char* end, bool last);
    step bad_tag(const char* p, const char* end, bool last, const char* at, const char* what);
    step declaration(const char*& p, const char* end, bool last);
    step comment(const char*& p, const char* end, bool last);
    step cdata(const char*& p, const char* end, bool last);
    step instruction(const char*& p, const char* end, bool last);
    step xml_declaration(const char* p, const char* end);
    bool unique_attribute_names();
    void keep_open_names();
    bool finish(const char* at);
    // Keeps the place and reason for the message; an empty reason leaves the handler's failure.
    step fail(const char* at, std::string_view what);
    step too_deep(const char* at);

    xml_handler* handler_ = nullptr;
    const std::string* part_ = nullptr;
    std::unique_ptr<char[]> data_;  // the unparsed tail of the part, then room for more (and one byte)
    std::size_t capacity_ = 0;
    std::size_t kept_ = 0;
    std::size_t lines_before_ = 0;  // in the bytes already dropped from data_
    start start_ = start::byte_order_mark;
    bool seen_root_ = false;
    // Qualified names of the open elements: views of data_ until it changes, then of kept_names_.
    std::vector<std::string_view> open_;
    std::vector<char> kept_names_;
    std::vector<std::string_view> attributes_;  // name, value, ...
    std::string decoded_;                        // attribute values that needed decoding
    std::vector<std::string_view> names_;        // of many attributes, to sort
    fault fault_;
};

}  // namespace engine
