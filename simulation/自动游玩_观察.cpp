// Reading the arcade for the automatic player.
#include "simulation/自动游玩_观察.h"

#include <string_view>

#include "data/游戏存档数据.h"
#include "data/游戏类.h"
#include "data/设备类.h"
#include "simulation/场景设备.h"
#include "simulation/游戏场景.h"

// Read-only checks on the scene and save: an object's hall is the nearest hall name on its parent
// chain, itself included, and 可以点到 feeds that number to 厅已解锁, where 0 and 1 count as open.
int 所在厅(const engine::scene_object& 对象) {
    for (const engine::scene_object* o = &对象; o; o = o->parent()) {
        const std::string_view 名 = o->name();
        if (名 == "街机厅") return 1;
        if (名 == "vr厅") return 2;
        if (名 == "主机厅") return 3;
    }
    return 0;
}

// Machine kinds and halls number console and VR the opposite way round, so kind 2 gives hall 3.
int 设备所在厅(int 主机类型) { return 主机类型 == 2 ? 3 : 主机类型 == 3 ? 2 : 1; }

bool 厅已解锁(const 游戏存档数据& 存档, int 厅) {
    if (厅 == 2) return 存档.vr房已解锁;
    if (厅 == 3) return 存档.主机房已解锁;
    return true;
}

bool 可以点到(const 游戏场景& 场景, const engine::scene_object& 对象) {
    const 游戏存档数据* 存档 = 场景.cd();
    return 存档 && 厅已解锁(*存档, 所在厅(对象));
}

bool 有空闲设备(const 游戏场景& 场景, const 游戏类* 想玩的游戏) {
    if (!想玩的游戏 || !想玩的游戏->已解锁) return false;
    for (const auto& [编号, 引用] : 场景.设备字典) {
        const 场景设备* 设备 = 引用.get();
        // Level 0 is a machine still to be unlocked, so it never counts as free.
        if (设备 && 设备->设备数据 && 设备->设备数据->主机类型 == 想玩的游戏->游戏类型 &&
            设备->设备数据->主机等级 > 0 && 设备->空闲 && !设备->损坏中)
            return true;
    }
    return false;
}
