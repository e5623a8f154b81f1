// Rect transforms: anchors, pivot and size delta against the parent rectangle.
#include "platform/world.h"
#include "support/world_fixture.h"

using transforms = world_test;

TEST_F(transforms, AnchoredPositionIsRelativeToTheAnchorPoint) {
    auto* canvas = w.create_object("canvas", nullptr, true);
    canvas->rect()->size_delta = {1080, 1920};
    auto* panel = w.create_object("panel", canvas, true);
    auto* r = panel->rect();
    // The canvas is centred on the origin, so its top-left corner is at (-540, 960). With the
    // pivot in the panel's own top-left corner, position() gives that corner.
    r->anchor_min = r->anchor_max = {0, 1};  // top-left
    r->pivot = {0, 1};
    r->anchored_position = {10, -20};
    r->size_delta = {200, 100};
    const auto p = panel->get_transform().position();
    EXPECT_FLOAT_EQ(p.x, -540 + 10);
    EXPECT_FLOAT_EQ(p.y, 960 - 20);
    // The panel spans x from -530 to -330 and y from 840 to 940: (-525, 935) is inside, (-535,
    // 935) is left of it.
    EXPECT_TRUE(r->contains_world_point({-540 + 15, 960 - 25}));
    EXPECT_FALSE(r->contains_world_point({-540 + 5, 960 - 25}));
}

TEST_F(transforms, StretchedRectTakesParentSizePlusDelta) {
    auto* canvas = w.create_object("canvas", nullptr, true);
    canvas->rect()->size_delta = {1080, 1920};
    auto* fill = w.create_object("fill", canvas, true);
    fill->rect()->anchor_min = {0, 0};
    fill->rect()->anchor_max = {1, 1};
    // With the anchors on opposite corners the delta is added to the parent's size: 1080 - 40 by
    // 1920 - 40.
    fill->rect()->size_delta = {-40, -40};
    EXPECT_EQ(fill->rect()->size(), (engine::vec2{1040, 1880}));
}

TEST_F(transforms, SettingWorldPositionOfRectWritesAnchoredPosition) {
    auto* canvas = w.create_object("canvas", nullptr, true);
    canvas->rect()->size_delta = {1080, 1920};
    canvas->get_transform().set_local_scale({0.5f, 0.5f, 1});
    auto* item = w.create_object("item", canvas, true);
    // Anchored positions are in the parent's units, so at half scale world (50, 100) becomes (100,
    // 200).
    item->get_transform().set_position({50, 100, 0});
    EXPECT_FLOAT_EQ(item->rect()->anchored_position.x, 100);
    EXPECT_FLOAT_EQ(item->rect()->anchored_position.y, 200);
}

TEST_F(transforms, EulerAnglesRoundTrip) {
    auto* o = w.create_object("o");
    o->get_transform().set_local_euler_angles({0, 0, 90});
    const auto e = o->get_transform().local_euler_angles();
    EXPECT_NEAR(e.z, 90, 1e-3);
    // Turning the x axis onto the y axis fixes the direction of rotation, which the round trip
    // above would not show if both conversions were reversed.
    const auto rotated = o->get_transform().local_rotation().rotate({1, 0, 0});
    EXPECT_NEAR(rotated.y, 1, 1e-5);
}
