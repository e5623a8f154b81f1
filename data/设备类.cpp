// Machine levels, affix offers and the values that follow from level and affixes, in single
// precision with each term truncated toward zero as the game computes them.
#include "data/设备类.h"

#include "data/数值.h"
#include "services/方法.h"

namespace {

constexpr int 每次词条升级数 = 2;

// The levels at which every installed affix gets a fixed level-up.
bool 是固定升级等级(std::int32_t 等级) { return 等级 == 25 || 等级 == 50; }

// trunc((1 + 比例) × float(基础 × 等级)) + trunc(固定), the shape of both 赚速 and 人气.
std::int32_t 等级数值(std::int32_t 基础, std::int32_t 等级, float 比例, float 固定) {
    // The product wraps like the game's int arithmetic; it is far from the limits in practice.
    const auto 乘积 = static_cast<std::int32_t>(static_cast<std::int64_t>(基础) * 等级);
    const float 等级部分 = (比例 + 1) * static_cast<float>(乘积);
    return 饱和相加(截断取整(等级部分), 截断取整(固定));
}

}  // namespace

设备类::设备类() { 补全词条(); }

std::vector<词条类型> 设备类::缺少词条() const {
    std::vector<词条类型> 缺少;
    for (std::int32_t i = 0; i < 词条类型数量; ++i)
        if (!词条字典.contains(static_cast<词条类型>(i))) 缺少.push_back(static_cast<词条类型>(i));
    return 缺少;
}

std::vector<词条类型> 设备类::补全词条() {
    std::vector<词条类型> 补上 = 缺少词条();
    if (补上.empty()) return 补上;
    engine::ordered_map<词条类型, 设备词条> 完整;
    for (std::int32_t i = 0; i < 词条类型数量; ++i) {
        const auto 类型 = static_cast<词条类型>(i);
        const auto 已装 = 词条字典.find(类型);
        完整.insert_or_assign(类型, 已装 == 词条字典.end() ? 设备词条(类型, 0) : 已装->second);
    }
    // An entry of a type the game does not know adds nothing; it stays, after the others.
    for (const auto& [类型, 词条] : 词条字典)
        if (!完整.contains(类型)) 完整.insert_or_assign(类型, 词条);
    词条字典 = std::move(完整);
    return 补上;
}

void 设备类::升级() {
    饱和累加(主机等级, 1);
    饱和累加(升级次数, 1);
    if (升级次数 >= 每次词条升级数) {
        升级次数 = 0;
        有可选词条 = true;
        刷新可选词条();
    }
    if (是固定升级等级(主机等级)) 全词条等级加一();
}

void 设备类::刷新可选词条() {
    auto 选项 = std::make_shared<std::vector<设备词条>>(3);
    for (设备词条& 词条 : *选项) 词条.随机词条();
    当前可选词条数组 = std::move(选项);
}

void 设备类::全词条等级加一() {
    for (auto& [类型, 词条] : 词条字典) 词条.固定等级加一();
}

std::string 设备类::贴图动画() const {
    const std::int32_t 等级 = 主机等级;
    if (主机类型 == 1) {
        if (等级 < 10) return "等级1";
        if (等级 < 20) return "等级2";
        if (等级 < 35) return "等级3";
        if (等级 < 40) return "等级4";
        return "等级5";
    }
    if (等级 < 1) return "等级1";
    if (等级 < 10) return "等级2";
    if (等级 < 20) return "等级3";
    if (等级 < 30) return "等级4";
    if (等级 < 40) return "等级5";
    return "等级6";
}

float 设备类::词条数值(词条类型 类型) const {
    // A save from elsewhere may lack a type; it then adds nothing.
    const auto it = 词条字典.find(类型);
    return it == 词条字典.end() ? 0.0f : it->second.数值;
}

std::int32_t 设备类::赚速() const {
    return 等级数值(基础赚速, 主机等级, 词条数值(词条类型::配置), 词条数值(词条类型::外设));
}

std::int32_t 设备类::人气() const {
    return 等级数值(基础人气, 主机等级, 词条数值(词条类型::灯光), 词条数值(词条类型::装饰));
}

std::int32_t 设备类::升级价格() const {
    const float 倍数 = 方法::幂(每级增加倍率, static_cast<float>(主机等级 - 1));
    return 截断取整(static_cast<float>(基础升级价格) * 倍数);
}

std::int32_t 设备类::刷新词条价格() const {
    return 饱和相加(0, static_cast<std::int64_t>(主机等级) * 200);
}
