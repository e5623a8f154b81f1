// 方法's pointer queries, answered from the platform's input of this frame and what the screen shows.
#include <optional>

#include "platform/input.h"
#include "services/方法.h"

namespace {

// A number outside 0 to 2 gives nullopt, so the queries below answer false for it. Note that 1 is
// right and 2 is middle.
std::optional<engine::pointer_button> 鼠标键(int 按钮) {
    switch (按钮) {
        case 0: return engine::pointer_button::left;
        case 1: return engine::pointer_button::right;
        case 2: return engine::pointer_button::middle;
        default: return std::nullopt;
    }
}

// Every object lies on layer 0.
bool 含默认图层(int 图层掩码) { return (图层掩码 & 1) != 0; }

// Only bit 0 of the mask matters: 1 or 3 looks up the object under the pointer, while 6 (binary
// 110) answers null without looking.
engine::scene_object* 指针下对象(int 图层掩码) {
    return 含默认图层(图层掩码) ? engine::object_at(engine::input().pointer_world()) : nullptr;
}

}  // namespace

engine::vec2 方法::获取鼠标位置() { return engine::input().pointer_screen(); }

// The view looks along +z from the plane the scene is drawn in.
engine::vec3 方法::获取鼠标世界位置(const engine::scene_object*, float 距离) {
    const engine::vec2 点 = engine::input().pointer_world();
    // The distance becomes z unchanged; it does not affect x and y.
    return {点.x, 点.y, 距离};
}

engine::vec2 方法::获取鼠标世界位置2D(const engine::scene_object*) { return engine::input().pointer_world(); }

engine::scene_object* 方法::获取鼠标点击对象(int, float, int, const engine::scene_object*) { return nullptr; }

// Gives an object only when the button's press is reported by this frame's input, while the hover
// query below needs no button.
engine::scene_object* 方法::获取鼠标点击对象2D(int 按钮, int 图层掩码, const engine::scene_object*) {
    return 检测点击输入(按钮) ? 指针下对象(图层掩码) : nullptr;
}

bool 方法::检测点击输入(int 按钮) {
    const auto 键 = 鼠标键(按钮);
    // The empty test must come first, since dereferencing an empty optional is undefined.
    return 键 && engine::input().went_down(*键);
}

bool 方法::点击在UI上() {
    const engine::input_state& 输入 = engine::input();
    // Only the first touch counts, and only in its began phase, so a finger that stays down
    // answers true at most at its start. The empty test guards front().
    if (输入.touches.empty() || 输入.touches.front().phase != engine::touch_phase::began) return false;
    return engine::object_at(输入.pointer_world()) != nullptr;
}

float 方法::鼠标滚轮() { return engine::input().wheel().y; }

// The callback runs inside this call. An empty one is skipped, because calling an empty
// std::function throws.
void 方法::鼠标滚轮向上滚动(const std::function<void()>& 方法) {
    if (鼠标滚轮() > 0 && 方法) 方法();
}

void 方法::鼠标滚轮向下滚动(const std::function<void()>& 方法) {
    if (鼠标滚轮() < 0 && 方法) 方法();
}

void 方法::鼠标滚轮滚动(const std::function<void()>& 方法) {
    if (鼠标滚轮() != 0 && 方法) 方法();
}

// Reports the held state, unlike 检测点击输入, which reports the press itself.
bool 方法::获取鼠标按下(int 按钮) {
    const auto 键 = 鼠标键(按钮);
    return 键 && engine::input().is_down(*键);
}

bool 方法::获取鼠标抬起(int 按钮) {
    const auto 键 = 鼠标键(按钮);
    return 键 && engine::input().went_up(*键);
}

// The movement is already a difference, so taking the direction from the zero vector to it gives
// the direction of the movement.
engine::vec2 方法::获取鼠标移动方向() { return 计算方向(engine::vec2{}, 获取鼠标移动距离()); }

engine::vec2 方法::获取鼠标移动距离() { return engine::input().pointer_movement(); }

engine::vec2 方法::获取鼠标拖拽方向(engine::vec2 起始位置) { return 计算方向(起始位置, 获取鼠标位置()); }

float 方法::获取鼠标拖拽距离(engine::vec2 起始位置) { return 向量距离(起始位置, 获取鼠标位置()); }

engine::scene_object* 方法::获取鼠标悬停对象(float, int, const engine::scene_object*) { return nullptr; }

engine::scene_object* 方法::获取鼠标悬停对象2D(int 图层掩码, const engine::scene_object*) { return 指针下对象(图层掩码); }
