// MS-NRBF wire constants shared by the writer and the readers: record kinds, member binary types,
// the size of each primitive on the wire, and the UTF-8 rule for strings.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/nrbf_graph.h"

namespace engine::nrbf::wire {

enum class record : std::uint8_t {
    header = 0,
    class_with_id = 1,
    system_class_with_members = 2,
    class_with_members = 3,
    system_class_with_members_and_types = 4,
    class_with_members_and_types = 5,
    object_string = 6,
    binary_array = 7,
    member_primitive_typed = 8,
    member_reference = 9,
    object_null = 10,
    message_end = 11,
    binary_library = 12,
    object_null_multiple_256 = 13,
    object_null_multiple = 14,
    array_single_primitive = 15,
    array_single_object = 16,
    array_single_string = 17,
};

enum class binary_type : std::uint8_t {
    primitive = 0,
    string = 1,
    object = 2,
    system_class = 3,
    class_ = 4,
    object_array = 5,
    string_array = 6,
    primitive_array = 7,
};

// Bytes of a fixed-size primitive; 0 for Char (UTF-8, 1–4 bytes) and Decimal (a string).
constexpr std::size_t fixed_size(primitive_type p) {
    switch (p) {
        case primitive_type::boolean:
        case primitive_type::byte:
        case primitive_type::sbyte: return 1;
        case primitive_type::int16:
        case primitive_type::uint16: return 2;
        case primitive_type::int32:
        case primitive_type::uint32:
        case primitive_type::single: return 4;
        case primitive_type::int64:
        case primitive_type::uint64:
        case primitive_type::double_:
        case primitive_type::time_span:
        case primitive_type::date_time: return 8;
        case primitive_type::char_:
        case primitive_type::decimal: return 0;
    }
    return 0;
}

constexpr bool is_primitive_code(std::uint8_t code) { return code >= 1 && code <= 16 && code != 4; }

// The serialization header as BinaryFormatter writes it: header id -1, version 1.0.
constexpr std::int32_t header_id = -1;
constexpr std::int32_t major_version = 1;
constexpr std::int32_t minor_version = 0;

constexpr std::uint64_t date_kind_shift = 62;

// A little-endian number from its bytes.
template <class T>
T load_little(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) v |= std::uint64_t{p[i]} << (8 * i);
    return static_cast<T>(v);
}

// A read position over a stream's bytes for both readers. Reader::need(n) decides what a short
// stream means: the bounded reader words a message, the quick one gives up.
template <class Reader>
class cursor {
protected:
    explicit cursor(std::span<const std::uint8_t> bytes)
        : begin_(bytes.data()), p_(bytes.data()), end_(bytes.data() + bytes.size()) {}

    std::size_t left() const { return static_cast<std::size_t>(end_ - p_); }
    std::uint8_t u8() {
        reader().need(1);
        return *p_++;
    }
    template <class T>
    T little() {
        reader().need(sizeof(T));
        const T v = load_little<T>(p_);
        p_ += sizeof(T);
        return v;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(little<std::uint32_t>()); }

    const std::uint8_t* begin_;
    const std::uint8_t* p_;
    const std::uint8_t* end_;

private:
    const Reader& reader() const { return static_cast<const Reader&>(*this); }
};

// Length of the valid UTF-8 sequence at s[i], or 0.
inline std::size_t utf8_sequence(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return 1;
    const std::size_t n = (c >= 0xC2 && c <= 0xDF)   ? 2
                          : (c >= 0xE0 && c <= 0xEF) ? 3
                          : (c >= 0xF0 && c <= 0xF4) ? 4
                                                     : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    const auto c1 = static_cast<unsigned char>(s[i + 1]);
    if ((c == 0xE0 && c1 < 0xA0) || (c == 0xF0 && c1 < 0x90)) return 0;  // overlong
    if (c == 0xED && c1 >= 0xA0) return 0;                               // surrogate
    if (c == 0xF4 && c1 >= 0x90) return 0;                               // past U+10FFFF
    return n;
}

}  // namespace engine::nrbf::wire
