// One frame of a busy arcade on the real scene and workbook: every machine unlocked and every game
// owned, fifteen or more customers walking, queueing and playing, the cleaner, the network
// administrator and the security guard walking, the desk clerk serving, and coins on the floor.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/数据.h"
#include "data/游戏存档数据.h"
#include "framework/行为管理.h"
#include "panels/注册面板.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/world.h"
#include "simulation/场景设备.h"
#include "simulation/掉落金币.h"
#include "simulation/游戏启动.h"
#include "simulation/游戏场景.h"
#include "simulation/自动游玩.h"

namespace {

constexpr float frame = 1.0f / 60.0f;
constexpr int busy_customers = 15;
constexpr int floor_coins = 20;

std::filesystem::path asset_folder() {
    if (const char* env = std::getenv("ARCADE_ASSETS")) return env;
    return std::filesystem::path(ARCADE_BINARY_DIR) / "assets";
}

std::vector<engine::scene_object*> coins_on_floor(const 游戏场景& scene) {
    std::vector<engine::scene_object*> coins;
    for (const auto& [id, machine] : scene.设备字典)
        for (engine::scene_object* child : machine->object().children())
            if (child->get_component<掉落金币>()) coins.push_back(child);
    return coins;
}

// Keeps the arcade as busy as promised: new customers for those who left, and the floor neither
// empty nor piling up with coins.
void keep_busy(游戏场景& scene) {
    while (scene.当前存在顾客数量 < busy_customers) scene.刷新顾客();
    auto coins = coins_on_floor(scene);
    for (std::size_t i = floor_coins; i < coins.size(); ++i) 点击(*coins[i]);
}

// The whole arcade bought and staffed; the setup writes the save directly, the frames play by themselves.
游戏场景* busy_arcade(std::string& error) {
    auto& world = engine::world::current();
    world.reset();
    单例基类<数据>::重新开始();
    单例基类<行为管理>::重新开始();
    const auto data = std::filesystem::temp_directory_path() / "arcade_bench_frame";
    std::filesystem::remove_all(data);
    engine::set_data_folder(data);
    engine::set_asset_folder(asset_folder());
    engine::seed_random(7);
    engine::scene_object* root = 载入游戏场景(注册面板组件, error);
    if (!root || !等待加载完成(frame, 600, error)) return nullptr;
    auto* scene = root->get_component<游戏场景>();
    游戏存档数据& save = *scene->cd();
    for (const auto& [kind, machines] : save.设备字典)
        for (const auto& machine : machines) machine->主机等级 = 1;
    for (const auto& [kind, games] : save.游戏字典)
        for (const auto& game : games) game->已解锁 = true;
    for (const auto& staff : save.员工列表) staff->已解锁 = true;
    save.vr房已解锁 = save.主机房已解锁 = true;
    按下按钮(*root, "开始游戏");
    for (int second = 0; second < 40; ++second) {
        keep_busy(*scene);
        for (int i = 0; i < 60; ++i) world.step(frame);
    }
    return scene;
}

void busy_arcade_frame(benchmark::State& state) {
    engine::set_log_level(engine::log_level::error);  // the lines are still written, just not printed
    engine::local_clock::fake_scope clock(*engine::date_time::from_civil({2024, 1, 1, 9, 0, 0, 0}));
    std::string error;
    游戏场景* scene = busy_arcade(error);
    if (!scene) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto& world = engine::world::current();
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (++frames % 60 == 0) {
            state.PauseTiming();
            keep_busy(*scene);
            state.ResumeTiming();
        }
        world.step(frame);
    }
    state.counters["customers"] = scene->当前存在顾客数量;
    state.counters["coins_on_floor"] = static_cast<double>(coins_on_floor(*scene).size());
    world.reset();
}
BENCHMARK(busy_arcade_frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
