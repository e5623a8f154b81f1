// A game title: which kind of machine runs it, its price and the popularity it brings (also the
// demand level customers compare it with).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/reflection.h"

class 游戏类 {
public:
    static constexpr std::string_view type_name = "游戏类";

    std::int32_t 游戏ID = 0;
    std::string 游戏名称;
    std::int32_t 游戏类型 = 0;  // 1 arcade cabinet, 2 console, 3 VR rig
    std::int32_t 游戏价格 = 0;  // 0: owned from the start of a new save
    std::int32_t 人气值 = 0;
    bool 已解锁 = false;       // owned

    static constexpr auto fields = std::tuple{
        engine::field("游戏ID", &游戏类::游戏ID),
        engine::field("游戏名称", &游戏类::游戏名称),
        engine::field("游戏类型", &游戏类::游戏类型),
        engine::field("游戏价格", &游戏类::游戏价格),
        engine::field("人气值", &游戏类::人气值),
        engine::field("已解锁", &游戏类::已解锁),
    };
};
