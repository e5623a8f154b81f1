// Walking on anchored positions.
#include "simulation/走路.h"

#include <cmath>

#include "platform/scene_object.h"

// Steps and turns a character on anchored positions: 移向 returns the target itself once one step
// reaches it, so a walking loop that tests 已到达 ends there.
bool 已到达(engine::vec2 位置, engine::vec2 目标) {
    const engine::vec2 差 = 目标 - 位置;
    return 差.x * 差.x + 差.y * 差.y < 1e-10f;
}

engine::vec2 移向(engine::vec2 位置, engine::vec2 目标, float 最大距离) {
    const engine::vec2 差 = 目标 - 位置;
    const float 平方距离 = 差.x * 差.x + 差.y * 差.y;
    // Equal positions return here, before the division by a zero distance.
    if (平方距离 == 0 || (最大距离 >= 0 && 平方距离 <= 最大距离 * 最大距离)) return 目标;
    const float 距离 = std::sqrt(平方距离);
    return {位置.x + 差.x / 距离 * 最大距离, 位置.y + 差.y / 距离 * 最大距离};
}

void 转向(engine::scene_object& 角色, float 当前x, float 目标x) {
    if (当前x > 目标x)
        角色.get_transform().set_local_euler_angles({0, 0, 0});
    else if (当前x < 目标x)
        角色.get_transform().set_local_euler_angles({0, 180, 0});
}
