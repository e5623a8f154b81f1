// Garbage: tapped away by the player unless the cleaner is already on it.
#include "simulation/垃圾.h"

#include "simulation/当前场景.h"
#include "simulation/游戏场景.h"

void 垃圾::按钮点击事件(const std::string& 按钮名称) {
    (void)按钮名称;
    if (不可点击) return;
    if (游戏场景* 场景 = 当前场景()) 场景->清理垃圾(this);
}

void 垃圾::更新位置(const std::string& 垃圾存在点位) { 所在位置 = 垃圾存在点位; }

void 垃圾::等待保洁清理() { 不可点击 = true; }

void 垃圾::销毁() { 销毁对象(""); }
