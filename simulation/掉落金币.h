// A customer's payment: a coin that jumps out beside its machine and waits there until the player taps
// it, or until it collects itself 3 seconds later once auto-collect was bought.
#pragma once
#include "framework/基础组件.h"
#include "platform/math.h"

class 掉落金币 : public 基础组件 {
public:
    static constexpr std::string_view type_name = "掉落金币";
    static constexpr float 自动拾取秒数 = 3;

    // Fields, in this order.
    int 价值 = 0;
    engine::vec2 掉落位置;
    float 掉落倒计时 = 自动拾取秒数;
    bool 自动拾取 = false;

    void onFrame() override;
    void 按钮点击事件(const std::string& 按钮名称) override;
    void 更新(int 价值, engine::vec2 掉落位置);

private:
    // The start hook: the jump out, on the first frame after 更新 gave the landing place.
    void 开始();
    bool 已开始 = false;
};
