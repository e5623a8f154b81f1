// Walking on anchored positions, shared by customers and staff: straight steps at a speed, the exact
// arrival test, and turning the character towards where it goes.
#pragma once
#include "platform/math.h"

namespace engine {
class scene_object;
}

// Standing on the target: the squared distance is below 1e-10.
bool 已到达(engine::vec2 位置, engine::vec2 目标);
// The position after moving straight towards the target by at most 最大距离, never past it.
engine::vec2 移向(engine::vec2 位置, engine::vec2 目标, float 最大距离);
// The character's sprites face left: no turn when it walks left, 180° about the vertical axis when it
// walks right, unchanged when it walks straight up or down.
void 转向(engine::scene_object& 角色, float 当前x, float 目标x);
