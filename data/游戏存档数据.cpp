// A new save from the tables, the derived values in the game's own arithmetic (int sums that stop at
// the ends of the range, single-precision products truncated toward zero) and the hot-game redraw.
#include "data/游戏存档数据.h"

#include <array>
#include <cmath>
#include <sstream>
#include <string>

#include "data/数值.h"
#include "data/数据.h"
#include "platform/log.h"
#include "services/方法.h"

namespace {

// Builds a new save by copying the table records into the save's own lists, so that play changes
// the copies and leaves the tables as loaded. Games and machines are grouped by kind, while staff
// keep the table's order, since they are read by position. Popularity, earning speed, customer
// rate and rank are not stored but worked out from those lists on each call, most of them starting
// from 人气(). For a save read from disk, 补全设备词条 and 校正网费倍率 mend values before play, and 更新本月热门游戏
// redraws the hot slots.
constexpr std::int32_t 起始金钱 = 1000;
constexpr std::int32_t 初始主机ID = 1;
// Kinds as the tables number them. The room-named lists do not follow them: vr列表 and vr游戏列表
// hold kind 2, 主机列表 and 主机游戏列表 kind 3, as the game has always read them.
constexpr std::int32_t 种类1 = 1, 种类2 = 2, 种类3 = 3;
constexpr std::size_t 热门位数 = 3;

// The one way a configuration record becomes the save's own copy.
template <class T>
std::shared_ptr<T> 副本(const std::shared_ptr<T>& 源) {
    return 方法::深拷贝(源);
}

// Keeps the dictionary's order, on which 前台解锁 and its three siblings depend. A record without a
// copy is left out, so the ones after it move up.
template <class 字典, class 列表>
void 复制全部(const 字典& 源, 列表& 目标) {
    for (const auto& [键, 记录] : 源) {
        if (auto 拷贝 = 副本(记录)) 目标.push_back(std::move(拷贝));
    }
}

// Returns a reference, so a missing kind needs an object that outlives the call: one shared empty
// list per record type.
template <class T>
const std::vector<std::shared_ptr<T>>& 按类型(const engine::ordered_map<std::int32_t, std::vector<std::shared_ptr<T>>>& 字典,
                                         std::int32_t 类型) {
    static const std::vector<std::shared_ptr<T>> 空;
    const auto it = 字典.find(类型);
    return it == 字典.end() ? 空 : it->second;
}

// A position past the end or a null record counts as not hired.
bool 员工已雇佣(const std::vector<std::shared_ptr<员工类>>& 员工列表, std::size_t 位置) {
    return 位置 < 员工列表.size() && 员工列表[位置] && 员工列表[位置]->已解锁;
}

struct 刷新档 {
    std::int32_t 人气上限;  // inclusive
    float 无加倍;
    float 加倍;
};

// 刷出顾客速度 takes the first row whose limit is not exceeded, so the limits must rise: popularity 500
// gives 11, 501 gives 10.
constexpr std::array<刷新档, 6> 刷新表{{
    {100, 12, 3.5f},
    {500, 11, 3.25f},
    {1500, 10, 3},
    {5000, 9, 2.75f},
    {20000, 8, 2.5f},
    {50000, 7, 2.25f},
}};
// Used above the last limit; its own limit of 0 is not read.
constexpr 刷新档 最高刷新档{0, 6, 2};

// Chance in percent that hot slot 1, 2 or 3 changes at a new month.
constexpr std::array<int, 热门位数> 热门替换概率{10, 20, 50};
// Indexed by slot like 热门替换概率, so both must have one entry per hot slot.
constexpr std::array<float, 热门位数> 热门加成{1.0f, 0.6f, 0.3f};

std::string 游戏名(const std::shared_ptr<游戏类>& 游戏) { return 游戏 ? 游戏->游戏名称 : std::string(); }

}  // namespace

游戏存档数据::游戏存档数据(std::int32_t 存档类型, std::string_view 存档名称) : 基础存档数据(存档类型, 存档名称) {
    存档ID = std::string(游戏存档ID);
    新存档 = true;
    钱 = 起始金钱;
    基础人气 = 0;
    // Without the tables the save is still built, only with empty lists; 初始化本月热门游戏 then logs an
    // error and leaves its three slots null.
    if (const 数据* 表 = 数据::单例()) {
        初始化设施数据(*表);
        初始化顾客数据(*表);
        初始化活动数据(*表);
        初始化游戏数据(*表);
        初始化设备数据(*表);
        初始化员工数据(*表);
    } else {
        engine::log_error("无法读取配置表，新存档没有设施、顾客、活动、游戏、设备和员工");
    }
    当前活动 = nullptr;
    前台待领取收益 = 0;
    更新离线时间();
    更新登录时间();
    自动拾取网费 = false;
    临时加倍顾客刷新速度 = false;
    永久加倍顾客刷新速度 = false;
    临时加倍顾客刷新倒计时 = 0;
    // Has to follow 初始化游戏数据, whose kind 1 list supplies the slots.
    初始化本月热门游戏();
    初始化全国排名();
    本月可额外刷新顾客 = false;
    当前网费倍率 = 1.0;
    主机房已解锁 = false;
    vr房已解锁 = false;
}

