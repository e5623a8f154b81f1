// Laying out speech bubbles: inside the canvas's width, and clear of one another.
#include <gtest/gtest.h>

#include "platform/callout.h"

namespace {

using engine::callout_box;
using engine::place_callouts;
using engine::vec2;

constexpr float width = 1080, margin = 8, gap = 6;

callout_box box(float left, float top, float w = 230, float h = 120) { return {left, top, left + w, top + h}; }

}  // namespace

TEST(callout_layout, OneBubbleIsKeptInsideTheCanvasWidth) {
    struct row {
        const char* what;
        callout_box b;
        float dx;
    };
    const row rows[] = {
        {"well inside", box(400, 500), 0},
        {"past the right side", box(920, 500), 1080 - margin - 1150},
        {"past the left side", box(-60, 500), margin + 60},
        {"its hall is not shown (centre off the canvas)", box(1100, 500), 0},
        {"the hall to the left", box(-300, 500), 0},
        {"wider than the canvas", box(-100, 500, 1400), 540 - 600},
    };
    for (const auto& r : rows) {
        const auto offsets = place_callouts({r.b}, width, margin, gap);
        ASSERT_EQ(offsets.size(), 1u);
        EXPECT_FLOAT_EQ(offsets[0].x, r.dx) << r.what;
        EXPECT_FLOAT_EQ(offsets[0].y, 0) << r.what;
    }
}

TEST(callout_layout, OverlappingBubblesStackUpwardsFromTheLowest) {
    // Three customers on one spot: the lowest bubble stays, each other one sits above the one below.
    const auto offsets = place_callouts({box(300, 400), box(310, 440), box(290, 420)}, width, margin, gap);
    ASSERT_EQ(offsets.size(), 3u);
    EXPECT_FLOAT_EQ(offsets[1].y, 0);
    EXPECT_FLOAT_EQ(offsets[2].y, (440 - gap - 120) - 420);
    EXPECT_FLOAT_EQ(offsets[0].y, (440 - gap - 120 - gap - 120) - 400);
    for (const auto& o : offsets) EXPECT_FLOAT_EQ(o.x, 0);
}

TEST(callout_layout, BubblesSideBySideOrFarApartStayPut) {
    const auto offsets = place_callouts({box(100, 400), box(100 + 230 + gap + 1, 400), box(100, 900)}, width, margin, gap);
    for (const auto& o : offsets) EXPECT_EQ(o, (vec2{0, 0}));
}

TEST(callout_layout, AMovedBubbleIsCheckedAgainAgainstEveryPlacedOne) {
    // Pushed above the first, the third bubble meets the tall second one beside it and goes up again.
    const auto offsets =
        place_callouts({box(300, 800), box(540, 680, 230, 235), box(420, 790)}, width, margin, gap);
    EXPECT_EQ(offsets[0], (vec2{0, 0}));
    EXPECT_EQ(offsets[1], (vec2{0, 0}));
    EXPECT_FLOAT_EQ(offsets[2].y, (680 - gap - 120) - 790);
}

TEST(callout_layout, ABubbleClampedInsideThenClearsItsNeighbour) {
    // At the right side: clamped first, then it overlaps the bubble beside it and goes up.
    const auto offsets = place_callouts({box(700, 500), box(900, 480)}, width, margin, gap);
    EXPECT_FLOAT_EQ(offsets[1].x, 1080 - margin - 1130);
    EXPECT_FLOAT_EQ(offsets[1].y, (500 - gap - 120) - 480);
    EXPECT_EQ(offsets[0], (vec2{0, 0}));
}

TEST(callout_layout, ABubbleThatWouldRiseUnderTheHeaderGoesBelowInstead) {
    const float header = 276;
    // Two bubbles near the header: the upper one cannot go higher, so it goes below the lower one.
    const auto offsets = place_callouts({box(300, 300), box(310, 340)}, width, margin, gap, header);
    EXPECT_FLOAT_EQ(offsets[1].y, 0);
    EXPECT_FLOAT_EQ(offsets[0].y, (340 + 120 + gap) - 300);
    // Far from the header the same pair stacks upwards as usual.
    const auto lower = place_callouts({box(300, 900), box(310, 940)}, width, margin, gap, header);
    EXPECT_FLOAT_EQ(lower[0].y, (940 - gap - 120) - 900);
}
