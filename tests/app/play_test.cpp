// `arcade play` as a process where no window can be seen: it says so and stops instead of playing
// invisibly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/arcade_process.h"

namespace {

// Sets or clears environment variables for one scope.
class environment_change {
public:
    // A null value removes the variable. The old value is kept before the change, so the
    // destructor can put it back.
    void set(const char* name, const char* value) {
        keep(name);
        if (value) ::setenv(name, value, 1); else ::unsetenv(name);
    }
    // Runs when the test's scope ends, after a failed check too, so one case's display settings do
    // not leak into the next.
    ~environment_change() {
        for (const auto& [name, value] : kept_)
            if (value) ::setenv(name.c_str(), value->c_str(), 1); else ::unsetenv(name.c_str());
    }

private:
    // Copies the text, because the pointer from getenv may stop being valid once the variable is
    // changed. Nothing stands for a variable that was not set, which is not the same as one set to
    // an empty string.
    void keep(const char* name) {
        const char* now = std::getenv(name);
        kept_.emplace_back(name, now ? std::optional<std::string>(now) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> kept_;
};

// One environment and the reason expected for it. A null display or video_driver means that the
// variable is removed, not left as it was.
struct display_case {
    const char* name;
    const char* display;
    const char* video_driver;
    const char* says;
};

class PlayWithoutDisplay : public testing::TestWithParam<display_case> {};

// Changes this process's own environment before starting the arcade, which has to inherit it.
TEST_P(PlayWithoutDisplay, SaysSoAndExitsWithStatusOne) {
    const display_case& c = GetParam();
    environment_change env;
    env.set("DISPLAY", c.display);
    // Cleared in every case, or a Wayland session on the machine running the tests could supply a
    // real window.
    env.set("WAYLAND_DISPLAY", nullptr);
    env.set("SDL_VIDEODRIVER", c.video_driver);
    // The process number keeps test programs that run at the same time out of each other's data
    // folder.
    const std::string data = (std::filesystem::temp_directory_path() /
                              ("arcade_play_" + std::to_string(::getpid()))).string();
    const arcade_run r = run_arcade_process({"play", "--data-dir", data});
    // Removed before the checks, so the folder goes away whether or not they hold.
    std::filesystem::remove_all(data);
    EXPECT_EQ(r.status, 1);
    // The common beginning is fixed; the case adds its own reason after it.
    EXPECT_NE(r.err.find(std::string("arcade play: no display: ") + c.says), std::string::npos) << r.err;
}

// The cases cover no display named, a display that cannot be opened, and two drivers that draw
// without a window. The last two set DISPLAY as well, to show that the driver alone is enough for
// a refusal. Each case's name becomes part of its test's name, so it must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Play, PlayWithoutDisplay,
    testing::Values(display_case{"NoDisplayNamed", nullptr, nullptr, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
                    display_case{"UnreachableDisplay", ":4093", nullptr, "cannot open :4093 (SDL fell back to its offscreen video driver"},
                    display_case{"OffscreenDriver", ":0", "offscreen", "SDL_VIDEODRIVER=offscreen shows no window"},
                    display_case{"DummyDriver", ":0", "dummy", "SDL_VIDEODRIVER=dummy shows no window"}),
    [](const testing::TestParamInfo<display_case>& info) { return std::string(info.param.name); });

}  // namespace
