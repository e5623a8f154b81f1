// Staff behaviour: idling, walking to idle spots and to incidents along breadth-first routes, and what
// each kind does on the spot — the clerk calls the desk customer, the cleaner sweeps garbage, the
// network administrator repairs damaged machines and the guard ends hacks.
#include "simulation/员工.h"

#include <string>

#include "platform/animator.h"
#include "platform/log.h"
#include "platform/world.h"
#include "simulation/垃圾.h"
#include "simulation/场景设备.h"
#include "simulation/当前场景.h"
#include "simulation/走路.h"

namespace {

float 帧时间() { return engine::world::current().delta_time(); }

}  // namespace

void 员工::onFrame() {
    switch (行为) {
    case 员工行为::发呆:
        if (检测是否有需要处理的事件()) return;
        if (发呆倒计时 > 0) 发呆倒计时 -= 帧时间();
        if (发呆倒计时 <= 0) {
            engine::log_info("发呆结束,开始前往新的发呆地点");
            前往新的发呆地点();
        }
        return;
    case 员工行为::移动:
        if (!站在点位上())
            走一步();
        else if (!检测是否有需要处理的事件())
            更新移动位置();
        return;
    case 员工行为::处理事件移动:
        if (!站在点位上())
            走一步();
        else
            更新移动位置();
        return;
    case 员工行为::处理事件:
        return;
    }
}

void 员工::更新出生位置(const std::string& 位置, engine::scene_object* 位置父级) {
    出生(位置, 位置父级, g->get_component<engine::animator>());
}

void 员工::出生(const std::string& 位置, engine::scene_object* 位置父级, engine::animator* 动画) {
    // Whatever the member was doing is abandoned, a sweep under way included.
    stop_all_routines();
    所在位置 = 位置;
    if (位置父级) g->set_parent(位置父级, false);
    if (rt) rt->anchored_position = {0, 0};
    动画器 = 动画;
    开始发呆();
}

engine::animator* 员工::角色动画器() { return 组件<engine::animator>("角色"); }

void 员工::开始发呆() {
    engine::log_info("开始发呆");
    行为 = 员工行为::发呆;
    发呆倒计时 = 发呆秒数;
    播放动画("待机");
}

void 员工::前往新的发呆地点() {
    游戏场景* 场景 = 当前场景();
    if (!场景) return;
    const std::string 目标 = 场景->选择随机点位(所在位置, 0).first;
    移动路径 = 场景->计算最短路径(所在位置, 目标);
    engine::log_info(std::to_string(移动路径.size()));
    if (移动路径.empty()) {
        开始发呆();
        return;
    }
    移动路径索引 = -1;
    行为 = 员工行为::移动;
    播放动画("走路");
    更新移动位置();
}

void 员工::更新移动位置() {
    移动路径索引 += 1;
    if (移动路径索引 < static_cast<int>(移动路径.size())) {
        当前移动点位元素 = 移动路径[static_cast<std::size_t>(移动路径索引)];
        engine::scene_object* 点位 = 当前移动点位元素.get();
        if (!点位) return;
        所在位置 = 点位->name();
        g->set_parent(点位, true);
        if (engine::scene_object* 角色 = 获取对象("角色")) 转向(*角色, rt->anchored_position.x, 0);
        return;
    }
    if (行为 == 员工行为::移动) {
        engine::log_info("到达新的发呆地点");
        开始发呆();
    } else {
        engine::log_info("到达处理事件地点");
        行为 = 员工行为::处理事件;
        开始处理事件();
    }
}

bool 员工::检测是否有需要处理的事件() { return false; }

void 员工::开始处理事件() {}

void 员工::更新位置(const std::string& 位置) { 所在位置 = 位置; }

