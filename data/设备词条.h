// A machine affix: its type, level, value and the quality grade of a rolled offer, with the per-type
// roll ranges, fixed level-up steps and display texts.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/reflection.h"

enum class 词条类型 : std::int32_t {
    外设 = 0,
    配置 = 1,
    服务 = 2,
    会员 = 3,
    上头率 = 4,
    沉浸感 = 5,
    装饰 = 6,
    灯光 = 7,
};

inline constexpr int 词条类型数量 = 8;

// The member name ("外设"); a value outside the enumeration is written as its number.
std::string 词条类型名称(词条类型 类型);

class 设备词条 {
public:
    static constexpr std::string_view type_name = "设备词条";

    词条类型 类型 = 词条类型::外设;
    std::int32_t 等级 = 0;
    float 数值 = 0;
    std::int32_t 品质等级 = 0;
    std::string 词条颜色;  // RRGGBB; empty when never graded

    设备词条() = default;
    设备词条(词条类型 类型, float 数值);

    // Rolls type and value, grades the roll and logs its level and colour.
    void 随机词条();
    // Grade 1 to 6 and its colour from the value's position in the roll range.
    void 计算词条等级();
    // (数值 − min) / (max − min) of the type, in single precision; 0 for an unknown type.
    float 获取数值百分比() const;
    std::string 可选展示文本() const;
    std::string 词条展示文本() const;
    // 等级 + 1 and the type's step added to 数值; grade and colour stay.
    void 固定等级加一();
    // "外设3级".
    std::string 词条等级文本() const;

    friend bool operator==(const 设备词条&, const 设备词条&) = default;

    static constexpr auto fields = std::tuple{
        engine::field("类型", &设备词条::类型),
        engine::field("等级", &设备词条::等级),
        engine::field("数值", &设备词条::数值),
        engine::field("品质等级", &设备词条::品质等级),
        engine::field("词条颜色", &设备词条::词条颜色),
    };
};
