// Resource files by kind: which file a path finds, and how each kind checks and describes its file.
#include "platform/assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/folders.h"
#include "support/workbook_maker.h"
#include "support/case_name.h"

namespace {

using test_workbooks::temp_folder;
using test_workbooks::write_text;

// Writes small files into a temporary folder that serves as the asset root, loads them by path
// without extension, and checks the values read or the asset_error thrown. A file that is not
// there gives null, while one that is there but broken throws. png_header and wav build binary
// headers field by field, so a test can pick exact sizes or spoil one part. The picture size tests
// work on bytes directly and need no folder. The asset root is shared by the whole process, so
// TearDown puts the default back.
class 资源文件 : public testing::Test {
protected:
    void SetUp() override { engine::set_asset_folder(folder.path()); }
    void TearDown() override { engine::set_asset_folder(engine::default_asset_folder()); }
    void put(const std::string& name, const std::string& bytes) { write_text(folder.path() / name, bytes); }
    temp_folder folder;
};

// Builds the start of a PNG: signature, IHDR chunk length 13 and name, width and height with the
// highest byte first, then bit depth 8, colour type 6 and three zero bytes. A width of 640 becomes
// 00 00 02 80. No checksum or pixels follow, so it serves only for reading the size.
std::string png_header(std::uint32_t w, std::uint32_t h) {
    // The explicit length keeps the zero bytes, at the first of which a plain C string would end.
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (std::uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<char>((v >> s) & 0xff));
    return b + std::string("\x08\x06\0\0\0", 5);
}

// A PCM WAV header with a data chunk of data_bytes (the samples themselves may be cut short).
std::string wav(int channels, int rate, int bits, std::uint32_t data_bytes, std::size_t present) {
    // Writes the low n bytes of v, lowest first, as WAV requires: 22050 in four bytes is 22 56 00
    // 00.
    auto le = [](std::uint32_t v, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        return s;
    };
    // Bytes for one sample across all channels: 2 channels of 16 bits give 4.
    const std::uint32_t block = static_cast<std::uint32_t>(channels * bits / 8);
    std::string b = "RIFF" + le(36 + data_bytes, 4) + "WAVE";
    b += "LIST" + le(4, 4) + "INFO";  // a chunk to skip
    b += "fmt " + le(16, 4) + le(1, 2) + le(channels, 2) + le(rate, 4) + le(rate * block, 4) + le(block, 2) + le(bits, 2);
    b += "data" + le(data_bytes, 4) + std::string(present, '\0');
    return b;
}

struct 图片例 {
    const char* 文本;
    float 宽, 高;
};

class 图片尺寸 : public testing::TestWithParam<图片例> {};

TEST_P(图片尺寸, ComesFromWidthAndHeightElseViewBox) {
    const auto size = engine::picture_size(GetParam().文本);
    EXPECT_EQ(size.x, GetParam().宽);
    EXPECT_EQ(size.y, GetParam().高);
}

// A "px" suffix and commas in the viewBox are accepted. A width in "%" or "cm" is not, and then
// both sides come from the viewBox: the last row gives 7 by 9 although its height of 4 is a plain
// number. The sizes form the test names, which must be unique, so no two rows may share a size.
INSTANTIATE_TEST_SUITE_P(
    SVG, 图片尺寸,
    testing::Values(图片例{R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80"/>)", 120, 80},
                    图片例{R"(<?xml version="1.0"?><svg width="64.5px" height="32px"><rect/></svg>)", 64.5f, 32},
                    图片例{R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 150"/>)", 300, 150},
                    图片例{R"(<svg width="100%" height="100%" viewBox="0,0,40,20"/>)", 40, 20},
                    图片例{R"(<svg width="10cm" height="4" viewBox="0 0 7 9"></svg>)", 7, 9}),
    [](const auto& info) { return case_name({case_word(info.param.宽) + "x" + case_word(info.param.高)}); });

TEST(图片尺寸, PngHeaderGivesItsSize) {
    const auto size = engine::picture_size(png_header(640, 1136));
    EXPECT_EQ(size.x, 640);
    EXPECT_EQ(size.y, 1136);
}

TEST(图片尺寸, BrokenPicturesAreRefusedWithAReason) {
    // In order: an svg without any size, a root that is not svg, text that is not XML, empty
    // input, a PNG of width 0, and a PNG signature with nothing after it.
    for (const std::string& bad : {std::string("<svg/>"), std::string("<html width='3' height='3'/>"),
                                  std::string("not xml at all"), std::string(""), png_header(0, 5),
                                  std::string("\x89PNG\r\n\x1a\n", 8)}) {
        EXPECT_THROW(engine::picture_size(bad), engine::asset_error) << bad;
    }
}

TEST_F(资源文件, SpriteAndTextureShareTheirFileAndPreferSvg) {
    put("图标/金币.svg", R"(<svg width="48" height="48"/>)");
    // The PNG has another size than the SVG, so the 48 below tells which file was chosen.
    put("图标/金币.png", png_header(8, 8));
    put("图标/钻石.png", png_header(16, 12));
    const auto coin = engine::load_asset<engine::sprite>("图标/金币");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->path, "图标/金币");
    EXPECT_EQ(coin->size().x, 48);
    const auto gem = engine::load_asset<engine::texture>("图标/钻石");
    ASSERT_TRUE(gem);
    EXPECT_EQ(gem->size.x, 16);
    EXPECT_EQ(gem->size.y, 12);
    EXPECT_EQ(gem->bytes, png_header(16, 12));
    EXPECT_FALSE(engine::load_asset<engine::sprite>("图标/没有"));
}

