// The pointer component's bookkeeping and gestures. Times are game time in seconds.
#include "framework/UI组件.h"

#include <cmath>

#include "platform/transform.h"
#include "platform/world.h"

namespace {

// Turns pointer notifications into click, long-press, hover, drag and swipe hooks. A notification
// first passes its switch, then updates state kept per button or for the whole component, then
// calls hooks. Hover and long press run as routines, started on entry and on press, stopped on
// leaving and on release, and reading the flags the notifications write. Swipes follow the left
// button only and share one start point between press, drag, release and drag end.
constexpr std::array<UI组件::UI接口类型, 17> 所有接口 = {
    UI组件::UI接口类型::鼠标进入,   UI组件::UI接口类型::鼠标离开,       UI组件::UI接口类型::鼠标按下,
    UI组件::UI接口类型::鼠标抬起,   UI组件::UI接口类型::鼠标点击,       UI组件::UI接口类型::开始拖拽,
    UI组件::UI接口类型::拖拽中,     UI组件::UI接口类型::结束拖拽,       UI组件::UI接口类型::拖拽释放,
    UI组件::UI接口类型::滚轮滚动,   UI组件::UI接口类型::初始化潜在拖拽, UI组件::UI接口类型::移动输入,
    UI组件::UI接口类型::提交,       UI组件::UI接口类型::取消,           UI组件::UI接口类型::选中,
    UI组件::UI接口类型::取消选中,   UI组件::UI接口类型::更新选中状态,
};

}  // namespace

void UI组件::onCreated() {
    基础组件::onCreated();
    初始化接口开关();
}

float UI组件::现在() { return static_cast<float>(engine::world::current().time()); }

// Switches.

void UI组件::初始化接口开关() {
    engine::ordered_map<UI接口类型, bool> 开关;
    for (UI接口类型 接口 : 所有接口) 开关.insert_or_assign(接口, false);
    接口开关 = std::move(开关);
}

void UI组件::开启接口(UI接口类型 接口) { 接口开关.insert_or_assign(接口, true); }

void UI组件::关闭接口(UI接口类型 接口) { 接口开关.insert_or_assign(接口, false); }

void UI组件::批量开启接口(const std::vector<UI接口类型>& 接口列表) {
    for (UI接口类型 接口 : 接口列表) 开启接口(接口);
}

void UI组件::批量关闭接口(const std::vector<UI接口类型>& 接口列表) {
    for (UI接口类型 接口 : 接口列表) 关闭接口(接口);
}

void UI组件::开启所有接口() {
    for (UI接口类型 接口 : 所有接口) 开启接口(接口);
}

void UI组件::关闭所有接口() {
    for (UI接口类型 接口 : 所有接口) 关闭接口(接口);
}

bool UI组件::接口是否开启(UI接口类型 接口) const {
    const auto 项 = 接口开关.find(接口);
    return 项 != 接口开关.end() && 项->second;
}

// Per-button hooks.

void UI组件::按键按下(鼠标按键 b, const 事件数据* e) {
    switch (b) {
        case 鼠标按键::left: 当鼠标左键按下(e); break;
        case 鼠标按键::middle: 当鼠标中键按下(e); break;
        case 鼠标按键::right: 当鼠标右键按下(e); break;
    }
}

void UI组件::按键抬起(鼠标按键 b, const 事件数据* e) {
    switch (b) {
        case 鼠标按键::left: 当鼠标左键抬起(e); break;
        case 鼠标按键::middle: 当鼠标中键抬起(e); break;
        case 鼠标按键::right: 当鼠标右键抬起(e); break;
    }
}

void UI组件::按键单击(鼠标按键 b, const 事件数据* e) {
    switch (b) {
        case 鼠标按键::left: 当鼠标左键单击(e); break;
        case 鼠标按键::middle: 当鼠标中键单击(e); break;
        case 鼠标按键::right: 当鼠标右键单击(e); break;
    }
}

void UI组件::按键双击(鼠标按键 b, const 事件数据* e) {
    switch (b) {
        case 鼠标按键::left: 当鼠标左键双击(e); break;
        case 鼠标按键::middle: 当鼠标中键双击(e); break;
        case 鼠标按键::right: 当鼠标右键双击(e); break;
    }
}

void UI组件::按键长按(鼠标按键 b) {
    switch (b) {
        case 鼠标按键::left: 当鼠标左键长按(nullptr); break;
        case 鼠标按键::middle: 当鼠标中键长按(nullptr); break;
        case 鼠标按键::right: 当鼠标右键长按(nullptr); break;
    }
}

