// The start-up every backend shares.
#include "simulation/游戏启动.h"

#include <algorithm>
#include <cstdint>

#include "data/数据.h"
#include "data/游戏存档数据.h"
#include "platform/folders.h"
#include "platform/frame_driver.h"
#include "platform/headless_backend.h"
#include "platform/log.h"
#include "platform/object_template.h"
#include "platform/preferences.h"
#include "platform/world.h"
#include "services/资源管理.h"
#include "simulation/注册组件.h"
#include "simulation/游戏场景.h"

engine::scene_object* 载入游戏场景(上层组件注册 注册上层组件, std::string& 错误) {
    engine::preferences().open(engine::data_folder() / "preferences.json");
    注册游戏组件();
    if (注册上层组件) 注册上层组件();
    engine::set_sprite_source([](const std::string& 路径) { return 资源管理::精灵(路径); });
    const std::string 场景名 = std::string("the scene ") + 游戏场景资源路径;
    std::shared_ptr<const engine::object_template> 场景;
    try {
        场景 = engine::load_asset<engine::object_template>(游戏场景资源路径);
    } catch (const std::exception& 异常) {
        错误 = 场景名 + " is broken: " + 异常.what();
        return nullptr;
    }
    if (!场景) {
        错误 = 场景名 + " is missing from " + engine::asset_folder().string();
        return nullptr;
    }
    engine::scene_object* 根 = engine::instantiate(*场景, nullptr, 错误);
    if (!根) 错误 = 场景名 + " cannot be built: " + 错误;
    return 根;
}

namespace {

// Loading has ended, well or badly.
bool 加载已结束() {
    const 数据* 表 = 数据::单例();
    return !表 || 表->加载状态 == 数据加载状态::失败 || (表->加载状态 == 数据加载状态::完成 && 表->存档数据 && 表->游戏场景);
}

// How loading ended: true when the game is up, else false with the reason.
bool 加载结果(std::string& 错误) {
    const 数据* 表 = 数据::单例();
    if (!表) {
        错误 = "the game data could not be created";
        return false;
    }
    if (表->加载状态 == 数据加载状态::失败) {
        错误 = 表->加载错误;
        return false;
    }
    return true;
}

}  // namespace

// Headless in every backend: the frames of the wait are neither shown nor read for input, and the
// local clock stands still while the files are read.
bool 等待加载完成(float 帧时间, int 最多帧数, std::string& 错误) {
    engine::headless_backend 后端(std::make_unique<engine::fixed_step_clock>(帧时间));
    const engine::frames_result 结束 = engine::run_frames(
        后端, engine::world::current(),
        {.frames = static_cast<std::uint64_t>(std::max(最多帧数, 0)), .stop = 加载已结束});
    if (结束.end == engine::frames_end::stopped) return 加载结果(错误);
    错误 = "the workbook and the save were not ready after " + std::to_string(最多帧数) + " frames";
    return false;
}
