// The automatic player: what it looks at on screen and which button it taps for each.
#include "simulation/自动游玩.h"

#include "data/游戏存档数据.h"
#include "data/设备类.h"
#include "framework/基础组件.h"
#include "platform/widgets.h"
#include "platform/world.h"
#include "simulation/场景设备.h"
#include "simulation/垃圾.h"
#include "simulation/掉落金币.h"
#include "simulation/游戏场景.h"
#include "simulation/顾客.h"
#include "simulation/自动游玩_观察.h"

namespace {

engine::button* 第一个按钮(engine::scene_object& 对象) {
    if (!对象.active_in_hierarchy()) return nullptr;
    if (auto* 按钮 = 对象.get_component<engine::button>(); 按钮 && 按钮->interactable) return 按钮;
    for (engine::scene_object* 子 : 对象.children())
        if (auto* 按钮 = 第一个按钮(*子)) return 按钮;
    return nullptr;
}

void 查找所属(const engine::scene_object& 对象, std::span<const std::string_view> 名称,
             std::span<engine::scene_object*> 结果) {
    for (std::size_t i = 0, n = 对象.child_count(); i < n; ++i) {
        engine::scene_object* 子 = 对象.child(i);
        for (std::size_t k = 0; k < 名称.size(); ++k)
            if (子->name() == 名称[k]) 结果[k] = 子;
        if (子->child_count() > 0 && !子->get_component<基础组件>()) 查找所属(*子, 名称, 结果);
    }
}

}  // namespace

void 所属对象(engine::scene_object& 根, std::span<const std::string_view> 名称, std::span<engine::scene_object*> 结果) {
    for (std::size_t k = 0; k < 名称.size(); ++k) 结果[k] = 根.name() == 名称[k] ? &根 : nullptr;
    查找所属(根, 名称, 结果);
}

engine::scene_object* 所属对象(engine::scene_object& 根, std::string_view 名称) {
    engine::scene_object* 结果 = nullptr;
    所属对象(根, {&名称, 1}, {&结果, 1});
    return 结果;
}

bool 点击(engine::scene_object& 对象) {
    engine::button* 按钮 = 第一个按钮(对象);
    if (!按钮 || !按钮->active_and_enabled()) return false;
    按钮->click();
    return true;
}

bool 按下按钮(engine::scene_object& 根, std::string_view 名称) {
    engine::scene_object* 对象 = 所属对象(根, 名称);
    return 对象 && 点击(*对象);
}

自动游玩::自动游玩(游戏场景& 场景, 游玩策略 策略) : 场景_(&场景), 策略_(策略) {}

void 自动游玩::每帧() {
    if (策略_ == 游玩策略::放置 || ++帧数_ < 反应帧数) return;
    帧数_ = 0;
    if (场景_ && 场景_->所在场景 != 0 && 轻点一次()) ++点击次数_;
}

// A panel on top covers the halls: only its own buttons can be reached then. An advert covers
// everything: the player waits out its countdown and closes it for the reward.
bool 自动游玩::轻点一次() {
    ++距招财猫_;
    if (engine::scene_object* 广告 = 盖着的广告()) return 按下按钮(*广告, "关闭广告");
    if (处理打开的面板()) return true;
    if (场景_->有面板打开()) return false;
    return 点等待的顾客() || 点出事的设备() || 点垃圾() || 点金币() || 点前台收益() || 花钱() || 点招募() ||
           看招财猫广告();
}

bool 自动游玩::处理打开的面板() {
    std::array<engine::scene_object*, 面板顺序.size()> 找到{};
    所属对象(场景_->object(), 面板顺序, 找到);
    const std::span<engine::scene_object* const> 全部(找到);
    return 处理购买面板(全部.first<购买面板数>()) || 处理新闻与广告面板(全部.last<面板顺序.size() - 购买面板数>());
}

// The desktop's advert screen, a canvas of its own over the game, while it is shown.
engine::scene_object* 自动游玩::盖着的广告() const {
    for (engine::scene_object* 根 : engine::world::current().roots())
        if (根->name() == "广告画面" && 根->active_in_hierarchy()) return 根;
    return nullptr;
}

// Served only when a machine for its wish stands free; otherwise it would only leave angrily.
bool 自动游玩::点等待的顾客() {
    顾客* 顾客 = 场景_->当前等待上机顾客.get();
    if (!顾客 || !顾客->可以上机 || !有空闲设备(*场景_, 顾客->想玩的游戏.get())) return false;
    engine::scene_object* 点击区域 = 所属对象(顾客->object(), "点击区域");
    return 点击区域 && 去点(*点击区域);
}

// A broken or hacked machine shows its overlay; that is what the player reacts to.
bool 自动游玩::点出事的设备() {
    for (const auto& [编号, 设备] : 场景_->设备字典) {
        if (!设备) continue;
        engine::scene_object* 遮罩 = 所属对象(设备->object(), "设备损坏");
        if (遮罩 && 遮罩->active_in_hierarchy() && 可以点到(*场景_, 设备->object())) return 去点(设备->object());
    }
    return false;
}

bool 自动游玩::点垃圾() {
    for (const auto& 垃圾 : 场景_->垃圾列表)
        if (垃圾 && !垃圾->不可点击 && 可以点到(*场景_, 垃圾->object())) return 去点(垃圾->object());
    return false;
}

bool 自动游玩::点金币() {
    for (const auto& [编号, 设备] : 场景_->设备字典) {
        if (!设备) continue;
        for (engine::scene_object* 子 : 设备->object().children())
            if (子->get_component<掉落金币>() && 可以点到(*场景_, *子)) return 去点(*子);
    }
    return false;
}

bool 自动游玩::点前台收益() {
    const 游戏存档数据* 存档 = 场景_->cd();
    if (!存档 || 存档->前台待领取收益 <= 0) return false;
    engine::scene_object* 柜台 = 所属对象(场景_->object(), "前台金币收益");
    return 柜台 && 去点(*柜台);
}

bool 自动游玩::去点(engine::scene_object& 对象) {
    const int 厅 = 所在厅(对象);
    if (厅 != 0 && 厅 != 场景_->所在场景) return 前往(厅);
    return 点击(对象);
}

// The halls lie VR, arcade, console from left to right.
bool 自动游玩::前往(int 厅) {
    const auto 位置 = [](int 房间) { return 房间 == 2 ? 0 : 房间 == 1 ? 1 : 2; };
    const int 现在 = 位置(场景_->所在场景), 目标 = 位置(厅);
    if (现在 == 目标) return false;
    return 按(目标 < 现在 ? "向左" : "向右");
}

// Worth it only while a machine stands free and nobody is waiting to be seated.
bool 自动游玩::点招募() {
    if (场景_->当前存在顾客数量 >= 招募上限 || 场景_->当前等待上机顾客 || !场景_->待上机顾客列表.empty()) return false;
    for (const auto& [编号, 设备] : 场景_->设备字典)
        if (设备 && 设备->设备数据 && 设备->设备数据->主机等级 > 0 && 设备->空闲 && !设备->损坏中) return 按("招募顾客");
    return false;
}

bool 自动游玩::按(std::string_view 名称) { return 按下按钮(场景_->object(), 名称); }
