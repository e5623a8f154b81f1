// A member of staff the player can hire: front desk, cleaner, network admin or security guard.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/reflection.h"

class 员工类 {
public:
    static constexpr std::string_view type_name = "员工类";

    std::int32_t 员工ID = 0;
    std::string 员工名称;  // also the hiring card's object name and the dispatch key after hiring
    std::int32_t 员工类型 = 0;
    std::int32_t 员工人气 = 0;
    std::int32_t 雇佣价格 = 0;
    bool 已解锁 = false;  // hired

    static constexpr auto fields = std::tuple{
        engine::field("员工ID", &员工类::员工ID),
        engine::field("员工名称", &员工类::员工名称),
        engine::field("员工类型", &员工类::员工类型),
        engine::field("员工人气", &员工类::员工人气),
        engine::field("雇佣价格", &员工类::雇佣价格),
        engine::field("已解锁", &员工类::已解锁),
    };
};