TEST_F(资源文件, AudioClipLengthComesFromItsHeader) {
    // 22050 samples a second of 4 bytes make 88200 bytes a second, so these 44100 bytes last 0.5
    // s.
    put("音效/金币.wav", wav(2, 22050, 16, 22050 * 4 / 2, 22050 * 4 / 2));
    const auto clip = engine::load_asset<engine::audio_clip>("音效/金币");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->sample_rate, 22050);
    EXPECT_EQ(clip->bits_per_sample, 16);
    EXPECT_FLOAT_EQ(clip->length, 0.5f);
}

TEST_F(资源文件, AudioCutShortPlaysWhatIsThere) {
    // The header promises 8000 bytes, one second, but only 4000 follow. The length must come from
    // the bytes present.
    put("音效/短.wav", wav(1, 8000, 8, 8000, 4000));
    const auto clip = engine::load_asset<engine::audio_clip>("音效/短");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length, 0.5f);
}

TEST_F(资源文件, BrokenAudioIsRefused) {
    put("音效/空.wav", "");
    // After WAVE come only four letters, a chunk name with no size or content.
    put("音效/乱.wav", std::string("RIFF\x10\0\0\0WAVEjunk", 16));
    std::string no_format = wav(1, 8000, 8, 10, 10);
    // The new name is as long as the old one, so the chunk sizes still fit and only the format is
    // missing.
    no_format.replace(no_format.find("fmt "), 4, "fmX ");
    put("音效/无格式.wav", no_format);
    for (const char* path : {"音效/空", "音效/乱", "音效/无格式"})
        EXPECT_THROW(engine::load_asset<engine::audio_clip>(path), engine::asset_error) << path;
}

TEST_F(资源文件, TextTriesTxtThenJsonThenCsv) {
    put("CSV/价格.csv", "a,b\n1,2\n");
    put("说明.txt", "第一行");
    put("说明.json", "{}");
    EXPECT_EQ(engine::load_asset<engine::text_asset>("CSV/价格")->text, "a,b\n1,2\n");
    EXPECT_EQ(engine::load_asset<engine::text_asset>("说明")->text, "第一行");
}

TEST_F(资源文件, FontsNeedAFontSignature) {
    // The bytes 00 01 00 00 open a TrueType font and OTTO an OpenType one. The third file shows
    // that the extension alone is not enough.
    put("字体/正文.ttf", std::string("\0\1\0\0rest", 8));
    put("字体/标题.otf", "OTTOrest");
    put("字体/假的.ttf", "<html>");
    EXPECT_TRUE(engine::load_asset<engine::font>("字体/正文"));
    EXPECT_TRUE(engine::load_asset<engine::font>("字体/标题"));
    EXPECT_THROW(engine::load_asset<engine::font>("字体/假的"), engine::asset_error);
}

