/*
 * Computes offsets that keep callout boxes within the canvas's width and clear of one another,
 * without changing the boxes passed in. Each box first gets a sideways shift that ignores the
 * others. The boxes are then taken from the lowest on screen upwards, and each is pushed
 * vertically past those already placed. A placed box never moves again, so the order decides which
 * callout gives way.
 */
#include "platform/callout.h"

#include <algorithm>
#include <numeric>

namespace engine {

// The comparisons are strict, so boxes exactly gap apart do not count as touching.
bool callout_box::overlaps(const callout_box& other, float gap) const {
    return left < other.right + gap && other.left < right + gap && top < other.bottom + gap && other.top < bottom + gap;
}

namespace {

float into_width(const callout_box& b, float canvas_width, float margin) {
    const float centre = (b.left + b.right) / 2;
    if (centre < 0 || centre > canvas_width) return 0;
    // Too wide for both margins, so it is centred and overhangs them equally.
    if (b.right - b.left > canvas_width - 2 * margin) return canvas_width / 2 - centre;
    if (b.left < margin) return margin - b.left;
    if (b.right > canvas_width - margin) return canvas_width - margin - b.right;
    return 0;
}

callout_box moved(const callout_box& b, vec2 by) { return {b.left + by.x, b.top + by.y, b.right + by.x, b.bottom + by.y}; }

// Moves b past every placed box it touches, upwards or downwards; each move clears one box for good.
callout_box cleared(callout_box b, const std::vector<callout_box>& placed, float gap, bool upwards) {
    // Moves go one way only, so one per placed box is enough; the bound also ends the loop if
    // rounding leaves a box still touching.
    for (std::size_t moves = 0; moves <= placed.size(); ++moves) {
        auto hit = std::find_if(placed.begin(), placed.end(), [&](const callout_box& p) { return b.overlaps(p, gap); });
        if (hit == placed.end()) break;
        // With y down, a hit whose top is 100, a gap of 4 and a bottom of 120 give -24, putting
        // the bottom at 96.
        b = moved(b, {0, upwards ? hit->top - gap - b.bottom : hit->bottom + gap - b.top});
    }
    return b;
}

}  // namespace

std::vector<vec2> place_callouts(const std::vector<callout_box>& boxes, float canvas_width, float margin, float gap,
                                 float ceiling) {
    std::vector<vec2> offsets(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) offsets[i] = {into_width(boxes[i], canvas_width, margin), 0};
    std::vector<std::size_t> order(boxes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Boxes with equal bottoms keep their input order, so the layout is repeatable.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return boxes[a].bottom > boxes[b].bottom; });
    std::vector<callout_box> placed;
    for (std::size_t i : order) {
        const callout_box start = moved(boxes[i], offsets[i]);
        callout_box b = cleared(start, placed, gap, true);
        // The downward try begins again from the start position. A box that already began above
        // the ceiling keeps its upward result.
        if (b.top < ceiling && start.top >= ceiling) b = cleared(start, placed, gap, false);
        offsets[i].y += b.top - start.top;
        placed.push_back(b);
    }
    return offsets;
}

}  // namespace engine
