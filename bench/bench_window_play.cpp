// The game played by the automatic player in a real window for ten game minutes, frame by frame as
// the window draws them: the time of one whole window frame (the player's look, the world's step,
// the drawing and the present) and, at the end, the resident memory. Needs a display (run it under
// xvfb-run); the audio opens as in the window, silently where there is no sound device.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "data/数据.h"
#include "framework/行为管理.h"
#include "panels/注册面板.h"
#include "platform/advert_network.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/date_time.h"
#include "platform/display.h"
#include "platform/folders.h"
#include "platform/frame_driver.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/sdl/window_backend.h"
#include "platform/world.h"
#include "simulation/游戏启动.h"
#include "simulation/游戏场景.h"
#include "simulation/自动游玩.h"

namespace {

constexpr float frame_seconds = 1.0f / 60;
constexpr int played_minutes = 10;

// A line of /proc/self/status, in megabytes.
double status_megabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024;
    return 0;
}

void window_played(benchmark::State& state) {
    engine::set_log_level(engine::log_level::error);
    engine::local_clock::fake_scope clock(*engine::date_time::from_civil({2024, 1, 1, 9, 0, 0, 0}));
    const auto data = std::filesystem::temp_directory_path() / "arcade_bench_window_play";
    std::filesystem::remove_all(data);
    engine::set_data_folder(data);
    const char* assets = std::getenv("ARCADE_ASSETS");
    engine::set_asset_folder(assets ? std::filesystem::path(assets) : std::filesystem::path(ARCADE_BINARY_DIR) / "assets");
    engine::seed_random(7);
    engine::set_advert_network(std::make_unique<engine::scripted_advert_provider>());
    std::string error;
    {
        auto window = engine::sdl::window_backend::open(error);
        if (!window) {
            state.SkipWithError(error.c_str());
            return;
        }
        window->set_clock(std::make_unique<engine::fixed_step_clock>(frame_seconds, true));
        engine::display().vsync_count = 0;  // frames as fast as they go, so the time is the frame's own
        engine::set_audio_backend(window->open_audio());
        auto& world = engine::world::current();
        engine::scene_object* root = 载入游戏场景(注册面板组件, error);
        if (!root || !等待加载完成(frame_seconds, 600, error) || !按下按钮(*root, "开始游戏")) {
            state.SkipWithError(error.empty() ? "the game cannot start" : error.c_str());
            return;
        }
        自动游玩 player(*root->get_component<游戏场景>());
        const engine::frame_plan one_frame{.frames = 1, .before_step = [&player](std::uint64_t) { player.每帧(); }};
        for (auto _ : state)
            if (engine::run_frames(*window, world, one_frame).end == engine::frames_end::closed) break;
        state.counters["VmRSS_MB"] = status_megabytes("VmRSS");
        state.counters["VmHWM_MB"] = status_megabytes("VmHWM");
        world.reset();
        engine::set_audio_backend(nullptr);
    }
    engine::set_advert_network(nullptr);
    std::filesystem::remove_all(data);
}
BENCHMARK(window_played)->Iterations(played_minutes * 60 * 60)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
