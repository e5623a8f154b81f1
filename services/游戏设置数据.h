// 游戏设置数据: a save record of named settings, one dictionary per value kind (float, bool, text,
// date-time, int), made with the game's default settings. Saved by 存档管理 under the ID "游戏设置".
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "platform/date_time.h"
#include "platform/log.h"
#include "platform/ordered_map.h"
#include "platform/reflection.h"
#include "services/基础存档数据.h"
#include "services/存档格式.h"

class 游戏设置数据 : public 基础存档数据 {
public:
    static constexpr std::string_view type_name = "游戏设置数据";
    static constexpr std::string_view 游戏设置ID = "游戏设置";
    // The window's size in pixels when nothing else tells it (the game opens at this size).
    static constexpr std::int32_t 默认屏幕宽度 = 540;
    static constexpr std::int32_t 默认屏幕高度 = 960;

    engine::ordered_map<std::string, float> 设置字典_float;
    engine::ordered_map<std::string, bool> 设置字典_bool;
    engine::ordered_map<std::string, std::string> 设置字典_string;
    engine::ordered_map<std::string, engine::date_time> 设置字典_DateTime;
    engine::ordered_map<std::string, std::int32_t> 设置字典_int;

    // Empty dictionaries, for a record about to be read from a file.
    游戏设置数据() = default;
    // ID "游戏设置" and the default settings; the resolution defaults are the screen size given.
    游戏设置数据(std::int32_t 存档类型, std::string_view 存档名称, std::int32_t 屏幕宽度 = 默认屏幕宽度,
                 std::int32_t 屏幕高度 = 默认屏幕高度);

    // Files the value under its kind: int, float, bool, text (also a C string) or date-time.
    // Any other kind is refused with an error naming its type.
    template <class V>
    void 修改设置(std::string_view 设置名字, const V& 设置值);
    // No value at all is refused.
    void 修改设置(std::string_view 设置名字, std::nullptr_t);

    // The value of kind T under that name, else 默认值 with a warning.
    template <class T>
    T 获取设置(std::string_view 设置名字, T 默认值) const;

    static constexpr auto fields = std::tuple_cat(
        基础存档数据::fields,
        std::tuple{
            engine::field("设置字典_float", &游戏设置数据::设置字典_float),
            engine::field("设置字典_bool", &游戏设置数据::设置字典_bool),
            engine::field("设置字典_string", &游戏设置数据::设置字典_string),
            engine::field("设置字典_DateTime", &游戏设置数据::设置字典_DateTime),
            engine::field("设置字典_int", &游戏设置数据::设置字典_int),
        });

private:
    // The dictionary of kind T, or nullptr when T is none of the five.
    template <class T>
    auto* 字典() {
        if constexpr (std::is_same_v<T, std::int32_t>) return &设置字典_int;
        else if constexpr (std::is_same_v<T, float>) return &设置字典_float;
        else if constexpr (std::is_same_v<T, bool>) return &设置字典_bool;
        else if constexpr (std::is_same_v<T, std::string>) return &设置字典_string;
        else if constexpr (std::is_same_v<T, engine::date_time>) return &设置字典_DateTime;
        else return static_cast<void*>(nullptr);
    }
    template <class T>
    const auto* 字典() const {
        return const_cast<游戏设置数据*>(this)->字典<T>();
    }

    static bool 名字可用(std::string_view 设置名字);
    static void 拒绝(std::string_view 设置名字, std::string_view 类型名);
    static void 未找到(std::string_view 设置名字);
    // The .NET name of a C++ value type that has no dictionary ("System.Int64").
    template <class V>
    static std::string_view 类型名();
};

template <class V>
void 游戏设置数据::修改设置(std::string_view 设置名字, const V& 设置值) {
    if (!名字可用(设置名字)) return;
    using 值类型 = std::decay_t<V>;
    if constexpr (std::is_same_v<值类型, const char*> || std::is_same_v<值类型, char*> ||
                  std::is_same_v<值类型, std::string_view>) {
        设置字典_string.insert_or_assign(std::string(设置名字), std::string(设置值));
    } else if constexpr (!std::is_same_v<decltype(字典<值类型>()), void*>) {
        字典<值类型>()->insert_or_assign(std::string(设置名字), 设置值);
    } else {
        拒绝(设置名字, 类型名<值类型>());
    }
}

template <class T>
T 游戏设置数据::获取设置(std::string_view 设置名字, T 默认值) const {
    if (设置名字.empty()) {
        engine::log_warning("获取设置时键名为空");
        return 默认值;
    }
    if constexpr (!std::is_same_v<decltype(字典<T>()), const void*>) {
        const auto* 表 = 字典<T>();
        if (const auto 项 = 表->find(std::string(设置名字)); 项 != 表->end()) return 项->second;
    }
    未找到(设置名字);
    return 默认值;
}

template <class V>
std::string_view 游戏设置数据::类型名() {
    if constexpr (std::is_same_v<V, std::int8_t>) return "System.SByte";
    else if constexpr (std::is_same_v<V, std::uint8_t>) return "System.Byte";
    else if constexpr (std::is_same_v<V, std::int16_t>) return "System.Int16";
    else if constexpr (std::is_same_v<V, std::uint16_t>) return "System.UInt16";
    else if constexpr (std::is_same_v<V, std::uint32_t>) return "System.UInt32";
    else if constexpr (std::is_same_v<V, std::int64_t> || std::is_same_v<V, long long>) return "System.Int64";
    else if constexpr (std::is_same_v<V, std::uint64_t> || std::is_same_v<V, unsigned long long>) return "System.UInt64";
    else if constexpr (std::is_same_v<V, double>) return "System.Double";
    else if constexpr (std::is_same_v<V, char>) return "System.Char";
    else return 存档格式::编译器类型名<V>();
}
