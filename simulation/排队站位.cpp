/*
 * Each frame finds the customer's index in the scene's waiting list, turns it into a target offset
 * and moves the stored offset towards it by a limited step. Children are then placed at the
 * position recorded on creation plus that offset. A customer not in the list glides back to offset
 * zero.
 */
#include "simulation/排队站位.h"

#include <algorithm>

#include "platform/scene_object.h"
#include "platform/transform.h"
#include "platform/world.h"
#include "simulation/当前场景.h"
#include "simulation/游戏场景.h"
#include "simulation/顾客.h"

engine::vec2 排队站位::站位(int 位置, int 排队人数) {
    if (位置 <= 0) return {};
    if (排队人数 <= 一排人数) return 间距 * float(位置);
    // With 7 waiting, the last (index 6) gets 6 * 4 / 6 = 4 gaps, x = -472, the end of a full row
    // of 5.
    return 间距 * (float(位置) * float(一排人数 - 1) / float(排队人数 - 1));
}

void 排队站位::onCreated() {
    for (engine::scene_object* 子 : object().children())
        if (const engine::rect_transform* 框 = 子->rect()) 原位[子->name()] = 框->anchored_position;
}

int 排队站位::排队位置(const 游戏场景* 场景) {
    if (!自己) 自己 = object().get_component<顾客>();
    if (!场景 || !自己) return -1;
    // A reference reaches this customer exactly when it holds its live handle, so none needs resolving.
    const engine::handle 我 = 自己.raw_handle();
    const auto& 队列 = 场景->待上机顾客列表;
    const auto 找到 = std::find_if(队列.begin(), 队列.end(), [我](const engine::ref<顾客>& c) { return c.raw_handle() == 我; });
    return 找到 == 队列.end() ? -1 : int(找到 - 队列.begin());
}

void 排队站位::onFrame() {
    const 游戏场景* 场景 = 当前场景();
    const int 位置 = 排队位置(场景);
    const engine::vec2 目标 = 位置 < 0 ? engine::vec2{} : 站位(位置, int(场景->待上机顾客列表.size()));
    const engine::vec2 差 = 目标 - 偏移;
    const float 距离 = engine::distance(目标, 偏移), 一步 = 移动速度 * engine::world::current().delta_time();
    if (距离 <= 0) return;
    // A step that covers the remaining distance lands exactly on the target, so the picture never
    // overshoots.
    偏移 = 距离 <= 一步 ? 目标 : 偏移 + 差 * (一步 / 距离);
    摆放();
}

void 排队站位::摆放() {
    for (engine::scene_object* 子 : object().children()) {
        engine::rect_transform* 框 = 子->rect();
        const auto 原 = 原位.find(子->name());
        if (框 && 原 != 原位.end()) 框->anchored_position = 原->second + 偏移;
    }
}
