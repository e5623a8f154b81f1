// A piece of garbage lying at a waypoint until the player taps it or the cleaner sweeps it up.
#pragma once
#include <string>

#include "framework/基础组件.h"

class 垃圾 : public 基础组件 {
public:
    static constexpr std::string_view type_name = "垃圾";

    // Fields, in this order.
    bool 不可点击 = false;
    std::string 所在位置;

    void 按钮点击事件(const std::string& 按钮名称) override;
    void 更新位置(const std::string& 垃圾存在点位);
    // The cleaner has started: taps no longer count.
    void 等待保洁清理();
    void 销毁();
};
