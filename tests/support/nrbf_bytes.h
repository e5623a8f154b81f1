// MS-NRBF streams written by hand, byte by byte, for the tests and benchmarks of the reader. A
// writer derives from it to add records of its own; every call returns the writer for chaining.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

template <class Writer>
class nrbf_bytes {
public:
    Writer& u8(std::uint8_t v) {
        b_.push_back(v);
        return self();
    }
    Writer& i32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return self();
    }
    // Length-prefixed as the format wants: seven bits a byte, lowest first.
    Writer& str(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            u8(static_cast<std::uint8_t>((n & 0x7F) | (n > 0x7F ? 0x80 : 0)));
            n >>= 7;
        } while (n);
        b_.insert(b_.end(), s.begin(), s.end());
        return self();
    }
    Writer& raw(std::initializer_list<std::uint8_t> v) {
        b_.insert(b_.end(), v);
        return self();
    }

protected:
    std::vector<std::uint8_t> b_;

private:
    Writer& self() { return static_cast<Writer&>(*this); }
};