void 游戏存档数据::初始化设施数据(const 数据& 表) { 复制全部(表.设施字典, 设施列表); }
void 游戏存档数据::初始化顾客数据(const 数据& 表) { 复制全部(表.顾客字典, 顾客列表); }
void 游戏存档数据::初始化活动数据(const 数据& 表) { 复制全部(表.活动字典, 活动列表); }
void 游戏存档数据::初始化员工数据(const 数据& 表) { 复制全部(表.员工字典, 员工列表); }

void 游戏存档数据::初始化游戏数据(const 数据& 表) {
    // Indexing creates the three lists up front. The loop below uses find, so another kind is
    // logged and dropped instead of getting a list that nobody reads.
    for (std::int32_t 类型 : {种类1, 种类2, 种类3}) 游戏字典[类型];
    for (const auto& [键, 记录] : 表.游戏字典) {
        auto 游戏 = 副本(记录);
        if (!游戏) continue;
        // The price alone decides here; whatever the sheet says about being unlocked is
        // overwritten.
        游戏->已解锁 = 游戏->游戏价格 == 0;
        const auto 列表 = 游戏字典.find(游戏->游戏类型);
        if (列表 == 游戏字典.end()) {
            engine::log_error("游戏 " + std::to_string(游戏->游戏ID) + " 的游戏类型 " + std::to_string(游戏->游戏类型) +
                              " 不是 1、2 或 3，未放入存档");
            continue;
        }
        列表->second.push_back(std::move(游戏));
    }
}

void 游戏存档数据::初始化设备数据(const 数据& 表) {
    for (std::int32_t 类型 : {种类1, 种类2, 种类3}) 设备字典[类型];
    for (const auto& [键, 记录] : 表.设备字典) {
        auto 设备 = 副本(记录);
        if (!设备) continue;
        // Levels from the sheet are overwritten: ID 1 starts at level 1, the others at 0.
        设备->主机等级 = 设备->主机ID == 初始主机ID ? 1 : 0;
        const auto 列表 = 设备字典.find(设备->主机类型);
        if (列表 == 设备字典.end()) {
            engine::log_error("设备 " + std::to_string(设备->主机ID) + " 的主机类型 " + std::to_string(设备->主机类型) +
                              " 不是 1、2 或 3，未放入存档");
            continue;
        }
        列表->second.push_back(std::move(设备));
    }
}

void 游戏存档数据::初始化本月热门游戏() {
    const auto& 街机游戏 = 街机游戏列表();
    // The slots share the objects of 游戏字典 instead of copying them, so a game unlocked later is
    // unlocked in its slot as well.
    本月热门游戏 = std::make_shared<std::vector<std::shared_ptr<游戏类>>>(热门位数);
    for (std::size_t i = 0; i < 热门位数 && i < 街机游戏.size(); ++i) (*本月热门游戏)[i] = 街机游戏[i];
    if (街机游戏.size() < 热门位数) engine::log_error("游戏表中的街机游戏不足三个，本月热门游戏有空位");
}

// The worst rival stands at 99; a lower-placed one would need 最少排名行数 raised with it.
void 游戏存档数据::初始化全国排名() {
    游戏厅全国排名.insert_or_assign(1, "简单游戏厅");
    游戏厅全国排名.insert_or_assign(2, "烤肠游戏厅");
    游戏厅全国排名.insert_or_assign(3, "蛋糕游戏厅");
    游戏厅全国排名.insert_or_assign(4, "丧尸游戏厅");
    游戏厅全国排名.insert_or_assign(10, "咩咩游戏厅");
    游戏厅全国排名.insert_or_assign(50, "咕咕游戏厅");
    游戏厅全国排名.insert_or_assign(99, "呱呱游戏厅");
}

void 游戏存档数据::更新登录时间() { 登录时间 = 方法::当前时间(); }
void 游戏存档数据::更新离线时间() { 离线时间 = 方法::当前时间(); }

