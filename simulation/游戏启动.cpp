// The start-up every backend shares.
#include "simulation/游戏启动.h"

#include <vector>

#include "data/数据.h"
#include "framework/基础组件.h"
#include "data/游戏存档数据.h"
#include "platform/component_registry.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "platform/object_template.h"
#include "platform/preferences.h"
#include "platform/world.h"
#include "services/资源管理.h"
#include "simulation/注册组件.h"
#include "simulation/游戏场景.h"

namespace {

// Holds the place of a component class that a later build of the game brings (the panels). It is a
// component of the game, so its object's children stay its own, as they will with the real class.
// Panels hide themselves when they start; the stand-in does the same so the halls stay in view.
struct 未实现组件 : 基础组件 {
    static constexpr std::string_view type_name = "未实现组件";
    void onCreated() override {
        基础组件::onCreated();
        g->set_active(false);
    }
};

void 收集组件类型(const nlohmann::ordered_json& 对象, std::vector<std::string>& 类型) {
    if (auto 组件 = 对象.find("components"); 组件 != 对象.end() && 组件->is_array())
        for (const auto& 项 : *组件)
            if (项.is_object() && 项.contains("type") && 项["type"].is_string()) 类型.push_back(项["type"].get<std::string>());
    if (auto 子 = 对象.find("children"); 子 != 对象.end() && 子->is_array())
        for (const auto& 项 : *子) 收集组件类型(项, 类型);
}

// The scene names every component of the finished game; those not built yet stay inert and say so.
void 代替未实现组件(const engine::object_template& 场景) {
    std::vector<std::string> 类型;
    收集组件类型(场景.tree, 类型);
    for (const std::string& 名 : 类型) {
        if (engine::component_registered(名)) continue;
        engine::log_info("组件尚未加入游戏，跳过: " + 名);
        engine::register_component(名, [](const nlohmann::ordered_json&) { return std::make_unique<未实现组件>(); });
    }
}

}  // namespace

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
    代替未实现组件(*场景);
    engine::scene_object* 根 = engine::instantiate(*场景, nullptr, 错误);
    if (!根) 错误 = 场景名 + " cannot be built: " + 错误;
    return 根;
}

bool 等待加载完成(float 帧时间, int 最多帧数, std::string& 错误) {
    auto& 世界 = engine::world::current();
    for (int 帧 = 0; 帧 < 最多帧数; ++帧) {
        数据* 表 = 数据::单例();
        if (!表) {
            错误 = "the game data could not be created";
            return false;
        }
        if (表->加载状态 == 数据加载状态::失败) {
            错误 = 表->加载错误;
            return false;
        }
        if (表->加载状态 == 数据加载状态::完成 && 表->存档数据 && 表->游戏场景) return true;
        世界.step(帧时间);
    }
    错误 = "the workbook and the save were not ready after " + std::to_string(最多帧数) + " frames";
    return false;
}
