// Where a queued customer is drawn: everyone in the entrance queue stands on the entrance waypoint,
// so each one's picture (character, bubbles, tap area) steps aside along the front wall by its place
// in the queue, and glides back as the queue moves up. The customer object itself never moves.
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

class 游戏场景;
class 顾客;

class 排队站位 : public engine::component {
public:
    static constexpr std::string_view type_name = "排队站位";
    // Between two customers of the queue, towards the front desk.
    static constexpr engine::vec2 间距{-118, 0};
    // Beyond this many the queue closes up instead of running into the wall.
    static constexpr int 一排人数 = 5;
    // How fast the picture glides to its place, in units per second.
    static constexpr float 移动速度 = 400;

    // The offset of the customer with that place in a queue of that length (the first is 0).
    static engine::vec2 站位(int 位置, int 排队人数);

    void onCreated() override;
    void onFrame() override;
    engine::vec2 当前偏移() const { return 偏移; }

private:
    int 排队位置(const 游戏场景* 场景);
    void 摆放();

    std::map<std::string, engine::vec2> 原位;  // each child's authored place, by its name
    engine::vec2 偏移;
    engine::ref<顾客> 自己;  // the customer this picture belongs to, found once
};