// Notifications.

void UI组件::鼠标进入(const 事件数据& e) {
    if (!接口是否开启(UI接口类型::鼠标进入)) return;
    鼠标悬停中 = true;
    悬停开始时间 = 现在();
    已触发悬停 = false;
    最后鼠标位置 = e.position;
    // A second entry without a leave in between restarts the wait, so the old routine does not run
    // beside the new one.
    if (悬停检测协程) stop_routine(悬停检测协程);
    悬停检测协程 = start_routine(悬停检测(e));
    当鼠标进入(&e);
}

void UI组件::鼠标离开(const 事件数据& e) {
    if (!接口是否开启(UI接口类型::鼠标离开)) return;
    鼠标悬停中 = false;
    if (悬停检测协程) {
        stop_routine(悬停检测协程);
        悬停检测协程 = {};
    }
    // The end hook runs only if the start hook has run: with the default wait, leaving within 0.5
    // seconds reports no hover.
    if (已触发悬停) {
        已触发悬停 = false;
        当鼠标悬停结束(&e);
    }
    当鼠标离开(&e);
}

void UI组件::鼠标按下(const 事件数据& e) {
    if (!接口是否开启(UI接口类型::鼠标按下)) return;
    const 鼠标按键 b = e.button;
    正在按下字典[b] = true;
    按下开始时间字典[b] = 现在();
    // Cleared here and not on release, so that a click delivered after the release can still see
    // that the press was a long one.
    已触发长按字典[b] = false;
    鼠标按下位置字典[b] = e.position;
    if (长按检测协程字典[b]) stop_routine(长按检测协程字典[b]);
    长按检测协程字典[b] = start_routine(长按检测(b));
    当鼠标按下(&e);
    按键按下(b, &e);
    if (b == 鼠标按键::left) 处理滑动手势(e);
}

void UI组件::鼠标抬起(const 事件数据& e) {
    if (!接口是否开启(UI接口类型::鼠标抬起)) return;
    const 鼠标按键 b = e.button;
    正在按下字典[b] = false;
    if (长按检测协程字典[b]) {
        stop_routine(长按检测协程字典[b]);
        长按检测协程字典[b] = {};
    }
    当鼠标抬起(&e);
    按键抬起(b, &e);
    // Release and 结束拖拽 can both get here for one swipe; the first call clears 正在滑动 and the second
    // returns at once.
    if (b == 鼠标按键::left) 结束滑动手势(e);
}

void UI组件::鼠标点击(const 事件数据& e) {
    if (!接口是否开启(UI接口类型::鼠标点击)) return;
    // A long press swallows its click, and so does a drag.
    if (正在拖拽 || 已触发长按字典[e.button]) return;
    点击与双击(e);
}

void UI组件::开始拖拽(const 事件数据& e) {
    if (!接口是否开启(UI接口类型::开始拖拽)) return;
    正在拖拽 = true;
    当开始拖拽(&e);
}

void UI组件::拖拽中(const 事件数据& e) {
    if (!接口是否开启(UI接口类型::拖拽中)) return;
    当拖拽中(&e);
    if (e.button == 鼠标按键::left) 处理滑动手势(e);
}

void UI组件::结束拖拽(const 事件数据& e) {
    if (!接口是否开启(UI接口类型::结束拖拽)) return;
    正在拖拽 = false;
    当结束拖拽(&e);
    if (e.button == 鼠标按键::left) 结束滑动手势(e);
}

void UI组件::拖拽释放(const 事件数据& e) {
    if (接口是否开启(UI接口类型::拖拽释放)) 当拖拽释放(&e);
}

void UI组件::滚轮滚动(const 事件数据& e) {
    if (接口是否开启(UI接口类型::滚轮滚动)) 当滚轮滚动(&e);
}

void UI组件::初始化潜在拖拽(const 事件数据& e) {
    if (接口是否开启(UI接口类型::初始化潜在拖拽)) 当初始化潜在拖拽(&e);
}

void UI组件::移动输入(const 事件数据& e) {
    if (接口是否开启(UI接口类型::移动输入)) 当移动输入(&e);
}

void UI组件::提交(const 事件数据& e) {
    if (接口是否开启(UI接口类型::提交)) 当提交(&e);
}

void UI组件::取消(const 事件数据& e) {
    if (接口是否开启(UI接口类型::取消)) 当取消(&e);
}

