// The one face of the Chinese font serves every size it is asked for, in any order.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/cjk_font.h"

namespace {

struct text_library : ::testing::Test {
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    void TearDown() override { TTF_Quit(); }
};

int width_at(TTF_Font* font) {
    int w = 0, h = 0;
    return TTF_SizeUTF8(font, "游戏厅", &w, &h) == 0 ? w : -1;
}

TEST_F(text_library, EachSizeAskedForMeasuresAsAFaceOpenedAtThatSize) {
    std::string error;
    engine::sdl::cjk_font font(error);
    if (!font.usable()) GTEST_SKIP() << error;
    for (int size : {44, 22, 60, 22, 44}) {
        TTF_Font* face = font.at_size(size);
        ASSERT_NE(face, nullptr) << size;
        EXPECT_EQ(width_at(face), 3 * size) << "a CJK glyph is one em wide, at size " << size;
    }
    EXPECT_EQ(font.at_size(0), nullptr);
}

}  // namespace
