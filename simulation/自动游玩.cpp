// The automatic player: what it looks at on screen and which button it taps for each.
#include "simulation/自动游玩.h"

#include "data/游戏存档数据.h"
#include "data/设备类.h"
#include "framework/基础组件.h"
#include "platform/widgets.h"
#include "simulation/场景设备.h"
#include "simulation/垃圾.h"
#include "simulation/掉落金币.h"
#include "simulation/游戏场景.h"
#include "simulation/面板.h"
#include "simulation/顾客.h"

namespace {

engine::button* 第一个按钮(engine::scene_object& 对象) {
    if (!对象.active_in_hierarchy()) return nullptr;
    if (auto* 按钮 = 对象.get_component<engine::button>(); 按钮 && 按钮->interactable) return 按钮;
    for (engine::scene_object* 子 : 对象.children())
        if (auto* 按钮 = 第一个按钮(*子)) return 按钮;
    return nullptr;
}

void 查找所属(engine::scene_object& 对象, std::string_view 名称, engine::scene_object*& 结果) {
    for (engine::scene_object* 子 : 对象.children()) {
        if (子->name() == 名称) 结果 = 子;
        if (!子->get_component<基础组件>()) 查找所属(*子, 名称, 结果);
    }
}

}  // namespace

engine::scene_object* 所属对象(engine::scene_object& 根, std::string_view 名称) {
    engine::scene_object* 结果 = 根.name() == 名称 ? &根 : nullptr;
    查找所属(根, 名称, 结果);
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

自动游玩::自动游玩(游戏场景& 场景) : 场景_(&场景) {}

void 自动游玩::每帧() {
    if (++帧数_ < 反应帧数) return;
    帧数_ = 0;
    if (场景_ && 场景_->所在场景 != 0 && 轻点一次()) ++点击次数_;
}

bool 自动游玩::轻点一次() {
    ++距招财猫_;
    return 处理打开的面板() || 点等待的顾客() || 点出事的设备() || 点垃圾() || 点金币() || 点前台收益() || 点招募() ||
           看招财猫广告();
}

bool 自动游玩::点等待的顾客() {
    顾客* 顾客 = 场景_->当前等待上机顾客.get();
    if (!顾客 || !顾客->可以上机) return false;
    return 按下按钮(顾客->object(), "点击区域");
}

// A broken or hacked machine shows its overlay; that is what the player reacts to.
bool 自动游玩::点出事的设备() {
    for (const auto& [编号, 设备] : 场景_->设备字典) {
        if (!设备) continue;
        engine::scene_object* 遮罩 = 所属对象(设备->object(), "设备损坏");
        if (遮罩 && 遮罩->active_in_hierarchy() && 点击(设备->object())) return true;
    }
    return false;
}

bool 自动游玩::点垃圾() {
    for (const auto& 垃圾 : 场景_->垃圾列表)
        if (垃圾 && !垃圾->不可点击 && 点击(垃圾->object())) return true;
    return false;
}

bool 自动游玩::点金币() {
    for (const auto& [编号, 设备] : 场景_->设备字典) {
        if (!设备) continue;
        for (engine::scene_object* 子 : 设备->object().children())
            if (子->get_component<掉落金币>() && 点击(*子)) return true;
    }
    return false;
}

bool 自动游玩::点前台收益() {
    const 游戏存档数据* 存档 = 场景_->cd();
    return 存档 && 存档->前台待领取收益 > 0 && 按("前台金币收益");
}

// Worth it only while a machine stands free and nobody is waiting to be seated.
bool 自动游玩::点招募() {
    if (场景_->当前存在顾客数量 >= 招募上限 || 场景_->当前等待上机顾客 || !场景_->待上机顾客列表.empty()) return false;
    for (const auto& [编号, 设备] : 场景_->设备字典)
        if (设备 && 设备->设备数据 && 设备->设备数据->主机等级 > 0 && 设备->空闲 && !设备->损坏中) return 按("招募顾客");
    return false;
}

bool 自动游玩::按(std::string_view 名称) { return 按下按钮(场景_->object(), 名称); }

// A panel in front of the arcade is dealt with before anything behind it.
bool 自动游玩::处理打开的面板() {
    for (engine::scene_object* 子 : 场景_->object().children()) {
        const auto* 面板 = 子->get_component<::面板>();
        if (!面板 || !面板->已打开()) continue;
        if (子->name() == "新闻面板") return 读新闻(*子);
        if (子->name() == "离线收益面板") return 领离线收益(*子);
        return 关上(*子);
    }
    return false;
}

bool 自动游玩::读新闻(engine::scene_object& 面板) {
    return 按下按钮(面板, "领取收益按钮") || 按下按钮(面板, "关闭");
}

// The double amount is worth an advert; when none comes the single amount is better than nothing.
bool 自动游玩::领离线收益(engine::scene_object& 面板) {
    engine::scene_object* 金额 = 所属对象(面板, "收益文本");
    const auto* 文本 = 金额 ? 金额->get_component<engine::text_label>() : nullptr;
    if (!文本 || 文本->text == "0") {
        双倍尝试次数_ = 0;
        return 按下按钮(面板, "关闭面板");
    }
    if (双倍尝试次数_ < 双倍尝试上限) {
        ++双倍尝试次数_;
        return 按下按钮(面板, "双倍领取按钮");
    }
    return 按下按钮(面板, "领取按钮");
}

bool 自动游玩::关上(engine::scene_object& 面板) {
    for (std::string_view 名称 : {"关闭按钮", "关闭面板", "关闭"})
        if (按下按钮(面板, 名称)) return true;
    return false;
}

const char* 自动游玩::想看的招财猫广告() const {
    const 游戏存档数据* 存档 = 场景_->cd();
    if (!存档) return nullptr;
    if (!存档->自动拾取网费) return "广告1";
    if (!存档->永久加倍顾客刷新速度) return "广告4";
    if (!存档->临时加倍顾客刷新速度) return "广告3";
    if (存档->当前年份 * 12 + 存档->当前月份 != 金币广告月份_) return "广告2";
    return nullptr;
}

// Opens the lucky cat and starts the advert; the panel is closed on the next look, the reward comes
// when the video has been watched.
bool 自动游玩::看招财猫广告() {
    if (距招财猫_ < 招财猫间隔) return false;
    const char* 广告 = 想看的招财猫广告();
    if (!广告) return false;
    距招财猫_ = 0;
    if (!按("招财猫")) return false;
    engine::scene_object* 面板 = 所属对象(场景_->object(), "招财猫广告");
    if (!面板 || !按下按钮(*面板, 广告)) return true;
    if (std::string_view(广告) == "广告2") 金币广告月份_ = 场景_->cd()->当前年份 * 12 + 场景_->cd()->当前月份;
    return true;
}
