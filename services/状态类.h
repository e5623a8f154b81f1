// 状态类: a named on/off state with its timer.
#pragma once
#include <string>
#include <tuple>

#include "platform/reflection.h"

// Holds its state as plain public data that callers change directly, with a fields table pairing
// each member with its text name for reflection; no code in the class advances the timer.
class 状态类 {
public:
    static constexpr std::string_view type_name = "状态类";

    std::string 状态名;
    bool 开启中 = false;
    float 状态计时 = 0;

    状态类() = default;
    状态类(std::string 状态名, bool 开启中, float 状态计时)
        : 状态名(std::move(状态名)), 开启中(开启中), 状态计时(状态计时) {}

    // "名：开启，计时：1.50秒"
    std::string 文本() const;
    状态类 创建副本() const { return *this; }

    static constexpr auto fields = std::tuple{
        engine::field("状态名", &状态类::状态名),
        engine::field("开启中", &状态类::开启中),
        engine::field("状态计时", &状态类::状态计时),
    };
};
