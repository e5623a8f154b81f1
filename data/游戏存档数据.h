// The game save: coins, the player's own copies of the tables with their owned, hired and running
// flags, the machines, the calendar, the hot games, timers and advert bonuses, and the values the
// game derives from them (popularity, earning speed, spawn interval, rank, hot-game bonus).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/员工类.h"
#include "data/活动类.h"
#include "data/游戏厅排名.h"
#include "data/游戏类.h"
#include "data/设备类.h"
#include "data/设施类.h"
#include "data/顾客类.h"
#include "platform/date_time.h"
#include "platform/ordered_map.h"
#include "platform/reflection.h"
#include "services/基础存档数据.h"

class 数据;

class 游戏存档数据 : public 基础存档数据 {
public:
    static constexpr std::string_view type_name = "游戏存档数据";
    static constexpr std::string_view 游戏存档ID = "游戏存档";

    bool 新存档 = false;
    std::int32_t 钱 = 0;
    std::int32_t 基础人气 = 0;
    // Keyed by kind: 1 arcade, 2 console, 3 VR; each list in sheet order.
    engine::ordered_map<std::int32_t, std::vector<std::shared_ptr<设备类>>> 设备字典;
    engine::ordered_map<std::int32_t, std::vector<std::shared_ptr<游戏类>>> 游戏字典;
    std::vector<std::shared_ptr<设施类>> 设施列表;
    std::vector<std::shared_ptr<顾客类>> 顾客列表;
    std::vector<std::shared_ptr<活动类>> 活动列表;
    std::vector<std::shared_ptr<员工类>> 员工列表;  // front desk, cleaner, network admin, guard
    // Slots 1 to 3 (an array in the save), holding the very records of 游戏字典.
    std::shared_ptr<std::vector<std::shared_ptr<游戏类>>> 本月热门游戏;
    std::shared_ptr<活动类> 当前活动;  // stored, never used
    engine::ordered_map<std::int32_t, std::string> 游戏厅全国排名;
    engine::date_time 登录时间;
    engine::date_time 离线时间;
    std::int32_t 前台待领取收益 = 0;
    bool 自动拾取网费 = false;
    bool 临时加倍顾客刷新速度 = false;
    float 临时加倍顾客刷新倒计时 = 0;
    bool 永久加倍顾客刷新速度 = false;
    std::int32_t 当前年份 = 1;
    std::int32_t 当前月份 = 1;
    float 月份计时器 = 0;
    float 月份持续时间 = 180;
    bool 本月事件可领取 = true;
    bool 本月可额外刷新顾客 = false;
    double 当前网费倍率 = 1.0;
    float 刷新额外顾客倒计时 = 0;
    bool 主机房已解锁 = false;
    bool vr房已解锁 = false;

    // The field defaults only, for a save about to be read from a file.
    游戏存档数据() = default;
    // A new game built from 数据's tables: 1000 coins, machine 1 owned, free games owned, the first
    // three arcade games hot, ID "游戏存档".
    游戏存档数据(std::int32_t 存档类型, std::string_view 存档名称);

    void 更新登录时间();
    void 更新离线时间();
    // The monthly redraw: each slot may take a random game that is not hot now.
    void 更新本月热门游戏();
    // 1.0, 0.6 or 0.3 for a game in hot slot 1, 2 or 3; 0 otherwise.
    float 热门游戏收益加成(std::int32_t 游戏ID) const;

