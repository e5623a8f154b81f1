// A world with the game's 1080×1920 canvas at its root. Texts drawn on it are measured with the real
// font, so the font library stays open while a test runs.
#pragma once
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "platform/widgets.h"
#include "support/world_fixture.h"

class canvas_test : public world_test {
protected:
    engine::scene_object* canvas_root = nullptr;

    void SetUp() override {
        world_test::SetUp();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        fresh_canvas();
    }
    void TearDown() override {
        TTF_Quit();
        world_test::TearDown();
    }
    // An empty world again, with a new canvas at its root.
    void fresh_canvas() {
        w.reset();
        canvas_root = w.create_object("canvas", nullptr, true);
        canvas_root->rect()->size_delta = {1080, 1920};
        canvas_root->add_component<engine::canvas>();
    }
};
