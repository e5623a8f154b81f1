// UI组件: a component for a UI element that wants raw pointer input. Each kind of notification has
// a switch (all off at creation); the ones let through keep per-button press state and become
// gestures — single and double clicks per button, long presses, hover with its duration, drags and
// swipes with a direction — reported through hooks that are empty here.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "framework/基础组件.h"
#include "platform/ordered_map.h"
#include "platform/routine.h"
#include "platform/widgets.h"

// Takes pointer events from the router under the engine's names and hands them to notifications
// that check 接口开关, update the press, click, hover and swipe state below and end in virtual hooks.
// A subclass overrides the hooks it wants and turns on the matching switches. Gestures draw on
// several notifications: hover needs both entry and leave, long press needs press and release, and
// a swipe may begin at press or drag and end at release or drag end.
class UI组件 : public 基础组件, public engine::pointer_handler {
public:
    static constexpr std::string_view type_name = "UI组件";

    // The array 所有接口 in UI组件.cpp lists the same 17 values; a new one goes there too, or creation
    // and the all-on and all-off calls pass it by.
    enum class UI接口类型 : std::int32_t {
        鼠标进入 = 0,
        鼠标离开 = 1,
        鼠标按下 = 2,
        鼠标抬起 = 3,
        鼠标点击 = 4,
        开始拖拽 = 5,
        拖拽中 = 6,
        结束拖拽 = 7,
        拖拽释放 = 8,
        滚轮滚动 = 9,
        初始化潜在拖拽 = 10,
        移动输入 = 11,
        提交 = 12,
        取消 = 13,
        选中 = 14,
        取消选中 = 15,
        更新选中状态 = 16,
    };
    enum class 滑动方向 : std::int32_t { 向上 = 0, 向下 = 1, 向左 = 2, 向右 = 3 };
    using 事件数据 = engine::pointer_event_data;
    using 鼠标按键 = engine::pointer_button;

    // Sets every listed switch to off, so an override calls this first and opens its own switches
    // afterwards.
    void onCreated() override;

    // The engine's notifications; each does nothing while its switch is off.
    void 鼠标进入(const 事件数据& e);
    void 鼠标离开(const 事件数据& e);
    void 鼠标按下(const 事件数据& e);
    void 鼠标抬起(const 事件数据& e);
    void 鼠标点击(const 事件数据& e);
    void 开始拖拽(const 事件数据& e);
    void 拖拽中(const 事件数据& e);
    void 结束拖拽(const 事件数据& e);
    void 拖拽释放(const 事件数据& e);
    void 滚轮滚动(const 事件数据& e);
    void 初始化潜在拖拽(const 事件数据& e);
    // The router overrides below stop at the wheel; this notification and the five after it have
    // none in this class and run when called by name.
    void 移动输入(const 事件数据& e);
    void 提交(const 事件数据& e);
    void 取消(const 事件数据& e);
    void 选中(const 事件数据& e);
    void 取消选中(const 事件数据& e);
    void 更新选中状态(const 事件数据& e);

    // The batch and all-on calls go through this one, so an override of it sees them as well.
    virtual void 开启接口(UI接口类型 接口);
    virtual void 关闭接口(UI接口类型 接口);
    virtual void 批量开启接口(const std::vector<UI接口类型>& 接口列表);
    virtual void 批量关闭接口(const std::vector<UI接口类型>& 接口列表);
    virtual void 开启所有接口();
    virtual void 关闭所有接口();

    // What the pointer router delivers, under the notifications' own names.
    void pointer_entered(const 事件数据& e) final { 鼠标进入(e); }
    void pointer_left(const 事件数据& e) final { 鼠标离开(e); }
    void pointer_pressed(const 事件数据& e) final { 鼠标按下(e); }
    void pointer_released(const 事件数据& e) final { 鼠标抬起(e); }
    void pointer_clicked(const 事件数据& e) final { 鼠标点击(e); }
    void drag_may_start(const 事件数据& e) final { 初始化潜在拖拽(e); }
    void drag_began(const 事件数据& e) final { 开始拖拽(e); }
    void dragged(const 事件数据& e) final { 拖拽中(e); }
    void drag_ended(const 事件数据& e) final { 结束拖拽(e); }
    void dropped(const 事件数据& e) final { 拖拽释放(e); }
    void wheel_scrolled(const 事件数据& e) final { 滚轮滚动(e); }

protected:
    static constexpr std::array<鼠标按键, 3> 按键顺序 = {鼠标按键::left, 鼠标按键::middle, 鼠标按键::right};

    engine::ordered_map<UI接口类型, bool> 接口开关;
    float 双击时间窗口 = 0.3f;
    float 长按触发时间 = 0.8f;
    float 悬停触发时间 = 0.5f;
    // Zero stands for no earlier click to pair with, both at the start and after a double click.
    engine::ordered_map<鼠标按键, float> 上次点击时间字典 = 按键字典(0.0f);
    engine::ordered_map<鼠标按键, int> 点击计数字典 = 按键字典(0);
    engine::ordered_map<鼠标按键, bool> 正在按下字典 = 按键字典(false);
    engine::ordered_map<鼠标按键, float> 按下开始时间字典 = 按键字典(0.0f);
    engine::ordered_map<鼠标按键, bool> 已触发长按字典 = 按键字典(false);
    engine::ordered_map<鼠标按键, engine::vec2> 鼠标按下位置字典 = 按键字典(engine::vec2{});
    engine::ordered_map<鼠标按键, engine::routine_handle> 长按检测协程字典 = 按键字典(engine::routine_handle{});
    bool 鼠标悬停中 = false;
    float 悬停开始时间 = 0;
    bool 已触发悬停 = false;
    engine::routine_handle 悬停检测协程;
    // Written on entry only, so it does not follow the pointer while it moves inside the element.
    engine::vec2 最后鼠标位置;
    bool 正在拖拽 = false;
    float 最小滑动距离 = 50;
    // Has meaning only while 正在滑动 is true.
    engine::vec2 滑动起始位置;
    bool 正在滑动 = false;