void 游戏存档数据::更新本月热门游戏() {
    if (!本月热门游戏) 本月热门游戏 = std::make_shared<std::vector<std::shared_ptr<游戏类>>>(热门位数);
    auto& 热门 = *本月热门游戏;
    // Compares pointers, not IDs, which works because the slots hold the same objects as 游戏字典.
    const auto 是热门 = [&](const std::shared_ptr<游戏类>& 游戏) {
        for (const auto& 槽 : 热门) {
            if (槽 == 游戏) return true;
        }
        return false;
    };
    std::vector<std::shared_ptr<游戏类>> 候选;
    // Candidates come from all the kinds and need not be unlocked, so a game the player does not
    // own can become hot.
    for (const auto& [类型, 列表] : 游戏字典) {
        for (const auto& 游戏 : 列表) {
            if (游戏 && !是热门(游戏)) 候选.push_back(游戏);
        }
    }
    if (候选.empty()) return;
    for (std::size_t 槽位 = 0; 槽位 < 热门位数 && 槽位 < 热门.size(); ++槽位) {
        // Each slot is drawn on its own, so one call may change none of them or all three.
        if (!方法::触发结果(热门替换概率[槽位])) continue;
        const auto 选中 = static_cast<std::size_t>(方法::随机数(0, static_cast<int>(候选.size()) - 1));
        auto 新游戏 = 候选[选中];
        候选.erase(候选.begin() + static_cast<std::ptrdiff_t>(选中));
        // The replaced game rejoins the candidates, so one dropped from slot 1 can return in slot
        // 2 during the same call. With ten games and full slots there are seven candidates
        // throughout; only filling an empty slot uses one up.
        auto 旧游戏 = std::move(热门[槽位]);
        热门[槽位] = 新游戏;
        // An empty slot (a damaged save) has nothing to give back to the candidates.
        if (旧游戏) 候选.push_back(旧游戏);
        engine::log_info("热门游戏第" + std::to_string(槽位 + 1) + "位替换：" + 游戏名(新游戏) + " 上榜，" +
                         游戏名(旧游戏) + " 被替换");
        if (候选.empty()) return;
    }
}

void 游戏存档数据::补全设备词条() {
    // The warnings come first because the loop below fills the very entries they report.
    for (const std::string& 说明 : 缺少词条的设备()) engine::log_warning("存档中的" + 说明 + "，已补为 0 级");
    for (const auto& [类型, 列表] : 设备字典)
        for (const auto& 设备 : 列表)
            if (设备) 设备->补全词条();
}

void 游戏存档数据::校正网费倍率() {
    constexpr double 最低 = 1, 最高 = 5;
    // NaN fails both comparisons and so reaches the correction. 7.5 becomes 5, while 0.2, NaN and
    // either infinity become 1.
    if (当前网费倍率 >= 最低 && 当前网费倍率 <= 最高) return;
    // Above the range it becomes the dearest fee; below it, or not a number at all, the plain one.
    const double 校正 = 当前网费倍率 > 最高 && std::isfinite(当前网费倍率) ? 最高 : 最低;
    std::ostringstream 说明;
    说明 << "存档中的当前网费倍率 " << 当前网费倍率 << " 不在 1 到 5 之间，已改为 " << 校正;
    engine::log_warning(说明.str());
    当前网费倍率 = 校正;
}

float 游戏存档数据::热门游戏收益加成(std::int32_t 游戏ID) const {
    if (!本月热门游戏) return 0;
    for (std::size_t i = 0; i < 热门位数 && i < 本月热门游戏->size(); ++i) {
        const auto& 游戏 = (*本月热门游戏)[i];
        // The first matching slot counts, so a game found in slots 1 and 3 earns 1.0, not 1.3.
        if (游戏 && 游戏->游戏ID == 游戏ID) return 热门加成[i];
    }
    return 0;
}

const std::vector<std::shared_ptr<设备类>>& 游戏存档数据::街机列表() const { return 按类型(设备字典, 种类1); }
const std::vector<std::shared_ptr<设备类>>& 游戏存档数据::vr列表() const { return 按类型(设备字典, 种类2); }
const std::vector<std::shared_ptr<设备类>>& 游戏存档数据::主机列表() const { return 按类型(设备字典, 种类3); }
const std::vector<std::shared_ptr<游戏类>>& 游戏存档数据::街机游戏列表() const { return 按类型(游戏字典, 种类1); }
const std::vector<std::shared_ptr<游戏类>>& 游戏存档数据::vr游戏列表() const { return 按类型(游戏字典, 种类2); }
const std::vector<std::shared_ptr<游戏类>>& 游戏存档数据::主机游戏列表() const { return 按类型(游戏字典, 种类3); }