bool 员工::前往处理事件(const std::string& 目标) {
    游戏场景* 场景 = 当前场景();
    if (!场景) return false;
    engine::log_info("触发处理事件");
    移动路径 = 场景->计算最短路径(所在位置, 目标);
    if (移动路径.empty()) {
        开始发呆();
        return false;
    }
    engine::log_info("开始前往处理事件地点");
    移动路径索引 = -1;
    行为 = 员工行为::处理事件移动;
    播放动画("走路");
    更新移动位置();
    return true;
}

bool 员工::站在点位上() const { return 已到达(rt->anchored_position, {0, 0}); }

void 员工::走一步() { rt->anchored_position = 移向(rt->anchored_position, {0, 0}, 移动速度 * 帧时间()); }

void 员工::播放动画(const std::string& 状态) {
    if (engine::animator* 动画 = 动画器.get()) 动画->play(状态);
}

void 员工_前台::onFrame() {
    if (行为倒计时 <= 0) {
        行为倒计时 = 安排间隔;
        if (游戏场景* 场景 = 当前场景()) 场景->前台安排顾客上机();
    } else {
        行为倒计时 -= engine::world::current().delta_time();
    }
}

void 员工_保洁::更新出生位置(const std::string& 位置, engine::scene_object* 位置父级) {
    出生(位置, 位置父级, 角色动画器());
}

bool 员工_保洁::检测是否有需要处理的事件() {
    游戏场景* 场景 = 当前场景();
    垃圾 = 场景 ? 场景->获取垃圾() : nullptr;
    if (!垃圾) return false;
    前往处理事件(垃圾->所在位置);
    return true;
}

void 员工_保洁::开始处理事件() {
    播放动画("待机");
    start_routine(清理携程());
}

engine::routine 员工_保洁::清理携程() {
    if (垃圾) {
        垃圾->等待保洁清理();
        播放动画("扫地");
        for (float 剩余 = 扫地秒数; 剩余 > 0 && 垃圾;) {
            co_await engine::wait_frame{};
            剩余 -= 帧时间();
        }
        // Taken by the player before the sweep ended: no second reward.
        if (垃圾) {
            if (游戏场景* 场景 = 当前场景()) 场景->清理垃圾(垃圾.get());
            垃圾 = nullptr;
        }
    }
    播放动画("待机");
    开始发呆();
}

void 员工_网管::更新出生位置(const std::string& 位置, engine::scene_object* 位置父级) {
    移动速度 = 速度;
    出生(位置, 位置父级, 角色动画器());
}

bool 员工_网管::检测是否有需要处理的事件() {
    游戏场景* 场景 = 当前场景();
    损坏设备 = 场景 ? 场景->获取损坏设备() : nullptr;
    if (!损坏设备 || !损坏设备->损坏中) return false;
    前往处理事件(损坏设备->g->name());
    return true;
}

void 员工_网管::开始处理事件() {
    播放动画("待机");
    // Repaired by the player meanwhile, it is repaired (and paid) once more, as the game always did.
    if (损坏设备) 损坏设备->修复();
    开始发呆();
}

void 员工_保安::更新出生位置(const std::string& 位置, engine::scene_object* 位置父级) {
    移动速度 = 速度;
    // A run to a hack abandoned by the placement takes its anger marks with it.
    设置对象显隐("冒火", false);
    设置对象显隐("生气", false);
    出生(位置, 位置父级, 角色动画器());
}

bool 员工_保安::检测是否有需要处理的事件() {
    游戏场景* 场景 = 当前场景();
    破解设备 = 场景 ? 场景->获取破解设备() : nullptr;
    if (!破解设备) return false;
    if (!破解设备->破解中 || 破解设备->空闲 || !破解设备->顾客已上机) return false;
    if (前往处理事件(破解设备->g->name())) {
        设置对象显隐("冒火", true);
        设置对象显隐("生气", true);
    }
    return true;
}

void 员工_保安::开始处理事件() {
    播放动画("待机");
    设置对象显隐("冒火", false);
    设置对象显隐("生气", false);
    if (破解设备) 破解设备->修复();
    开始发呆();
}