    const std::vector<std::shared_ptr<设备类>>& 街机列表() const;
    const std::vector<std::shared_ptr<设备类>>& vr列表() const;    // kind 2
    const std::vector<std::shared_ptr<设备类>>& 主机列表() const;  // kind 3
    const std::vector<std::shared_ptr<游戏类>>& 街机游戏列表() const;
    const std::vector<std::shared_ptr<游戏类>>& vr游戏列表() const;    // kind 2
    const std::vector<std::shared_ptr<游戏类>>& 主机游戏列表() const;  // kind 3
    bool 前台解锁() const;
    bool 清洁工解锁() const;
    bool 网管解锁() const;
    bool 保安解锁() const;
    std::vector<std::shared_ptr<顾客类>> 已解锁顾客列表() const;
    std::int32_t 人气() const;
    // Coins per minute.
    std::int32_t 赚钱速度() const;
    // Seconds between customer spawns.
    float 刷出顾客速度() const;
    // The first place where a read save holds no record instead of a machine, game, facility,
    // customer kind, activity or staff member ("设备字典[1][0]"), or nothing when every place holds
    // one. The game reads these records wherever it goes, so such a save cannot be played.
    std::string 空记录位置() const;
    // For each machine that lacks installed affixes of some types: "设备 街机1（主机ID 1）缺少词条 外设、会员".
    std::vector<std::string> 缺少词条的设备() const;
    // Gives every machine back the installed affixes of the types it lacks, with a warning naming
    // the machine: an offer is taken into the affix of its type, so without it the offer would wait
    // for ever and the machine could not be upgraded again.
    void 补全设备词条();
    // A multiplier the fee slider cannot show (from a file made elsewhere) is brought back into 1–5.
    void 校正网费倍率();
    // The first ranking row within reach of 人气, or a row of rank 100 with no bonus.
    std::shared_ptr<游戏厅排名> 我的游戏厅排名() const;

    static constexpr auto fields = std::tuple_cat(
        基础存档数据::fields,
        std::tuple{
            engine::field("新存档", &游戏存档数据::新存档),
            engine::field("钱", &游戏存档数据::钱),
            engine::field("基础人气", &游戏存档数据::基础人气),
            engine::field("设备字典", &游戏存档数据::设备字典),
            engine::field("游戏字典", &游戏存档数据::游戏字典),
            engine::field("设施列表", &游戏存档数据::设施列表),
            engine::field("顾客列表", &游戏存档数据::顾客列表),
            engine::field("活动列表", &游戏存档数据::活动列表),
            engine::field("员工列表", &游戏存档数据::员工列表),
            engine::field("本月热门游戏", &游戏存档数据::本月热门游戏),
            engine::field("当前活动", &游戏存档数据::当前活动),
            engine::field("游戏厅全国排名", &游戏存档数据::游戏厅全国排名),
            engine::field("登录时间", &游戏存档数据::登录时间),
            engine::field("离线时间", &游戏存档数据::离线时间),
            engine::field("前台待领取收益", &游戏存档数据::前台待领取收益),
            engine::field("自动拾取网费", &游戏存档数据::自动拾取网费),
            engine::field("临时加倍顾客刷新速度", &游戏存档数据::临时加倍顾客刷新速度),
            engine::field("临时加倍顾客刷新倒计时", &游戏存档数据::临时加倍顾客刷新倒计时),
            engine::field("永久加倍顾客刷新速度", &游戏存档数据::永久加倍顾客刷新速度),
            engine::field("当前年份", &游戏存档数据::当前年份),
            engine::field("当前月份", &游戏存档数据::当前月份),
            engine::field("月份计时器", &游戏存档数据::月份计时器),
            engine::field("月份持续时间", &游戏存档数据::月份持续时间),
            engine::field("本月事件可领取", &游戏存档数据::本月事件可领取),
            engine::field("本月可额外刷新顾客", &游戏存档数据::本月可额外刷新顾客),
            engine::field("当前网费倍率", &游戏存档数据::当前网费倍率),
            engine::field("刷新额外顾客倒计时", &游戏存档数据::刷新额外顾客倒计时),
            engine::field("主机房已解锁", &游戏存档数据::主机房已解锁),
            engine::field("vr房已解锁", &游戏存档数据::vr房已解锁),
        });

private:
    void 初始化设施数据(const 数据& 表);
    void 初始化顾客数据(const 数据& 表);
    void 初始化活动数据(const 数据& 表);
    void 初始化游戏数据(const 数据& 表);
    void 初始化设备数据(const 数据& 表);
    void 初始化员工数据(const 数据& 表);
    void 初始化本月热门游戏();
    void 初始化全国排名();
};
