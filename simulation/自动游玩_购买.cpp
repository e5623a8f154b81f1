// The automatic player's spending: the cheapest useful purchase it can afford, bought as a player
// buys it — a machine tapped and its upgrade button, a shop opened from the menu, its card and the
// dialog's 确定, a hall's cover — and the best-graded affix of a waiting offer.
#include <string>

#include "data/员工类.h"
#include "data/活动类.h"
#include "data/游戏存档数据.h"
#include "data/游戏类.h"
#include "data/设备类.h"
#include "data/设施类.h"
#include "simulation/场景设备.h"
#include "simulation/游戏场景.h"
#include "simulation/自动游玩.h"
#include "simulation/自动游玩_观察.h"
#include "simulation/面板.h"

namespace {

// A hall opens for more coins than its price.
constexpr int 主机厅价格 = 100000;
constexpr int vr厅价格 = 1000000;

// The object when it is a panel that is showing.
bool 已打开(const engine::scene_object* 对象) {
    const 面板* 组件 = 对象 ? 对象->get_component<面板>() : nullptr;
    return 组件 && 组件->已打开();
}

// "可选词条1" … "可选词条3": the highest quality grade, the first of equals.
std::string 最好的词条(const 设备类& 设备) {
    int 最好 = 0;
    const auto& 可选 = *设备.当前可选词条数组;
    for (std::size_t i = 1; i < 可选.size(); ++i)
        if (可选[i].品质等级 > 可选[static_cast<std::size_t>(最好)].品质等级) 最好 = static_cast<int>(i);
    return "可选词条" + std::to_string(最好 + 1);
}

double 设备赚速(const 游戏存档数据& 存档) {
    double 合计 = 0;
    for (const auto& [类型, 列表] : 存档.设备字典)
        for (const auto& 设备 : 列表) 合计 += 设备->赚速();
    return 合计;
}

// An activity pays for itself when its extra earning over its run is more than its price.
bool 活动值得(const 活动类& 活动, double 设备赚速) {
    return (活动.活动赚速增益 - 1.0) * 设备赚速 * 活动.持续时间 / 60.0 > 活动.举办价格;
}

using 购买 = 自动游玩::购买;

购买 设备购买(购买::种类 类别, int 价格, int 厅, std::string 设备名) {
    购买 b;
    b.类别 = 类别;
    b.价格 = 价格;
    b.厅 = 厅;
    b.设备名 = std::move(设备名);
    return b;
}

购买 商店购买(int 价格, const char* 菜单按钮, const char* 面板名, std::string 卡片名) {
    购买 b;
    b.类别 = 购买::种类::商店;
    b.价格 = 价格;
    b.厅 = 0;
    b.菜单按钮 = 菜单按钮;
    b.面板名 = 面板名;
    b.卡片名 = std::move(卡片名);
    return b;
}

购买 房间购买(int 价格, int 厅) {
    购买 b;
    b.类别 = 购买::种类::房间;
    b.价格 = 价格;
    b.厅 = 厅;
    return b;
}

}  // namespace

// 找到[k] is the panel named 面板顺序[k]: the dialog, the machine panel, then the shops.
bool 自动游玩::处理购买面板(std::span<engine::scene_object* const, 购买面板数> 找到) {
    if (已打开(找到[0])) return 按下按钮(*找到[0], "确定");
    if (已打开(找到[1])) return 处理升级面板(*找到[1]);
    for (std::size_t k = 2; k < 找到.size(); ++k)
        if (已打开(找到[k])) return 处理商店面板(*找到[k], 面板顺序[k]);
    return false;
}

bool 自动游玩::处理升级面板(engine::scene_object& 面板) {
    const 设备类* 记录 = nullptr;
    for (const auto& [编号, 设备] : 场景_->设备字典)
        if (设备 && 设备->g->name() == 打开的设备_) 记录 = 设备->设备数据.get();
    // Whatever cannot be pressed here, the panel is closed rather than left standing.
    if (记录 && 记录->有可选词条 && 记录->当前可选词条数组 && !记录->当前可选词条数组->empty() &&
        按下按钮(面板, 最好的词条(*记录)))
        return true;
    const std::optional<购买> 目标 = 最便宜的购买();
    if (记录 && 目标 && 目标->类别 == 购买::种类::设备 && 目标->设备名 == 打开的设备_ && 买得起(*目标) &&
        按下按钮(面板, "升级按钮"))
        return true;
    return 按下按钮(面板, "关闭面板");
}

