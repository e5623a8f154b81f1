// Setting a record's field by its exact name from text, driven by the record's field table: the
// way a workbook cell reaches a record. Integer, float, double, boolean and text fields convert;
// a field of any other type refuses the text.
#pragma once
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/reflection.h"

// Each gives true and the value, or false and why (the value untouched).
bool 文本转换(std::string_view 文本, std::int32_t& 值, std::string& 原因);
bool 文本转换(std::string_view 文本, float& 值, std::string& 原因);
bool 文本转换(std::string_view 文本, double& 值, std::string& 原因);
bool 文本转换(std::string_view 文本, bool& 值, std::string& 原因);

// The outcome of one assignment, for callers that report problems their own way.
struct 赋值结果 {
    enum class 种类 { 成功, 无此字段, 转换失败 };
    种类 结果 = 种类::成功;
    std::string 描述;  // for 转换失败: what did not convert, and why
    explicit operator bool() const { return 结果 == 种类::成功; }
};

template <class M>
inline constexpr bool 可从文本赋值 = std::is_same_v<M, std::int32_t> || std::is_same_v<M, float> ||
                                   std::is_same_v<M, double> || std::is_same_v<M, bool> ||
                                   std::is_same_v<M, std::string>;

// The type of a convertible field, as the descriptions name it.
template <class M>
constexpr std::string_view 字段类型名() {
    if constexpr (std::is_same_v<M, std::int32_t>) return "整数";
    else if constexpr (std::is_same_v<M, float>) return "单精度小数";
    else if constexpr (std::is_same_v<M, double>) return "双精度小数";
    else if constexpr (std::is_same_v<M, bool>) return "布尔值";
    else return "文本";
}

namespace 反射赋值细节 {

template <class M>
赋值结果 赋值到(M& 成员, std::string_view 属性名, std::string_view 值) {
    const auto 失败 = [&](const std::string& 原因) {
        return 赋值结果{赋值结果::种类::转换失败,
                        "字段 " + std::string(属性名) + " 不能取值 \"" + std::string(值) + "\": " + 原因};
    };
    if constexpr (!可从文本赋值<M>) {
        return 失败("该字段的类型不能从文本赋值");
    } else {
        try {
            if constexpr (std::is_same_v<M, std::string>) {
                成员.assign(值);
            } else {
                M 新值{};
                std::string 原因;
                if (!文本转换(值, 新值, 原因)) return 失败(原因);
                成员 = 新值;
            }
        } catch (const std::exception& 异常) {
            return 失败(异常.what());
        }
        return {};
    }
}

}  // namespace 反射赋值细节

// Finds the field named exactly 属性名 and stores 值 converted to its type; the record is left as
// it was when the name is unknown or the text does not convert.
template <engine::reflected T>
赋值结果 尝试反射赋值(T& 自定义类, std::string_view 属性名, std::string_view 值) {
    赋值结果 结果{赋值结果::种类::无此字段, {}};
    bool 找到 = false;
    engine::for_each_field<T>([&](const auto& 字段) {
        if (找到 || 字段.name != 属性名) return;
        找到 = true;
        结果 = 反射赋值细节::赋值到(自定义类.*(字段.pointer), 属性名, 值);
    });
    return 结果;
}

// Logs a failed assignment the way the game does: a warning for an unknown name, an error for a
// text that does not convert.
void 记录赋值问题(const 赋值结果& 结果, std::string_view 属性名);

// 尝试反射赋值 with its problem logged; true on success.
template <engine::reflected T>
bool 反射赋值(T& 自定义类, std::string_view 属性名, std::string_view 值) {
    const 赋值结果 结果 = 尝试反射赋值(自定义类, 属性名, 值);
    if (!结果) 记录赋值问题(结果, 属性名);
    return static_cast<bool>(结果);
}
