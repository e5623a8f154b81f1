// The showing test shared by every panel.
#include "simulation/面板.h"

#include <cmath>

namespace {

// Panels that hide by moving are parked well outside the 1080x1920 canvas.
constexpr float 画布半宽 = 540;
constexpr float 画布半高 = 960;

}  // namespace

bool 面板::已打开() const {
    if (!g || !g->active_in_hierarchy()) return false;
    const engine::rect_transform* 矩形 = g->rect();
    if (!矩形) return true;
    return std::abs(矩形->anchored_position.x) < 画布半宽 * 2 && std::abs(矩形->anchored_position.y) < 画布半高 * 2;
}
