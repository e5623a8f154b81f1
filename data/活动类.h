// A promotional activity: while it runs it multiplies the machines' earning speed and adds
// popularity; its countdown is advanced by the scene loop.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/reflection.h"

class 活动类 {
public:
    static constexpr std::string_view type_name = "活动类";

    std::int32_t 活动ID = 0;
    std::string 活动名称;
    float 活动赚速增益 = 0;  // 1.2 means +20%
    std::int32_t 活动临时人气 = 0;
    std::int32_t 举办价格 = 0;
    std::int32_t 持续时间 = 0;  // seconds of one run
    bool 已解锁 = false;       // running
    float 倒计时 = 0;          // seconds left of the current run

    void 开启活动();
    // The countdown as "mm:ss", or "hh:mm:ss" from one hour.
    std::string 倒计时文本() const;

    static constexpr auto fields = std::tuple{
        engine::field("活动ID", &活动类::活动ID),
        engine::field("活动名称", &活动类::活动名称),
        engine::field("活动赚速增益", &活动类::活动赚速增益),
        engine::field("活动临时人气", &活动类::活动临时人气),
        engine::field("举办价格", &活动类::举办价格),
        engine::field("持续时间", &活动类::持续时间),
        engine::field("已解锁", &活动类::已解锁),
        engine::field("倒计时", &活动类::倒计时),
    };
};
