// Crafted save streams of a chosen size, built in memory (never kept as files): each is a sound
// MS-NRBF stream whose root is an empty 游戏存档数据, followed by filler an attacker would choose to
// make a reader slow or fat. Shared by the hostile-save tests and bench_hostile_saves.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nrbf_bytes.h"

namespace hostile_saves {

class stream : public nrbf_bytes<stream> {
public:
    stream& fill(std::size_t n, std::uint8_t v) {
        b_.insert(b_.end(), n, v);
        return *this;
    }
    std::size_t size() const { return b_.size(); }
    std::vector<std::uint8_t> done() && {
        u8(11);  // message end
        return std::move(b_);
    }

    // Header, library 2 and the root: object 1, a 游戏存档数据 without members.
    static stream with_empty_root() {
        stream s;
        s.u8(0).i32(1).i32(-1).i32(1).i32(0);
        s.u8(12).i32(2).str("游戏厅, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
        s.u8(5).i32(1).str("游戏存档数据").i32(0).i32(2);
        return s;
    }
};

// Empty strings whose ids all land in one run of slots of a table indexed by the low bits of
// id * 2654435761 (the multiplicative hash with a fixed constant), sized as twice the id count.
inline std::vector<std::uint8_t> colliding_ids(std::size_t bytes) {
    constexpr std::size_t per_record = 6;
    const std::size_t count = bytes / per_record;
    std::uint32_t capacity = 16;
    while (capacity < 2 * (count + 1)) capacity *= 2;
    // The inverse of the multiplier modulo 2^32 (Newton's iteration), so r * inverse lands in slot r.
    std::uint32_t inverse = 2654435761u;
    for (int i = 0; i < 5; ++i) inverse *= 2 - 2654435761u * inverse;
    const std::uint32_t per_slot = 0x8000'0000u / capacity;  // ids that share a slot stay positive
    stream s = stream::with_empty_root();
    std::size_t made = 0;
    for (std::uint32_t slot = 1; made < count; ++slot)
        for (std::uint32_t k = 0; k < per_slot && made < count; ++k, ++made) {
            const std::uint32_t id = ((slot * inverse) & (capacity - 1)) + k * capacity;
            s.u8(6).i32(static_cast<std::int32_t>(id)).u8(0);
        }
    return std::move(s).done();
}

// The smallest objects there are: nine bytes each, a ClassWithId of the root's class (no members).
inline std::vector<std::uint8_t> tiny_objects(std::size_t bytes) {
    constexpr std::size_t per_record = 9;
    stream s = stream::with_empty_root();
    for (std::int32_t id = 3; s.size() + per_record < bytes; ++id) s.u8(1).i32(id).i32(1);
    return std::move(s).done();
}

// Full class records of 1,024 boolean members each, every one with its own description.
inline std::vector<std::uint8_t> wide_classes(std::size_t bytes) {
    constexpr int members = 1024;
    stream s = stream::with_empty_root();
    const auto member_name = [](int i) {
        return std::string{static_cast<char>('a' + i / 32), static_cast<char>('a' + i % 32)};
    };
    for (std::int32_t id = 3; s.size() + 6 * members + 64 < bytes; ++id) {
        s.u8(5).i32(id).str("设备类").i32(members);
        for (int i = 0; i < members; ++i) s.str(member_name(i));
        s.fill(members, 0);  // each a primitive
        s.fill(members, 1);  // Boolean
        s.i32(2);
        s.fill(members, 1);  // the values
    }
    return std::move(s).done();
}

// The longest an array may be (2^20), or an eighth of a smaller stream.
inline std::int32_t array_length(std::size_t bytes) {
    return static_cast<std::int32_t>(std::min<std::size_t>(std::size_t{1} << 20, bytes / 8));
}

// Arrays of booleans.
inline std::vector<std::uint8_t> primitive_arrays(std::size_t bytes) {
    const std::int32_t length = array_length(bytes);
    stream s = stream::with_empty_root();
    for (std::int32_t id = 3; s.size() + length + 16 < bytes; ++id) s.u8(15).i32(id).i32(length).u8(1).fill(length, 1);
    return std::move(s).done();
}

// Object arrays, each element written as a null of its own (one byte).
inline std::vector<std::uint8_t> null_slots(std::size_t bytes) {
    const std::int32_t length = array_length(bytes);
    stream s = stream::with_empty_root();
    for (std::int32_t id = 3; s.size() + length + 16 < bytes; ++id) s.u8(16).i32(id).i32(length).fill(length, 10);
    return std::move(s).done();
}

}  // namespace hostile_saves
