// Every component class the scene and the templates may name, registered under its class name.
#include "simulation/注册组件.h"

#include "platform/audio.h"
#include "platform/component_registry.h"
#include "simulation/游戏场景.h"

void 注册游戏组件() {
    // The audio source is the engine's, but only the game's content places one.
    engine::register_component("AudioSource", [](const nlohmann::ordered_json& 属性) {
        auto 声源 = std::make_unique<engine::audio_source>();
        声源->loop = 属性.value("loop", false);
        声源->set_volume(属性.value("volume", 1.0f));
        return 声源;
    });
    engine::register_component_class<游戏场景>();
}