    // Called from onCreated, not from a constructor, so a subclass's version is the one that runs.
    virtual void 初始化接口开关();
    virtual bool 接口是否开启(UI接口类型 接口) const;

    // Hooks; long-press hooks get no event data.
    virtual void 当鼠标进入(const 事件数据*) {}
    virtual void 当鼠标离开(const 事件数据*) {}
    virtual void 当鼠标按下(const 事件数据*) {}
    virtual void 当鼠标抬起(const 事件数据*) {}
    // Runs after 当鼠标单击 for a single click; a click that completes a double reaches only the 双击
    // hooks.
    virtual void 当鼠标点击(const 事件数据*) {}
    virtual void 当鼠标单击(const 事件数据*) {}
    virtual void 当鼠标双击(const 事件数据*) {}
    virtual void 当鼠标长按(const 事件数据*) {}
    // This hook and 当鼠标悬停中 see a copy of the entry event, so its position is the one at entry.
    virtual void 当鼠标悬停开始(const 事件数据*) {}
    virtual void 当鼠标悬停中(const 事件数据*, float 持续时间) { (void)持续时间; }
    virtual void 当鼠标悬停结束(const 事件数据*) {}
    virtual void 当鼠标左键按下(const 事件数据*) {}
    virtual void 当鼠标左键抬起(const 事件数据*) {}
    virtual void 当鼠标左键单击(const 事件数据*) {}
    virtual void 当鼠标左键双击(const 事件数据*) {}
    virtual void 当鼠标左键长按(const 事件数据*) {}
    virtual void 当鼠标中键按下(const 事件数据*) {}
    virtual void 当鼠标中键抬起(const 事件数据*) {}
    virtual void 当鼠标中键单击(const 事件数据*) {}
    virtual void 当鼠标中键双击(const 事件数据*) {}
    virtual void 当鼠标中键长按(const 事件数据*) {}
    virtual void 当鼠标右键按下(const 事件数据*) {}
    virtual void 当鼠标右键抬起(const 事件数据*) {}
    virtual void 当鼠标右键单击(const 事件数据*) {}
    virtual void 当鼠标右键双击(const 事件数据*) {}
    virtual void 当鼠标右键长按(const 事件数据*) {}
    virtual void 当开始拖拽(const 事件数据*) {}
    virtual void 当拖拽中(const 事件数据*) {}
    virtual void 当结束拖拽(const 事件数据*) {}
    virtual void 当拖拽释放(const 事件数据*) {}
    virtual void 当初始化潜在拖拽(const 事件数据*) {}
    virtual void 当移动输入(const 事件数据*) {}
    virtual void 当提交(const 事件数据*) {}
    virtual void 当取消(const 事件数据*) {}
    virtual void 当选中(const 事件数据*) {}
    virtual void 当取消选中(const 事件数据*) {}
    virtual void 当更新选中状态(const 事件数据*) {}
    virtual void 当滚轮滚动(const 事件数据*) {}
    // Runs as soon as the start point is recorded, before any distance has been covered; the two
    // hooks below wait for 最小滑动距离.
    virtual void 当滑动开始(const 事件数据*) {}
    virtual void 当滑动中(const 事件数据*, 滑动方向 方向, engine::vec2 位移) { (void)方向, (void)位移; }
    virtual void 当滑动结束(const 事件数据*, 滑动方向 方向) { (void)方向; }

    virtual void 设置UI位置(engine::rect_transform& 矩形, engine::vec2 位置);

    滑动方向 获取滑动方向(engine::vec2 起始位置, engine::vec2 当前位置) const;
    bool 是否有效滑动(engine::vec2 起始位置, engine::vec2 当前位置) const;
    void 处理滑动手势(const 事件数据& e);
    void 结束滑动手势(const 事件数据& e);
    // Takes the event by value because the routine lives on past the notification that started it;
    // a reference could dangle.
    engine::routine 悬停检测(事件数据 e);
    engine::routine 长按检测(鼠标按键 按键);

private:
    // Gives each of the three buttons an entry from the start, so the maps hold a defined value
    // before the first press.
    template <class V>
    static engine::ordered_map<鼠标按键, V> 按键字典(V 初值) {
        return {{鼠标按键::left, 初值}, {鼠标按键::middle, 初值}, {鼠标按键::right, 初值}};
    }
    static float 现在();
    void 按键按下(鼠标按键 b, const 事件数据* e);
    void 按键抬起(鼠标按键 b, const 事件数据* e);
    void 按键单击(鼠标按键 b, const 事件数据* e);
    void 按键双击(鼠标按键 b, const 事件数据* e);
    void 按键长按(鼠标按键 b);
    void 点击与双击(const 事件数据& e);
};
