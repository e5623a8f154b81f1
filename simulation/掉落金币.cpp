// A dropped coin: the jump out beside the machine, the tap that sends it flying, and auto-collect.
#include "simulation/掉落金币.h"

#include <string>

#include "data/游戏存档数据.h"
#include "platform/tween.h"
#include "platform/world.h"
#include "simulation/当前场景.h"
#include "simulation/游戏场景.h"

namespace {

constexpr float 起跳高度 = 100;
constexpr float 起跳秒数 = 0.5f;

}  // namespace

void 掉落金币::更新(int 新价值, engine::vec2 新掉落位置) {
    价值 = 新价值;
    掉落位置 = 新掉落位置;
    设置文本("文本", std::to_string(价值));
    掉落倒计时 = 自动拾取秒数;
    自动拾取 = false;
}

void 掉落金币::开始() {
    已开始 = true;
    // The jump starts at anchored position zero and ends at the landing place.
    if (rt) rt->anchored_position = {0, 0};
    engine::play(engine::jump_anchored(*g, 掉落位置, 起跳高度, 1, 起跳秒数).with_easing(engine::easing::out_quad));
}

void 掉落金币::onFrame() {
    if (!已开始) 开始();
    // While auto-collect is off the countdown stands still, so a coin already lying there when it
    // is switched on still waits out what is left.
    if (!cd()->自动拾取网费) return;
    if (掉落倒计时 > 0) 掉落倒计时 -= engine::world::current().delta_time();
    if (掉落倒计时 <= 0 && !自动拾取) {
        // Set before the flight, so later frames do not send the same coin again.
        自动拾取 = true;
        if (游戏场景* 场景 = 当前场景()) 场景->金币飞行(g, 价值);
    }
}

void 掉落金币::按钮点击事件(const std::string& 按钮名称) {
    (void)按钮名称;
    if (游戏场景* 场景 = 当前场景()) 场景->金币飞行(g, 价值);
}
