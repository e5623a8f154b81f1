// Where the panels that hide by moving go: well outside the canvas when closed, centred when open.
#pragma once
#include "platform/math.h"
#include "platform/scene_object.h"
#include "platform/transform.h"

inline constexpr engine::vec2 面板收起位置{3000, 3000};
inline constexpr engine::vec2 面板展开位置{0, 0};

inline void 移动面板(engine::scene_object& 面板, engine::vec2 位置) {
    if (engine::rect_transform* 矩形 = 面板.rect()) 矩形->anchored_position = 位置;
}
