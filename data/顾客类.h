// A kind of customer: from which popularity it comes, what it pays for one play and how popular a
// game it may want.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/reflection.h"

class 顾客类 {
public:
    static constexpr std::string_view type_name = "顾客类";

    std::int32_t 顾客id = 0;
    std::string 顾客名称;
    std::int32_t 解锁人气 = 0;
    std::string 顾客介绍;
    std::int32_t 单次收益 = 0;
    std::int32_t 游戏需求值 = 0;  // the highest game 人气值 it may want to play

    // The current save's popularity has reached 解锁人气; computed on every read, never stored.
    bool 已解锁() const;

    static constexpr auto fields = std::tuple{
        engine::field("顾客id", &顾客类::顾客id),
        engine::field("顾客名称", &顾客类::顾客名称),
        engine::field("解锁人气", &顾客类::解锁人气),
        engine::field("顾客介绍", &顾客类::顾客介绍),
        engine::field("单次收益", &顾客类::单次收益),
        engine::field("游戏需求值", &顾客类::游戏需求值),
    };
};
