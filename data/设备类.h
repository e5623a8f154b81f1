// A machine record: one cabinet, VR rig or console with its level, installed affixes and the
// pending affix offer; its earning speed, popularity and prices follow from them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/设备词条.h"
#include "platform/ordered_map.h"
#include "platform/reflection.h"

class 设备类 {
public:
    static constexpr std::string_view type_name = "设备类";
    static constexpr int 最高等级 = 50;

    std::int32_t 主机ID = 0;
    std::int32_t 主机等级 = 0;
    std::string 主机名称;
    std::int32_t 主机类型 = 0;
    std::int32_t 解锁价格 = 0;
    std::int32_t 基础升级价格 = 0;
    float 每级增加倍率 = 0;
    std::int32_t 基础赚速 = 0;
    std::int32_t 基础人气 = 0;
    std::int32_t 升级次数 = 0;
    // Exactly one installed affix per type, in type order.
    engine::ordered_map<词条类型, 设备词条> 词条字典;
    // The current offer of three rolls (an array in the save); none until the first offer.
    std::shared_ptr<std::vector<设备词条>> 当前可选词条数组;
    bool 有可选词条 = false;

    // Level 0 and one unrolled affix of value 0 per type.
    设备类();

    // One level up: an offer every second upgrade, every affix raised at levels 25 and 50. The
    // caller has checked the level cap and taken the price.
    void 升级();
    // A new offer of three independent rolls.
    void 刷新可选词条();
    void 全词条等级加一();
    // The types the record holds no installed affix of (a save edited elsewhere may have lost some).
    std::vector<词条类型> 缺少词条() const;
    // Puts those back at level 0, in type order; returns the types it added.
    std::vector<词条类型> 补全词条();
    // The animation state for the level: "等级1" … "等级5" for arcades, "等级1" … "等级6" otherwise.
    std::string 贴图动画() const;

    std::int32_t 赚速() const;
    std::int32_t 人气() const;
    std::int32_t 升级价格() const;
    std::int32_t 刷新词条价格() const;

    static constexpr auto fields = std::tuple{
        engine::field("主机ID", &设备类::主机ID),
        engine::field("主机等级", &设备类::主机等级),
        engine::field("主机名称", &设备类::主机名称),
        engine::field("主机类型", &设备类::主机类型),
        engine::field("解锁价格", &设备类::解锁价格),
        engine::field("基础升级价格", &设备类::基础升级价格),
        engine::field("每级增加倍率", &设备类::每级增加倍率),
        engine::field("基础赚速", &设备类::基础赚速),
        engine::field("基础人气", &设备类::基础人气),
        engine::field("升级次数", &设备类::升级次数),
        engine::field("词条字典", &设备类::词条字典),
        engine::field("当前可选词条数组", &设备类::当前可选词条数组),
        engine::field("有可选词条", &设备类::有可选词条),
    };

private:
    float 词条数值(词条类型 类型) const;
};
