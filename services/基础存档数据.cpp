// Base save record construction. The ID comes from its own generator so that creating a record
// does not move the game's seeded sequence.
#include "services/基础存档数据.h"

#include <array>
#include <cstdio>
#include <random>

#include "services/方法.h"

namespace {

std::mt19937_64& id_generator() {
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

}  // namespace

std::string 新存档ID() {
    std::array<unsigned char, 16> bytes{};
    const std::uint64_t high = id_generator()();
    const std::uint64_t low = id_generator()();
    for (std::size_t i = 0; i < 8; ++i) {
        bytes[i] = static_cast<unsigned char>(high >> (8 * i));
        bytes[8 + i] = static_cast<unsigned char>(low >> (8 * i));
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        text += hex;
    }
    return text;
}

基础存档数据::基础存档数据(std::int32_t 类型, std::string_view 名称)
    : 存档ID(新存档ID()), 创建时间(方法::当前时间()), 最后保存时间(方法::当前时间()), 存档类型(类型) {
    存档名称 = std::string(名称) + "_" + 创建时间.format("yyyy-MM-dd HH:mm:ss");
}
