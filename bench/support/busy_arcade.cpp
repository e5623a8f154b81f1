// The busy arcade the frame and render benchmarks measure, built on the real scene and workbook.
#include "bench/support/busy_arcade.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/数据.h"
#include "data/游戏存档数据.h"
#include "framework/行为管理.h"
#include "panels/注册面板.h"
#include "platform/folders.h"
#include "platform/random.h"
#include "platform/world.h"
#include "simulation/掉落金币.h"
#include "simulation/场景设备.h"
#include "simulation/游戏启动.h"
#include "simulation/游戏场景.h"
#include "simulation/自动游玩.h"

namespace bench {
namespace {

// keep_busy tops customers up to the first number and trims coins down to the second, which holds
// the load of a frame roughly steady.
constexpr int busy_customers = 15;
constexpr int floor_coins = 20;

// The environment variable wins over the build's own folder. Only its absence is tested, so a
// variable set to nothing gives an empty path.
std::filesystem::path asset_folder() {
    if (const char* env = std::getenv("ARCADE_ASSETS")) return env;
    return std::filesystem::path(ARCADE_BINARY_DIR) / "assets";
}

// Coins are found as direct children of the machines. The result is a separate list, so clicking a
// coin cannot disturb the walk over the children.
std::vector<engine::scene_object*> floor_coins_of(const 游戏场景& scene) {
    std::vector<engine::scene_object*> coins;
    for (const auto& [id, machine] : scene.设备字典)
        for (engine::scene_object* child : machine->object().children())
            if (child->get_component<掉落金币>()) coins.push_back(child);
    return coins;
}

}  // namespace

// The loop ends only if 刷新顾客 raises the count.
void keep_busy(游戏场景& scene) {
    while (scene.当前存在顾客数量 < busy_customers) scene.刷新顾客();
    auto coins = floor_coins_of(scene);
    // The first 20 coins stay; with 23 on the floor, those at 20, 21 and 22 are clicked.
    for (std::size_t i = floor_coins; i < coins.size(); ++i) 点击(*coins[i]);
}

// The setup writes the save directly; the frames play by themselves.
游戏场景* busy_arcade(std::string& error) {
    auto& world = engine::world::current();
    // World, singletons and data folder are all cleared before loading, so a repeated call does
    // not start from the last one's state.
    world.reset();
    单例基类<数据>::重新开始();
    单例基类<行为管理>::重新开始();
    const auto data = std::filesystem::temp_directory_path() / "arcade_bench_busy";
    std::filesystem::remove_all(data);
    engine::set_data_folder(data);
    engine::set_asset_folder(asset_folder());
    engine::seed_random(7);
    engine::scene_object* root = 载入游戏场景(注册面板组件, error);
    if (!root || !等待加载完成(frame_seconds, 600, error)) return nullptr;
    auto* scene = root->get_component<游戏场景>();
    // A reference to the live save, so the unlocks below change the running game.
    游戏存档数据& save = *scene->cd();
    for (const auto& [kind, machines] : save.设备字典)
        for (const auto& machine : machines) machine->主机等级 = 1;
    for (const auto& [kind, games] : save.游戏字典)
        for (const auto& game : games) game->已解锁 = true;
    for (const auto& staff : save.员工列表) staff->已解锁 = true;
    save.vr房已解锁 = save.主机房已解锁 = true;
    按下按钮(*root, "开始游戏");
    // Plays 2400 frames before returning, topping up every 60.
    for (int second = 0; second < 40; ++second) {
        keep_busy(*scene);
        for (int i = 0; i < 60; ++i) world.step(frame_seconds);
    }
    // The scene belongs to the world, so callers must finish with it before resetting the world.
    return scene;
}

std::size_t coins_on_floor(const 游戏场景& scene) { return floor_coins_of(scene).size(); }

}  // namespace bench
