// A facility of the arcade (the vending machine and the like): bought once, it adds a fixed
// earning speed.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/reflection.h"

class 设施类 {
public:
    static constexpr std::string_view type_name = "设施类";

    std::int32_t 设施ID = 0;
    std::string 名称;
    std::int32_t 设施价格 = 0;
    std::int32_t 设施赚速 = 0;  // coins per minute while owned
    bool 已解锁 = false;       // owned

    void 解锁设施() { 已解锁 = true; }
    // "赚速+{0}/分钟".
    std::string 增益文本() const;

    static constexpr auto fields = std::tuple{
        engine::field("设施ID", &设施类::设施ID),
        engine::field("名称", &设施类::名称),
        engine::field("设施价格", &设施类::设施价格),
        engine::field("设施赚速", &设施类::设施赚速),
        engine::field("已解锁", &设施类::已解锁),
    };
};
