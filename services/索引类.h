// 索引类: a row and column; equal to another with the same pair.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <tuple>

#include "platform/reflection.h"

// Works as a key in unordered containers: equality compares both numbers, and the std::hash
// specialisation forwards to the member hash.
class 索引类 {
public:
    static constexpr std::string_view type_name = "索引类";

    int 行 = 0;
    int 列 = 0;

    索引类() = default;
    索引类(int 行, int 列) : 行(行), 列(列) {}

    // "(行, 列)"
    std::string 文本() const;
    friend bool operator==(const 索引类& a, const 索引类& b) { return a.行 == b.行 && a.列 == b.列; }
    // (1, 2) and (2, 1) both hash to 3; equality tells them apart. Equal pairs always hash alike.
    std::size_t 哈希() const { return static_cast<std::size_t>(static_cast<unsigned>(行 ^ 列)); }

    static constexpr auto fields = std::tuple{
        engine::field("行", &索引类::行),
        engine::field("列", &索引类::列),
    };
};

template <>
struct std::hash<索引类> {
    std::size_t operator()(const 索引类& 索引) const { return 索引.哈希(); }
};
