// The xlsx container: parts unpacked from a zip held in memory and streamed through expat, with
// every unpacked size and XML depth bounded. Handlers see element names without prefixes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct zip;  // libzip's archive

namespace engine {

// Element callbacks by local name. Character data goes to text_target while it is set. A handler
// that sets failure stops the parse.
class xml_handler {
public:
    virtual ~xml_handler() = default;
    // attributes: expat's name, value, ..., nullptr
    virtual void start(std::string_view name, const char** attributes) = 0;
    virtual void end(std::string_view name) = 0;

    std::string* text_target = nullptr;
    std::string failure;
};

// The value of the attribute with this local name, or "".
std::string_view xml_attribute(const char** attributes, std::string_view name);

class zip_package {
public:
    zip_package() = default;
    ~zip_package();
    zip_package(const zip_package&) = delete;
    zip_package& operator=(const zip_package&) = delete;

    // The bytes must outlive the package.
    bool open(std::span<const std::byte> bytes, std::string& error);
    // Part names are matched without regard to case, as the packaging rules say.
    bool has(const std::string& part) const;
    bool parse(const std::string& part, xml_handler& handler, std::string& error);

private:
    ::zip* zip_ = nullptr;
    std::uint64_t total_bytes_ = 0;
};

}  // namespace engine