void UI组件::选中(const 事件数据& e) {
    if (接口是否开启(UI接口类型::选中)) 当选中(&e);
}

void UI组件::取消选中(const 事件数据& e) {
    if (接口是否开启(UI接口类型::取消选中)) 当取消选中(&e);
}

void UI组件::更新选中状态(const 事件数据& e) {
    if (接口是否开启(UI接口类型::更新选中状态)) 当更新选中状态(&e);
}

// Gestures.

void UI组件::点击与双击(const 事件数据& e) {
    const 鼠标按键 b = e.button;
    const float t = 现在();
    // With the 0.3 second window, first clicks at 10.0 and 10.2 give a single click and then a
    // double: the first has d = 10.0 and sets the count to 1, the second has d = 0.2 and raises it
    // to 2. The single click is reported at once, not held back to see whether a second follows.
    const float d = t - 上次点击时间字典[b];
    if (d < 双击时间窗口) {
        点击计数字典[b] += 1;
        if (点击计数字典[b] >= 2) {
            按键双击(b, &e);
            当鼠标双击(&e);
            点击计数字典[b] = 0;
            // Zeroed so that a third quick click starts a new count: at 10.3, d is 10.3, outside
            // the window, and the click is a single one.
            上次点击时间字典[b] = 0;
            return;
        }
    } else {
        点击计数字典[b] = 1;
    }
    上次点击时间字典[b] = t;
    按键单击(b, &e);
    当鼠标单击(&e);
    当鼠标点击(&e);
}

// The longer axis wins and a tie goes to the vertical. A move of (30, -40) is 向下, since 40 exceeds
// 30 and y is negative; no movement at all also gives 向下.
UI组件::滑动方向 UI组件::获取滑动方向(engine::vec2 起始位置, engine::vec2 当前位置) const {
    const engine::vec2 d = 当前位置 - 起始位置;
    if (std::abs(d.x) > std::abs(d.y)) return d.x > 0 ? 滑动方向::向右 : 滑动方向::向左;
    return d.y > 0 ? 滑动方向::向上 : 滑动方向::向下;
}

// Compares squares, which avoids a root. With the minimum of 50, a move of (30, 40) gives 2500
// against 2500 and just counts.
bool UI组件::是否有效滑动(engine::vec2 起始位置, engine::vec2 当前位置) const {
    const engine::vec2 d = 当前位置 - 起始位置;
    return d.x * d.x + d.y * d.y >= 最小滑动距离 * 最小滑动距离;
}

// The first call of a swipe only records the start, whether it comes from the press or, with that
// switch off, from the first drag.
void UI组件::处理滑动手势(const 事件数据& e) {
    if (!正在滑动) {
        滑动起始位置 = e.position;
        正在滑动 = true;
        当滑动开始(&e);
        return;
    }
    if (是否有效滑动(滑动起始位置, e.position))
        当滑动中(&e, 获取滑动方向(滑动起始位置, e.position), e.position - 滑动起始位置);
}

// A movement that is too short ends without 当滑动结束 although 当滑动开始 has run, so a subclass cannot
// rely on the two coming in pairs.
void UI组件::结束滑动手势(const 事件数据& e) {
    if (!正在滑动) return;
    if (是否有效滑动(滑动起始位置, e.position)) 当滑动结束(&e, 获取滑动方向(滑动起始位置, e.position));
    正在滑动 = false;
}

engine::routine UI组件::悬停检测(事件数据 e) {
    co_await engine::wait_seconds{悬停触发时间};
    if (!鼠标悬停中 || 已触发悬停) co_return;
    已触发悬停 = true;
    当鼠标悬停开始(&e);
    while (鼠标悬停中) {
        // Time counts from the entry, so the first value is about 悬停触发时间, not zero.
        当鼠标悬停中(&e, 现在() - 悬停开始时间);
        co_await engine::wait_frame{};
    }
}

engine::routine UI组件::长按检测(鼠标按键 按键) {
    const float 等待时间 = 长按触发时间;
    const float 开始 = 现在();
    while (现在() - 开始 < 等待时间) {
        if (!正在按下字典[按键]) co_return;
        co_await engine::wait_frame{};
    }
    if (!正在按下字典[按键] || 已触发长按字典[按键]) co_return;
    已触发长按字典[按键] = true;
    按键长按(按键);
    当鼠标长按(nullptr);
}

void UI组件::设置UI位置(engine::rect_transform& 矩形, engine::vec2 位置) { 矩形.anchored_position = 位置; }
