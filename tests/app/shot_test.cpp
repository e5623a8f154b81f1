// `arcade shot` as a process: a PNG of the reference canvas for each hall and clear refusals of
// bad flags.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <unistd.h>

#include <SDL_image.h>

#include "simulation/游戏场景.h"
#include "support/arcade_process.h"

namespace {

namespace fs = std::filesystem;

struct png_facts {
    std::uint32_t width = 0, height = 0;
    std::uintmax_t bytes = 0;
};

std::uint32_t big_endian(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
}

// The signature and the IHDR chunk that every PNG starts with.
png_facts read_png(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string head(std::istreambuf_iterator<char>(in), {});
    if (head.size() < 24 || head.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || head.compare(12, 4, "IHDR") != 0)
        return {};
    return {big_endian(head, 16), big_endian(head, 20), fs::file_size(file)};
}

class shot_command : public ::testing::Test {
protected:
    fs::path folder;
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("arcade_shot_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    arcade_run shot(const std::string& name, std::vector<std::string> flags) {
        std::vector<std::string> args{"shot", (folder / name).string(), "--data-dir", (folder / "data").string(),
                                      "--log-level", "error"};
        args.insert(args.end(), flags.begin(), flags.end());
        return run_arcade_process(args);
    }
};

// The mean brightness of the hall below the settings box, where the month's news would lay its pale box.
double brightness_below_settings(const fs::path& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return -1;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!rgb) return -1;
    double sum = 0;
    int count = 0;
    for (int y = 1350; y < 1700 && y < rgb->h; y += 5)
        for (int x = 100; x < 980 && x < rgb->w; x += 5, ++count) {
            const auto* p = static_cast<const std::uint8_t*>(rgb->pixels) + y * rgb->pitch + x * 3;
            sum += (p[0] + p[1] + p[2]) / 3.0;
        }
    SDL_FreeSurface(rgb);
    return count ? sum / count : -1;
}

// A frame of one flat colour compresses to a few kilobytes; a drawn hall with its HUD does not.
constexpr std::uintmax_t flat_frame_bytes = 20000;

}  // namespace

TEST_F(shot_command, EachHallGivesAFullCanvasPicture) {
    for (const std::string room : {"1", "2", "3"}) {
        const arcade_run r = shot("hall" + room + ".png", {"--seconds", "5", "--room", room, "--seed", "3"});
        ASSERT_EQ(r.status, 0) << r.err;
        const png_facts png = read_png(folder / ("hall" + room + ".png"));
        EXPECT_EQ(png.width, 1080u) << room;
        EXPECT_EQ(png.height, 1920u) << room;
        EXPECT_GT(png.bytes, flat_frame_bytes) << room;
    }
}

TEST_F(shot_command, BadFlagsAreRefusedWithoutAPicture) {
    struct bad_case {
        std::vector<std::string> flags;
        int status;
        const char* says;
    };
    const std::vector<bad_case> cases = {
        {{"--room", "4"}, 2, "--room"},
        {{"--seconds", "-1"}, 2, "--seconds"},
        {{"--seconds", "86401"}, 2, "one game-day"},
        {{"--home", "--room", "2"}, 2, "--home"},
        // Nothing by that name: the message lists what --open takes.
        {{"--open", "没有这个面板"}, 1, "--open takes 升级解锁设备面板, 雇佣员工面板"},
    };
    for (const bad_case& c : cases) {
        const arcade_run r = shot("bad.png", c.flags);
        EXPECT_EQ(r.status, c.status) << c.says << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(folder / "bad.png")) << c.says;
    }
}

TEST_F(shot_command, AnUnwritableFileIsAnError) {
    const arcade_run r = shot("no_such_folder/frame.png", {});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
}

