// Machines in the scene: binding to the save's record, the level animation by kind, damage, hacks,
// repairs and the tap that repairs or opens the upgrade panel.
#include "simulation/场景设备.h"

#include "data/设备类.h"
#include "platform/animator.h"
#include "simulation/当前场景.h"
#include "simulation/游戏场景.h"

namespace {

constexpr const char* 损坏遮罩 = "设备损坏";
constexpr const char* 未解锁状态 = "未解锁";
constexpr int 主机类型_主机 = 2;

}  // namespace

void 场景设备::更新(std::shared_ptr<设备类> 数据) {
    // An upgrade makes a broken or hacked machine work again; the scene's incident count and hack slot
    // follow as after a repair, or the caps would stay taken by a machine that works (no reward: no job).
    if (游戏场景* 场景 = 当前场景()) {
        if (损坏中) 场景->当前损坏机器数量 -= 1;
        if (破解中 && 场景->当前被破解机器.get() == this) 场景->当前被破解机器 = nullptr;
    }
    设备数据 = std::move(数据);
    空闲 = true;
    顾客已上机 = false;
    损坏中 = false;
    破解中 = false;
    设置对象显隐(损坏遮罩, false);
    更新显示贴图();
}

void 场景设备::更新显示贴图() {
    if (!已解锁())
        播放动画("", 未解锁状态);
    else if (设备数据->主机类型 == 主机类型_主机)
        播放动画("", g->name());
    else
        播放动画("", 设备数据->贴图动画());
}

void 场景设备::被损坏() {
    损坏中 = true;
    设置对象显隐(损坏遮罩, true);
    播放动画(损坏遮罩, "损坏");
}

void 场景设备::被破解() {
    设置对象显隐(损坏遮罩, true);
    播放动画(损坏遮罩, "破解");
}

void 场景设备::修复() {
    游戏场景* 场景 = 当前场景();
    if (损坏中) {
        损坏中 = false;
        if (场景) 场景->当前损坏机器数量 -= 1;
    }
    if (破解中) {
        破解中 = false;
        if (场景) 场景->当前被破解机器 = nullptr;
    }
    // Every repair pays, also one of a machine that already worked again.
    if (场景) 场景->创建金币(g, 修复奖励);
    设置对象显隐(损坏遮罩, false);
}

void 场景设备::按钮点击事件(const std::string& 按钮名称) {
    (void)按钮名称;
    if (损坏中 || 破解中) {
        修复();
        return;
    }
    游戏场景* 场景 = 当前场景();
    if (!场景) return;
    场景->播放音效("按钮点击");
    场景->打开升级设备面板(this);
}

engine::scene_object* 场景设备::获取对象元素(const std::string& 名称) { return 获取对象(名称); }

void 场景设备::播放动画(const std::string& 对象名字, const std::string& 状态) {
    engine::animator* 动画 = 组件<engine::animator>(对象名字.empty() ? g->name() : 对象名字);
    if (动画) 动画->play(状态);
}

bool 场景设备::已解锁() const { return 设备数据 && 设备数据->主机等级 > 0; }

void 场景设备_街机::更新显示贴图() { 播放动画("", 已解锁() ? 设备数据->贴图动画() : 未解锁状态); }

void 场景设备_主机::更新显示贴图() { 播放动画("", 已解锁() ? g->name() : 未解锁状态); }

void 场景设备_vr::更新显示贴图() { 播放动画("设备", 已解锁() ? 设备数据->贴图动画() : 未解锁状态); }
