// What the scene controller knows of its pop-up panels: how to open each kind, how to close one as its
// close button would, and whether it is showing. The panels themselves live in a layer above.
#pragma once
#include <functional>
#include <string>

#include "framework/基础组件.h"

class 场景设备;

class 面板 : public 基础组件 {
public:
    static constexpr std::string_view type_name = "面板";

    // As the panel's own close button does.
    virtual void 关闭面板() = 0;
    // Showing: active and not parked outside the canvas (some panels hide by moving away).
    virtual bool 已打开() const;
};

// Opened by a menu button, the month change or the entry into the arcade.
class 菜单面板 : public 面板 {
public:
    static constexpr std::string_view type_name = "菜单面板";
    virtual void 打开面板() = 0;
};

// Opened for one tapped machine.
class 设备面板 : public 面板 {
public:
    static constexpr std::string_view type_name = "设备面板";
    virtual void 打开面板(场景设备* 设备) = 0;
};

// The dialog every purchase passes through; either action may be none.
class 确认面板 : public 面板 {
public:
    static constexpr std::string_view type_name = "确认面板";
    virtual void 显示(std::function<void()> 确定, std::function<void()> 取消, const std::string& 标题,
                      const std::string& 内容) = 0;
};