bool 游戏存档数据::前台解锁() const { return 员工已雇佣(员工列表, 0); }
bool 游戏存档数据::清洁工解锁() const { return 员工已雇佣(员工列表, 1); }
bool 游戏存档数据::网管解锁() const { return 员工已雇佣(员工列表, 2); }
bool 游戏存档数据::保安解锁() const { return 员工已雇佣(员工列表, 3); }

std::vector<std::shared_ptr<顾客类>> 游戏存档数据::已解锁顾客列表() const {
    // Taken once before the loop, since 人气() walks the save's lists on each call.
    const std::int32_t 当前人气 = 人气();
    std::vector<std::shared_ptr<顾客类>> 结果;
    for (const auto& 顾客 : 顾客列表) {
        if (顾客 && 当前人气 >= 顾客->解锁人气) 结果.push_back(顾客);
    }
    return 结果;
}

// Staff, games and activities count only when unlocked; machines are asked without a check, and
// their own 人气() decides. Nothing is cached, so a hire or an ended activity shows at the next
// call.
std::int32_t 游戏存档数据::人气() const {
    std::int32_t 总和 = 基础人气;
    for (const auto& [类型, 列表] : 设备字典) {
        for (const auto& 设备 : 列表) {
            if (设备) 饱和累加(总和, 设备->人气());
        }
    }
    for (const auto& 员工 : 员工列表) {
        if (员工 && 员工->已解锁) 饱和累加(总和, 员工->员工人气);
    }
    for (const auto* 列表 : {&街机游戏列表(), &vr游戏列表(), &主机游戏列表()}) {
        for (const auto& 游戏 : *列表) {
            if (游戏 && 游戏->已解锁) 饱和累加(总和, 游戏->人气值);
        }
    }
    for (const auto& 活动 : 活动列表) {
        if (活动 && 活动->已解锁) 饱和累加(总和, 活动->活动临时人气);
    }
    return 总和;
}

std::int32_t 游戏存档数据::赚钱速度() const {
    // Kept apart from the facilities because activities multiply the machines' part only.
    std::int32_t 设备部分 = 0;
    for (const auto& [类型, 列表] : 设备字典) {
        for (const auto& 设备 : 列表) {
            if (设备) 饱和累加(设备部分, 设备->赚速());
        }
    }
    std::int32_t 设施部分 = 0;
    for (const auto& 设施 : 设施列表) {
        if (设施 && 设施->已解锁) 饱和累加(设施部分, 设施->设施赚速);
    }
    float 活动倍率 = 1.0f;
    for (const auto& 活动 : 活动列表) {
        if (活动 && 活动->已解锁) 活动倍率 *= 活动->活动赚速增益;
    }
    // With activities of 1.2 and 1.5, machines at 101 and facilities at 20, the product 181.8 is
    // cut to 181 and the result is 201.
    return 饱和相加(设施部分, 截断取整(活动倍率 * static_cast<float>(设备部分)));
}

float 游戏存档数据::刷出顾客速度() const {
    // Both boosts together count as one: a second boost must never slow the customers down.
    const bool 加倍 = 临时加倍顾客刷新速度 || 永久加倍顾客刷新速度;
    const std::int32_t p = 人气();
    for (const 刷新档& 档 : 刷新表) {
        if (p <= 档.人气上限) return 加倍 ? 档.加倍 : 档.无加倍;
    }
    return 加倍 ? 最高刷新档.加倍 : 最高刷新档.无加倍;
}

std::shared_ptr<游戏厅排名> 游戏存档数据::我的游戏厅排名() const {
    const std::int32_t 当前人气 = 人气();
    if (const 数据* 表 = 数据::单例()) {
        // Rows run from the best rank down, so the first one reached is the best one held. The
        // table's own record is returned, not a copy; changing it would change the ranking itself.
        for (const auto& [排名ID, 排名] : 表->游戏厅排名字典) {
            if (排名 && 排名->排名人气值 <= 当前人气) return 排名;
        }
    }
    // Below the last row, or without tables, the arcade ranks 100 with no bonus, one place under
    // the 99 ranks the table must have. Callers thus always get a record.
    auto 末位 = std::make_shared<游戏厅排名>();
    末位->排名ID = 100;
    末位->排名人气值 = 0;
    末位->顾客收益加成 = 0;
    return 末位;
}
