// Affix rolls, grades and texts. The per-type constants are single-precision tables indexed by type.
#include "data/设备词条.h"

#include <array>

#include "data/数值.h"
#include "services/方法.h"

namespace {

struct 类型常数 {
    std::string_view 名称;
    bool 整数;          // rolled as a whole number
    float 最小值;
    float 最大值;
    float 负最小值;     // kept as its own constant, as the position formula uses it
    float 宽度;         // max − min, kept as its own constant
    float 固定步长;     // the fixed level-up step
    std::string_view 效果;      // the card's middle line
    std::string_view 可选前缀;  // the offer description's lead
};

constexpr std::array<类型常数, 词条类型数量> 常数表{{
    {"外设", true, 5, 20, -5, 15, 7, "赚速", "直接增加赚速："},
    {"配置", false, 0.02f, 0.08f, -0.02f, 0.06f, 0.03f, "赚速", "比例增加赚速："},
    {"服务", true, 50, 200, -50, 150, 75, "收益", "直接增加顾客单次收益："},
    {"会员", false, 0.05f, 0.2f, -0.05f, 0.15f, 0.07f, "收益", "比例增加顾客单次收益："},
    {"上头率", false, 0.05f, 0.2f, -0.05f, 0.15f, 0.07f, "收益暴击", "顾客单次收益暴击率："},
    {"沉浸感", false, 0.1f, 0.4f, -0.1f, 0.3f, 0.15f, "收益暴伤", "顾客单次收益爆伤："},
    {"装饰", true, 100, 400, -100, 300, 150, "人气", "固定人气增加："},
    {"灯光", false, 0.02f, 0.08f, -0.02f, 0.06f, 0.03f, "人气", "比例人气增加："},
}};

const 类型常数* 常数(词条类型 类型) {
    const auto i = static_cast<std::int32_t>(类型);
    return i >= 0 && i < 词条类型数量 ? &常数表[static_cast<std::size_t>(i)] : nullptr;
}

struct 品质 {
    float 上限;
    std::string_view 颜色;
};

// Grades 1 to 5 by upper bound (inclusive); above the last bound is grade 6.
constexpr std::array<品质, 5> 品质表{{
    {0.16f, "AAFF7F"},
    {0.33f, "66CCFF"},
    {0.5f, "CC99FF"},
    {0.66f, "FFFF66"},
    {0.83f, "FFCC66"},
}};
constexpr std::string_view 最高品质颜色 = "FF6666";

// Whole-number types show the value as it is, the others as a percentage.
std::string 数值文本(const 类型常数& c, float 数值) { return c.整数 ? 常规文本(数值) : 百分比文本(数值); }

}  // namespace

std::string 词条类型名称(词条类型 类型) {
    if (const 类型常数* c = 常数(类型)) return std::string(c->名称);
    return std::to_string(static_cast<std::int32_t>(类型));
}

设备词条::设备词条(词条类型 类型_, float 数值_) : 类型(类型_), 等级(0), 数值(数值_) {}

void 设备词条::随机词条() {
    类型 = static_cast<词条类型>(方法::随机数(0, 词条类型数量 - 1));
    const 类型常数& c = *常数(类型);
    数值 = c.整数 ? static_cast<float>(方法::随机数(static_cast<int>(c.最小值), static_cast<int>(c.最大值)))
                  : 方法::随机数(c.最小值, c.最大值);
    计算词条等级();
    方法::打印(std::to_string(等级));
    方法::打印(词条颜色);
}

void 设备词条::计算词条等级() {
    const float p = 获取数值百分比();
    for (std::size_t i = 0; i < 品质表.size(); ++i) {
        if (p <= 品质表[i].上限) {
            品质等级 = static_cast<std::int32_t>(i) + 1;
            词条颜色 = std::string(品质表[i].颜色);
            return;
        }
    }
    品质等级 = static_cast<std::int32_t>(品质表.size()) + 1;
    词条颜色 = std::string(最高品质颜色);
}

float 设备词条::获取数值百分比() const {
    const 类型常数* c = 常数(类型);
    return c ? (数值 + c->负最小值) / c->宽度 : 0.0f;
}

std::string 设备词条::可选展示文本() const {
    const 类型常数* c = 常数(类型);
    return c ? std::string(c->可选前缀) + 数值文本(*c, 数值) : std::string();
}

std::string 设备词条::词条展示文本() const {
    const 类型常数* c = 常数(类型);
    if (!c) return {};
    return std::string(c->名称) + "\n" + std::string(c->效果) + "\n+" + 数值文本(*c, 数值);
}

void 设备词条::固定等级加一() {
    饱和累加(等级, 1);
    if (const 类型常数* c = 常数(类型)) 数值 += c->固定步长;
}

std::string 设备词条::词条等级文本() const { return 词条类型名称(类型) + std::to_string(等级) + "级"; }
