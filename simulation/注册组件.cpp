// Every component class the scene and the templates may name, registered under its class name.
#include "simulation/注册组件.h"

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/component_registry.h"
#include "services/资源管理.h"
#include "simulation/员工.h"
#include "simulation/垃圾.h"
#include "simulation/场景设备.h"
#include "simulation/掉落金币.h"
#include "simulation/排队站位.h"
#include "simulation/游戏场景.h"
#include "simulation/顾客.h"

void 注册游戏组件() {
    // The audio source is the engine's, but only the game's content places one.
    engine::register_component("AudioSource", [](const nlohmann::ordered_json& 属性) {
        auto 声源 = std::make_unique<engine::audio_source>();
        声源->loop = 属性.value("loop", false);
        声源->set_volume(属性.value("volume", 1.0f));
        return 声源;
    });
    // Its controller comes through the resource cache, like every other resource of the game.
    engine::register_component("Animator", [](const nlohmann::ordered_json& 属性) {
        auto 动画 = std::make_unique<engine::animator>();
        if (属性.contains("controller")) 动画->controller = 资源管理::动画控制器(属性.value("controller", std::string()));
        return 动画;
    });
    engine::register_component_class<游戏场景>();
    engine::register_component_class<顾客>();
    engine::register_component_class<排队站位>();
    engine::register_component_class<场景设备>();
    engine::register_component_class<场景设备_街机>();
    engine::register_component_class<场景设备_主机>();
    engine::register_component_class<场景设备_vr>();
    engine::register_component_class<垃圾>();
    engine::register_component_class<员工>();
    engine::register_component_class<员工_前台>();
    engine::register_component_class<员工_保洁>();
    engine::register_component_class<员工_网管>();
    engine::register_component_class<员工_保安>();
    engine::register_component_class<掉落金币>();
}
