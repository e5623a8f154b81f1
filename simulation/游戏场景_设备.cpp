// The scene's machines: every machine record of the save bound to its scene object on entering the
// arcade, and the upgrade panel opened for a tapped machine.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/游戏存档数据.h"
#include "data/设备类.h"
#include "platform/log.h"
#include "simulation/场景设备.h"
#include "simulation/游戏场景.h"
#include "simulation/面板.h"


namespace {

using 设备查找 = std::function<场景设备*(const std::string& 对象名字)>;

// A record whose object is missing is left out of the dictionary, so no customer, incident or panel
// ever reaches it; the rest of the arcade runs on.
void 绑定设备(engine::ordered_map<int, engine::ref<场景设备>>& 设备字典,
              const std::vector<std::shared_ptr<设备类>>& 列表, const 设备查找& 查找) {
    for (const auto& 记录 : 列表) {
        场景设备* 设备 = 查找(记录->主机名称);
        if (!设备) {
            engine::log_warning("设备 " + 记录->主机名称 + "（主机ID " + std::to_string(记录->主机ID) +
                                "）在场景中没有对应的设备对象，已跳过");
            continue;
        }
        设备字典.insert_or_assign(记录->主机ID, engine::ref<场景设备>(设备));
        设备->更新(记录);
    }
}

}  // namespace

void 游戏场景::初始化设备() {
    初始化街机设备();
    初始化vr设备();
    初始化主机设备();
}

void 游戏场景::初始化街机设备() {
    绑定设备(设备字典, cd()->街机列表(), [this](const std::string& 名) { return 组件<场景设备>(名); });
}

void 游戏场景::初始化vr设备() {
    绑定设备(设备字典, cd()->vr列表(), [this](const std::string& 名) { return 组件<场景设备>(名); });
}

void 游戏场景::初始化主机设备() {
    绑定设备(设备字典, cd()->主机列表(), [this](const std::string& 名) { return 组件<场景设备>(名); });
}

void 游戏场景::打开升级设备面板(场景设备* 场景设备) {
    if (auto* 面板 = 组件<设备面板>("升级解锁设备面板")) {
        禁用滑动检测 = true;
        面板->打开面板(场景设备);
    }
}
