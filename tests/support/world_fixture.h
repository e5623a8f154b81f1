// A fresh world for every test, stepped by hand at 60 frames a second.
#pragma once
#include <gtest/gtest.h>

#include "platform/world.h"

class world_test : public ::testing::Test {
protected:
    static constexpr float frame = 1.0f / 60.0f;
    engine::world& w = engine::world::current();
    void SetUp() override { w.reset(); }
    void TearDown() override { w.reset(); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) w.step(frame);
    }
    void run_seconds(float seconds) { step(static_cast<int>(seconds * 60.0f + 0.5f)); }
};
