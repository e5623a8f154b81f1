// The worksheet scanner against expat on the same bytes. A part expat reads, the scanner reads to
// the same elements, attributes and text, unless it names an encoding the scanner does not read;
// a part of plain ASCII without a declaration that the scanner reads, expat reads too (past ASCII
// the scanner takes any letter in a name, and it only checks a declaration's encoding).
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/platform/spreadsheet_xml_recorder.h"

namespace {

bool plain_ascii_without_declaration(const std::string& xml) {
    for (const char c : xml) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return xml.find("<?") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace xml_recorder;
    const std::string xml(reinterpret_cast<const char*>(data), size);
    const auto expat = read_part(parser::expat, xml);
    const auto scanner = read_part(parser::scanner, xml);
    if (scanner.ok != expat.ok) {
        const bool other_encoding = scanner.error.find("is not read here") != std::string::npos;
        if (expat.ok && !other_encoding) __builtin_trap();
        if (scanner.ok && plain_ascii_without_declaration(xml)) __builtin_trap();
    } else if (scanner.ok && scanner.log != expat.log) {
        __builtin_trap();
    }
    if (!scanner.ok && scanner.error.empty()) __builtin_trap();  // a refusal must say why
    return 0;
}