bool 自动游玩::处理商店面板(engine::scene_object& 面板, std::string_view 面板名) {
    const std::optional<购买> 目标 = 最便宜的购买();
    if (目标 && 目标->类别 == 购买::种类::商店 && 目标->面板名 == 面板名 && 买得起(*目标))
        if (engine::scene_object* 卡片 = 所属对象(面板, 目标->卡片名); 卡片 && 按下按钮(*卡片, "解锁按钮")) return true;
    return 按下按钮(面板, "关闭面板");
}

bool 自动游玩::花钱() {
    const std::optional<购买> 目标 = 最便宜的购买();
    if (!目标 || !买得起(*目标)) return false;
    switch (目标->类别) {
        case 购买::种类::设备:
        case 购买::种类::词条: {
            engine::scene_object* 设备 = 所属对象(场景_->object(), 目标->设备名);
            if (!设备) return false;
            打开的设备_ = 目标->设备名;
            return 去点(*设备);
        }
        case 购买::种类::商店: return 按(目标->菜单按钮);
        case 购买::种类::房间: return 前往(目标->厅) || 按("解锁房间按钮");
    }
    return false;
}

bool 自动游玩::买得起(const 购买& 目标) const { return 场景_->cd()->钱 >= 目标.价格; }

// Machines of open halls (a waiting offer first: it is free and blocks the machine's upgrades),
// games of open halls, facilities, staff, activities that pay for themselves, the next hall.
std::optional<自动游玩::购买> 自动游玩::最便宜的购买() const {
    const 游戏存档数据& 存档 = *场景_->cd();
    std::optional<购买> 最便宜;
    // Only a candidate cheaper than the best so far is spelled out with its names.
    const auto 考虑 = [&](int 价格, const auto& 做成) {
        if (!最便宜 || 价格 < 最便宜->价格) 最便宜 = 做成();
    };
    for (const auto& [编号, 设备] : 场景_->设备字典) {
        if (!设备 || !设备->设备数据) continue;
        const 设备类& 记录 = *设备->设备数据;
        const int 厅 = 设备所在厅(记录.主机类型);
        if (!厅已解锁(存档, 厅)) continue;
        const std::string& 设备名 = 设备->g->name();
        if (记录.有可选词条) {
            考虑(0, [&] { return 设备购买(购买::种类::词条, 0, 厅, 设备名); });
        } else if (记录.主机等级 < 设备类::最高等级) {
            const int 价格 = 记录.主机等级 == 0 ? 记录.解锁价格 : 记录.升级价格();
            考虑(价格, [&] { return 设备购买(购买::种类::设备, 价格, 厅, 设备名); });
        }
    }
    const auto 商店 = [&](int 价格, const char* 菜单按钮, const char* 面板名, const auto& 卡片名) {
        考虑(价格, [&] { return 商店购买(价格, 菜单按钮, 面板名, 卡片名()); });
    };
    for (const auto& [类型, 列表] : 存档.游戏字典)
        for (const auto& 游戏 : 列表)
            if (!游戏->已解锁 && 厅已解锁(存档, 设备所在厅(游戏->游戏类型)))
                商店(游戏->游戏价格, "购买游戏", "购买游戏面板", [&] { return std::to_string(游戏->游戏ID); });
    for (const auto& 设施 : 存档.设施列表)
        if (!设施->已解锁)
            商店(设施->设施价格, "辅助设施", "设施面板", [&] { return std::to_string(设施->设施ID); });
    for (const auto& 员工 : 存档.员工列表)
        if (!员工->已解锁) 商店(员工->雇佣价格, "雇佣员工", "雇佣员工面板", [&] { return 员工->员工名称; });
    std::optional<double> 赚速;  // the same for every activity, so summed once
    const auto 全部赚速 = [&] {
        if (!赚速) 赚速 = 设备赚速(存档);
        return *赚速;
    };
    for (const auto& 活动 : 存档.活动列表)
        if (!活动->已解锁 && 活动值得(*活动, 全部赚速()))
            商店(活动->举办价格, "举办活动", "举办活动面板", [&] { return std::to_string(活动->活动ID); });
    if (!存档.主机房已解锁)
        考虑(主机厅价格 + 1, [] { return 房间购买(主机厅价格 + 1, 3); });
    else if (!存档.vr房已解锁)
        考虑(vr厅价格 + 1, [] { return 房间购买(vr厅价格 + 1, 2); });
    return 最便宜;
}
