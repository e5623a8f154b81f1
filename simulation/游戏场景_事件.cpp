// Incidents and staff placement: the 60-second incident roll with its caps (garbage, damage, hacks),
// finding incidents for the staff, cleaning up, and placing the hired staff.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "data/游戏存档数据.h"
#include "data/设备类.h"
#include "platform/log.h"
#include "platform/world.h"
#include "services/方法.h"
#include "services/资源管理.h"
#include "simulation/员工.h"
#include "simulation/垃圾.h"
#include "simulation/场景设备.h"
#include "simulation/游戏场景.h"

namespace {

constexpr float 事件间隔 = 60;
constexpr int 清理奖励 = 100;

enum class 事件种类 { 垃圾 = 0, 损坏 = 1, 破解 = 2 };

// Unlocked machines that are neither damaged nor hacked, busy ones included, in dictionary order.
std::vector<场景设备*> 可出事设备(const engine::ordered_map<int, engine::ref<场景设备>>& 设备字典) {
    std::vector<场景设备*> 候选;
    for (const auto& [主机ID, 引用] : 设备字典) {
        场景设备* 设备 = 引用.get();
        if (设备 && 设备->设备数据 && 设备->设备数据->主机等级 > 0 && !设备->损坏中 && !设备->破解中)
            候选.push_back(设备);
    }
    return 候选;
}

template <class T>
T* 随机一个(const std::vector<engine::ref<T>>& 列表) {
    if (列表.empty()) return nullptr;
    return 列表[static_cast<std::size_t>(方法::随机数(0, static_cast<int>(列表.size()) - 1))].get();
}

// A hired member starts idling at a random numbered waypoint.
void 安置(游戏场景& 场景, 员工* 员工) {
    if (!员工) return;
    const auto [点位名, 点位] = 场景.选择随机点位(std::nullopt, 0);
    员工->更新出生位置(点位名, 点位);
}

场景设备* 随机一个(const std::vector<场景设备*>& 列表) {
    return 列表[static_cast<std::size_t>(方法::随机数(0, static_cast<int>(列表.size()) - 1))];
}

}  // namespace

void 游戏场景::刷新事件() {
    if (事件倒计时 > 0) {
        事件倒计时 -= engine::world::current().delta_time();
        return;
    }
    switch (static_cast<事件种类>(方法::随机数(0, 2))) {
    case 事件种类::垃圾:
        if (当前垃圾数量 < 垃圾最大数量) {
            事件倒计时 = 事件间隔;
            当前垃圾数量 += 1;
            创建垃圾();
        }
        break;
    case 事件种类::损坏:
        if (当前损坏机器数量 < 损坏机器最大数量) {
            事件倒计时 = 事件间隔;
            损坏机器();
        }
        break;
    case 事件种类::破解:
        if (!当前被破解机器) {
            事件倒计时 = 事件间隔;
            破解机器();
        }
        break;
    }
}

void 游戏场景::创建垃圾() {
    const auto [点位名, 点位] = 选择随机点位(std::nullopt, 0);
    const std::string 模板 = "垃圾/垃圾" + std::to_string(方法::随机数(1, 2));
    资源管理::预制体(模板, 点位, [this, 名称 = 点位名](engine::scene_object* 对象) {
        auto* 片 = 对象->get_component<垃圾>();
        if (!片) {
            engine::log_warning("对象 " + 对象->name() + " 上未找到 垃圾 组件");
            return;
        }
        片->更新位置(名称);
        垃圾列表.emplace_back(片);
    });
}

垃圾* 游戏场景::获取垃圾() { return 随机一个(垃圾列表); }

void 游戏场景::清理垃圾(垃圾* 垃圾) {
    // A piece is paid once: a tap and the cleaner in the same frame find it gone the second time.
    const auto 位置 = std::find(垃圾列表.begin(), 垃圾列表.end(), engine::ref<::垃圾>(垃圾));
    if (!垃圾 || 位置 == 垃圾列表.end()) return;
    当前垃圾数量 -= 1;
    创建金币(垃圾->g, 清理奖励);
    垃圾列表.erase(位置);
    垃圾->销毁();
}

void 游戏场景::损坏机器() {
    const auto 候选 = 可出事设备(设备字典);
    if (候选.empty()) return;
    场景设备* 设备 = 随机一个(候选);
    损坏机器列表.emplace_back(设备);
    当前损坏机器数量 += 1;
    设备->被损坏();
}

场景设备* 游戏场景::获取损坏设备() { return 随机一个(损坏机器列表); }

void 游戏场景::破解机器() {
    const auto 候选 = 可出事设备(设备字典);
    if (候选.empty() || 当前被破解机器) return;
    场景设备* 设备 = 随机一个(候选);
    当前被破解机器 = 设备;
    设备->破解中 = true;
}

场景设备* 游戏场景::获取破解设备() { return 当前被破解机器.get(); }

void 游戏场景::更新员工() {
    更新前台();
    更新保洁();
    更新网管();
    更新保安();
}

void 游戏场景::更新前台() { 设置对象显隐("前台", cd()->前台解锁()); }

void 游戏场景::更新保洁() {
    const bool 已雇佣 = cd()->清洁工解锁();
    设置对象显隐("保洁", 已雇佣);
    if (已雇佣) 安置(*this, 组件<员工_保洁>("保洁"));
}

void 游戏场景::更新网管() {
    const bool 已雇佣 = cd()->网管解锁();
    设置对象显隐("网管", 已雇佣);
    if (已雇佣) 安置(*this, 组件<员工_网管>("网管"));
}

void 游戏场景::更新保安() {
    const bool 已雇佣 = cd()->保安解锁();
    设置对象显隐("保安", 已雇佣);
    if (已雇佣) 安置(*this, 组件<员工_保安>("保安"));
}
