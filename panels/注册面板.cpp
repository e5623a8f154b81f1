// Every panel and card class the scene names, registered under its class name.
#include "panels/注册面板.h"

#include "ads/gg.h"
#include "panels/开发者.h"
#include "panels/招财猫广告.h"
#include "panels/新闻面板.h"
#include "panels/离线收益.h"
#include "panels/设置.h"
#include "platform/component_registry.h"

void 注册面板组件() {
    engine::register_component_class<新闻面板>();
    engine::register_component_class<离线收益>();
    engine::register_component_class<设置>();
    engine::register_component_class<招财猫广告>();
    engine::register_component_class<开发者>();
    // The panels' adverts: the scene initialises them when it starts.
    接入广告();
}