TEST_F(资源文件, AnimationControllerKeepsStatesInOrder) {
    put("动画/顾客1.json", R"({"default": "待机", "states": {
        "走路": {"frames": ["人物/顾客1/走路1", "人物/顾客1/走路2"], "frame_rate": 8},
        "待机": {"frames": ["人物/顾客1/待机"], "frame_rate": 2, "loop": false}}})");
    const auto c = engine::load_asset<engine::animation_controller>("动画/顾客1");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->default_state, "待机");
    ASSERT_EQ(c->states.size(), 2u);
    // Sorted by name, 待机 would come first, so this shows that the order of the file is kept.
    EXPECT_EQ(c->states.begin()->first, "走路");
    ASSERT_TRUE(c->find("走路"));
    EXPECT_EQ(c->find("走路")->frames.size(), 2u);
    EXPECT_EQ(c->find("走路")->frame_rate, 8);
    // The file leaves "loop" out for this state, and the default is true.
    EXPECT_TRUE(c->find("走路")->loop);
    EXPECT_FALSE(c->find("待机")->loop);
    EXPECT_EQ(c->find("跑步"), nullptr);
}

TEST_F(资源文件, BrokenAnimationControllersSayWhy) {
    // In order: a root that is not an object, no states, a state without frames, a frame rate of
    // 0, a frame that is not a string, and a default that names no state.
    const char* cases[] = {
        R"([1, 2])",
        R"({"states": {}})",
        R"({"states": {"走": {"frames": [], "frame_rate": 4}}})",
        R"({"states": {"走": {"frames": ["a"], "frame_rate": 0}}})",
        R"({"states": {"走": {"frames": [3], "frame_rate": 4}}})",
        R"({"states": {"走": {"frames": ["a"], "frame_rate": 4}}, "default": "跑"})",
    };
    for (const char* text : cases) {
        put("动画/坏.json", text);
        EXPECT_THROW(engine::load_asset<engine::animation_controller>("动画/坏"), engine::asset_error) << text;
    }
}

TEST_F(资源文件, TemplatesAreCheckedWhenLoaded) {
    put("预制体/按钮.json", R"({"name": "按钮", "rect": {"size": [200, 80]}})");
    // A template without a name is refused.
    put("预制体/坏.json", R"({"rect": {}})");
    const auto good = engine::load_asset<engine::object_template>("预制体/按钮");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->tree["name"], "按钮");
    EXPECT_THROW(engine::load_asset<engine::object_template>("预制体/坏"), engine::asset_error);
}

TEST_F(资源文件, MaterialsReadTextureAndColour) {
    put("材质/金.json", R"({"texture": "图标/金币", "colour": "FF8000"})");
    // Colours are bare hex digits; a leading # is refused.
    put("材质/坏.json", R"({"colour": "#FF8000"})");
    const auto m = engine::load_asset<engine::material>("材质/金");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->texture, "图标/金币");
    EXPECT_FLOAT_EQ(m->tint.r, 1.0f);
    // The green part, 80 in hex, is 128 of 255.
    EXPECT_FLOAT_EQ(m->tint.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(m->tint.b, 0.0f);
    EXPECT_THROW(engine::load_asset<engine::material>("材质/坏"), engine::asset_error);
}

TEST_F(资源文件, PathsStayInsideTheAssetFolder) {
    // The file really exists just outside the root, so the refusal must come from the path check;
    // a file merely not found would give null and no exception.
    put("../外面.txt", "secret");
    EXPECT_THROW(engine::load_asset<engine::text_asset>("../外面"), engine::asset_error);
    EXPECT_THROW(engine::load_asset<engine::text_asset>("/etc/passwd"), engine::asset_error);
    // The first ".." only cancels "a"; the second one leaves the root.
    EXPECT_THROW(engine::load_asset<engine::text_asset>("a/../../外面"), engine::asset_error);
}

}  // namespace