// The writer's failure shows only when the file is closed: the device takes nothing.
TEST_F(shot_command, AFullDeviceIsAnError) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    const arcade_run r = run_arcade_process({"shot", "/dev/full", "--data-dir", (folder / "data").string(),
                                             "--log-level", "error"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write /dev/full"), std::string::npos) << r.err;
}

TEST_F(shot_command, HomeAndAutoplayDrawOtherFramesThanAQuietHall) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> runs = {
        {"hall.png", {"--seconds", "120", "--seed", "5"}},
        {"home.png", {"--seconds", "120", "--seed", "5", "--home"}},
        {"played.png", {"--seconds", "120", "--seed", "5", "--autoplay"}},
    };
    for (const auto& [name, flags] : runs) {
        const arcade_run r = shot(name, flags);
        ASSERT_EQ(r.status, 0) << name << ": " << r.err;
        EXPECT_GT(read_png(folder / name).bytes, flat_frame_bytes) << name;
    }
    const std::string hall = file_text(folder / "hall.png");
    EXPECT_NE(file_text(folder / "home.png"), hall);
    EXPECT_NE(file_text(folder / "played.png"), hall);
}

// A panel of the scene either opens, and is in the picture, or the run says why and writes none.
TEST_F(shot_command, EveryPanelTheHelpNamesOpensOrFailsWithStatusOne) {
    for (const char* panel : 游戏场景::面板对象()) {
        fs::remove(folder / "panel.png");
        const arcade_run r = shot("panel.png", {"--open", panel});
        if (r.status == 0) {
            EXPECT_EQ(read_png(folder / "panel.png").width, 1080u) << panel;
        } else {
            EXPECT_EQ(r.status, 1) << panel << ": " << r.err;
            EXPECT_NE(r.err.find(panel), std::string::npos) << r.err;
            EXPECT_FALSE(fs::exists(folder / "panel.png")) << panel;
        }
    }
}

TEST_F(shot_command, AnOpenedPanelIsInThePicture) {
    for (const char* panel : {"确认弹窗", "升级解锁设备面板", "雇佣员工面板"}) {
        ASSERT_EQ(shot("plain.png", {"--seed", "5"}).status, 0);
        const arcade_run r = shot("panel.png", {"--seed", "5", "--open", panel});
        ASSERT_EQ(r.status, 0) << panel << ": " << r.err;
        EXPECT_NE(file_text(folder / "panel.png"), file_text(folder / "plain.png")) << panel;
    }
}

// The first month ends while the settings open: the news that opens then makes way for the panel asked for.
TEST_F(shot_command, ANewsOpenedWhileTheAskedPanelOpensMakesWay) {
    ASSERT_EQ(shot("early.png", {"--seed", "5", "--seconds", "20", "--open", "设置面板"}).status, 0);
    ASSERT_EQ(shot("month.png", {"--seed", "5", "--seconds", "179.8", "--open", "设置面板"}).status, 0);
    const double early = brightness_below_settings(folder / "early.png");
    ASSERT_GE(early, 0);
    EXPECT_NEAR(brightness_below_settings(folder / "month.png"), early, 20);
}

// With this seed the automatic player stands in the console hall at the picture's moment: each hall asked
// for is reached from there, the console hall without a slide.
TEST_F(shot_command, AfterTheAutomaticPlayerTheAskedHallIsReachedFromWhereverItStands) {
    std::vector<std::string> pictures;
    for (const std::string room : {"1", "2", "3"}) {
        const std::string name = "played" + room + ".png";
        fs::remove_all(folder / "data");  // each run a new game, as the first
        const arcade_run r = shot(name, {"--seconds", "1800", "--seed", "1", "--autoplay", "--room", room});
        ASSERT_EQ(r.status, 0) << room << ": " << r.err;
        EXPECT_EQ(read_png(folder / name).width, 1080u) << room;
        pictures.push_back(file_text(folder / name));
    }
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[0], pictures[2]);
    EXPECT_NE(pictures[1], pictures[2]);
}

// With this seed the automatic player is watching an advert at the picture's moment: it watches it to the
// end before the settings open, so the picture shows them over the hall, not under the advert's box.
TEST_F(shot_command, AnAdvertTheAutomaticPlayerIsWatchingEndsBeforeTheAskedPanelOpens) {
    ASSERT_EQ(shot("quiet.png", {"--seed", "5", "--seconds", "20", "--open", "设置面板"}).status, 0);
    fs::remove_all(folder / "data");
    const arcade_run r = shot("played.png", {"--seed", "2", "--seconds", "200", "--autoplay", "--open", "设置面板"});
    ASSERT_EQ(r.status, 0) << r.err;
    const double quiet = brightness_below_settings(folder / "quiet.png");
    ASSERT_GE(quiet, 0);
    EXPECT_NEAR(brightness_below_settings(folder / "played.png"), quiet, 20);
}
