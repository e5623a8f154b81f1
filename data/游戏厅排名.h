// One row of the national arcade ranking: the popularity needed to hold the rank and the bonus on
// every customer payment while the arcade holds it.
#pragma once
#include <cstdint>
#include <string_view>
#include <tuple>

#include "platform/reflection.h"

class 游戏厅排名 {
public:
    static constexpr std::string_view type_name = "游戏厅排名";

    std::int32_t 排名ID = 0;  // 1 is the best
    std::int32_t 排名人气值 = 0;
    float 顾客收益加成 = 0;  // 0.1 means +10% on every payment

    static constexpr auto fields = std::tuple{
        engine::field("排名ID", &游戏厅排名::排名ID),
        engine::field("排名人气值", &游戏厅排名::排名人气值),
        engine::field("顾客收益加成", &游戏厅排名::顾客收益加成),
    };
};
