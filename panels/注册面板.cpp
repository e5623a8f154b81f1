// Every panel and card class the scene names, registered under its class name.
#include "panels/注册面板.h"

#include "ads/gg.h"
#include "panels/升级设备.h"
#include "panels/商店卡片.h"
#include "panels/商店面板.h"
#include "panels/开发者.h"
#include "panels/招财猫广告.h"
#include "panels/新闻面板.h"
#include "panels/离线收益.h"
#include "panels/确认弹窗.h"
#include "panels/设置.h"
#include "panels/购买游戏.h"
#include "platform/component_registry.h"

void 注册面板组件() {
    engine::register_component_class<升级设备>();
    engine::register_component_class<购买游戏>();
    engine::register_component_class<购买设施>();
    engine::register_component_class<雇佣员工>();
    engine::register_component_class<举办活动>();
    engine::register_component_class<顾客图鉴>();
    engine::register_component_class<游戏商品卡片>();
    engine::register_component_class<设施卡片>();
    engine::register_component_class<雇佣员工卡片>();
    engine::register_component_class<活动卡片>();
    engine::register_component_class<顾客图鉴卡片>();
    engine::register_component_class<确认弹窗>();
    engine::register_component_class<新闻面板>();
    engine::register_component_class<离线收益>();
    engine::register_component_class<设置>();
    engine::register_component_class<招财猫广告>();
    engine::register_component_class<开发者>();
    // The panels' adverts: the scene initialises them when it starts.
    接入广告();
}
