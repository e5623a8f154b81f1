#include "platform/callout.h"

#include <algorithm>
#include <numeric>

namespace engine {
namespace {

float into_width(const callout_box& b, float canvas_width, float margin) {
    const float centre = (b.left + b.right) / 2;
    if (centre < 0 || centre > canvas_width) return 0;
    if (b.right - b.left > canvas_width - 2 * margin) return canvas_width / 2 - centre;
    if (b.left < margin) return margin - b.left;
    if (b.right > canvas_width - margin) return canvas_width - margin - b.right;
    return 0;
}

callout_box moved(const callout_box& b, vec2 by) { return {b.left + by.x, b.top + by.y, b.right + by.x, b.bottom + by.y}; }

}  // namespace

bool callout_box::overlaps(const callout_box& other, float gap) const {
    return left < other.right + gap && other.left < right + gap && top < other.bottom + gap && other.top < bottom + gap;
}

std::vector<vec2> place_callouts(const std::vector<callout_box>& boxes, float canvas_width, float margin, float gap) {
    std::vector<vec2> offsets(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) offsets[i] = {into_width(boxes[i], canvas_width, margin), 0};
    std::vector<std::size_t> order(boxes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return boxes[a].bottom > boxes[b].bottom; });
    std::vector<callout_box> placed;
    for (std::size_t i : order) {
        callout_box b = moved(boxes[i], offsets[i]);
        // Each move ends above one placed box, so a box is passed at most once.
        for (std::size_t moves = 0; moves <= placed.size(); ++moves) {
            auto hit = std::find_if(placed.begin(), placed.end(), [&](const callout_box& p) { return b.overlaps(p, gap); });
            if (hit == placed.end()) break;
            const float up = hit->top - gap - b.bottom;
            b = moved(b, {0, up});
            offsets[i].y += up;
        }
        placed.push_back(b);
    }
    return offsets;
}

}  // namespace engine
