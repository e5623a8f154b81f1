// 设备类: a new record's affixes, earning speed and popularity in single precision, prices, the offer
// rhythm of upgrades, the fixed level-ups at 25 and 50, animation states and the field table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/设备类.h"
#include "platform/json_form.h"
#include "platform/log.h"
#include "platform/random.h"
#include "services/方法.h"

namespace {

// Fills in only the three values that the formulas need. The affixes keep their constructed state
// of value 0, so a test sees the effect of just those it sets.
设备类 机器(std::int32_t 等级, std::int32_t 基础赚速 = 0, std::int32_t 基础人气 = 0) {
    设备类 m;
    m.主机等级 = 等级;
    m.基础赚速 = 基础赚速;
    m.基础人气 = 基础人气;
    return m;
}

TEST(设备类构造, OneUnrolledAffixPerTypeInTypeOrder) {
    const 设备类 m;
    EXPECT_EQ(m.主机等级, 0);
    EXPECT_EQ(m.升级次数, 0);
    EXPECT_FALSE(m.有可选词条);
    EXPECT_EQ(m.当前可选词条数组, nullptr);
    ASSERT_EQ(m.词条字典.size(), 8u);
    std::int32_t 期望 = 0;
    for (const auto& [类型, 词条] : m.词条字典) {
        // The types are numbered 0 to 7 and must be met in that order. Other tests index a plain
        // array by the same numbers.
        EXPECT_EQ(static_cast<std::int32_t>(类型), 期望++);
        EXPECT_EQ(词条, 设备词条(类型, 0));
    }
}

// Entries go in as 灯光, the unknown type 9, then 外设. Afterwards the dictionary runs in type order,
// with 12 and 0.5 kept, the six gaps filled with 0 and type 9 still there at the end.
TEST(设备类构造, LostAffixTypesComeBackAtLevelZeroAndTheRestIsKept) {
    设备类 m;
    m.词条字典.clear();
    m.词条字典.insert_or_assign(词条类型::灯光, 设备词条(词条类型::灯光, 0.5f));
    m.词条字典.insert_or_assign(static_cast<词条类型>(9), 设备词条(static_cast<词条类型>(9), 3));
    m.词条字典.insert_or_assign(词条类型::外设, 设备词条(词条类型::外设, 12));
    const std::vector<词条类型> 补上 = m.补全词条();
    EXPECT_EQ(补上, (std::vector<词条类型>{词条类型::配置, 词条类型::服务, 词条类型::会员, 词条类型::上头率,
                                            词条类型::沉浸感, 词条类型::装饰}));
    std::vector<std::pair<std::int32_t, float>> 结果;
    for (const auto& [类型, 词条] : m.词条字典) 结果.emplace_back(static_cast<std::int32_t>(类型), 词条.数值);
    EXPECT_EQ(结果, (std::vector<std::pair<std::int32_t, float>>{
                        {0, 12}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0.5f}, {9, 3}}));
    EXPECT_TRUE(m.补全词条().empty()) << "a whole record is left as it is";
}

TEST(设备类构造, FieldTableListsEveryFieldInOrder) {
    std::vector<std::string> 名称;
    engine::for_each_field<设备类>([&](const auto& f) { 名称.emplace_back(f.name); });
    EXPECT_EQ(名称, (std::vector<std::string>{"主机ID", "主机等级", "主机名称", "主机类型", "解锁价格", "基础升级价格",
                                             "每级增加倍率", "基础赚速", "基础人气", "升级次数", "词条字典",
                                             "当前可选词条数组", "有可选词条"}));
    名称.clear();
    engine::for_each_field<设备词条>([&](const auto& f) { 名称.emplace_back(f.name); });
    EXPECT_EQ(名称, (std::vector<std::string>{"类型", "等级", "数值", "品质等级", "词条颜色"}));
}

TEST(设备类数值, LevelZeroEarnsAndAttractsNothing) {
    // The base values are not zero, so the zero results come from the level alone: a machine that
    // is not yet bought contributes nothing.
    const 设备类 m = 机器(0, 12, 30);
    EXPECT_EQ(m.赚速(), 0);
    EXPECT_EQ(m.人气(), 0);
}

// Both properties share one rule: the fraction affix scales the level part, the flat one adds on,
// and each term is truncated on its own. 1.05 × 120 lands just below 126 in single precision.
TEST(设备类数值, EarningSpeedAndPopularityExamples) {
    struct 例 {
        std::int32_t 等级;
        std::int32_t 基础;
        float 比例;
        float 固定;
        std::int32_t 结果;
    };
    // Traced for the first row: 10 × 12 = 120, times 1.25 gives 150, plus 7 gives 157. In the
    // fourth, 3 × 7 = 21 and the flat 7.9 counts as 7, giving 28.
    const 例 表[] = {
        {10, 12, 0.25f, 7, 157},
        {10, 12, 0.05f, 0, 125},
        {1, 10, 0, 0, 10},
        {3, 7, 0, 7.9f, 28},
        {50, 40, 0.5f, 0, 3000},
    };
    for (const 例& e : 表) {
        设备类 赚 = 机器(e.等级, e.基础, 0);
        赚.词条字典[词条类型::配置].数值 = e.比例;
        赚.词条字典[词条类型::外设].数值 = e.固定;
        EXPECT_EQ(赚.赚速(), e.结果) << e.等级 << " × " << e.基础;
        // The earning affixes are set here but base popularity is 0, so any value other than 0
        // would mean that the two pairs of affixes had been mixed up.
        EXPECT_EQ(赚.人气(), 0);

        设备类 气 = 机器(e.等级, 0, e.基础);
        气.词条字典[词条类型::灯光].数值 = e.比例;
        气.词条字典[词条类型::装饰].数值 = e.固定;
        EXPECT_EQ(气.人气(), e.结果) << e.等级 << " × " << e.基础;
        EXPECT_EQ(气.赚速(), 0);
    }
}

TEST(设备类数值, OtherAffixesDoNotChangeEarningSpeedOrPopularity) {
    设备类 m = 机器(5, 10, 20);
    for (auto& [类型, 词条] : m.词条字典) {
        if (类型 == 词条类型::服务 || 类型 == 词条类型::会员 || 类型 == 词条类型::上头率 || 类型 == 词条类型::沉浸感)
            词条.数值 = 0.5f;
    }
    EXPECT_EQ(m.赚速(), 50);
    EXPECT_EQ(m.人气(), 100);
}

TEST(设备类价格, UpgradeAndRerollPrices) {
    设备类 m = 机器(1);
    m.基础升级价格 = 300;
    m.每级增加倍率 = 1.15f;
    // The exponent is level minus one, so at level 1 the factor is 1 and the price is the base
    // itself.
    EXPECT_EQ(m.升级价格(), 300);
    for (std::int32_t 等级 : {2, 7, 30, 49}) {
        m.主机等级 = 等级;
        // The expectation repeats the single-precision arithmetic and the truncation. Computing it
        // in double could differ by one at some levels.
        EXPECT_EQ(m.升级价格(), static_cast<std::int32_t>(300.0f * 方法::幂(1.15f, static_cast<float>(等级 - 1))));
    }
    m.主机等级 = 0;
    EXPECT_EQ(m.刷新词条价格(), 0);
    m.主机等级 = 7;
    // Both checks fit a price of 200 per level: 7 × 200 = 1400, and 0 at level 0.
    EXPECT_EQ(m.刷新词条价格(), 1400);
}

// Unlocking counts as an upgrade: bought at level 0 the offers come at even levels; machine 1,
// given at level 1, gets them at odd levels.
TEST(设备类升级, AnOfferEverySecondUpgrade) {
    const engine::log_capture 静音;  // rolls log their grades
    struct 例 {
        std::int32_t 起始等级;
        std::vector<std::int32_t> 有选项等级;
    };
    for (const 例& e : {例{0, {2, 4, 6, 8}}, 例{1, {3, 5, 7, 9}}}) {
        engine::seed_random(11);
        设备类 m = 机器(e.起始等级);
        std::vector<std::int32_t> 出现;
        // Both runs stop at level 9: nine upgrades from level 0, or eight from level 1.
        for (int i = 0; i < 9 - e.起始等级; ++i) {
            // Holding the old pointer keeps that array alive, so a new one cannot reuse its
            // address and the comparison below reliably detects an offer.
            const auto 之前 = m.当前可选词条数组;
            m.升级();
            if (m.当前可选词条数组 != 之前) {
                出现.push_back(m.主机等级);
                EXPECT_TRUE(m.有可选词条);
                EXPECT_EQ(m.升级次数, 0);
                m.有可选词条 = false;  // taken, as the upgrade panel does
            } else {
                EXPECT_EQ(m.升级次数, 1);
            }
        }
        EXPECT_EQ(出现, e.有选项等级);
    }
}

TEST(设备类升级, OfferIsThreeGradedRollsThatASeedReproduces) {
    const engine::log_capture 静音;  // rolls log their grades
    engine::seed_random(2024);
    设备类 m = 机器(1);
    m.刷新可选词条();
    ASSERT_NE(m.当前可选词条数组, nullptr);
    ASSERT_EQ(m.当前可选词条数组->size(), 3u);

    // Seeding again and rolling three affixes by hand must give the same offer, so a refresh draws
    // exactly these rolls in this order. An extra random draw before or between them would break
    // the match.
    engine::seed_random(2024);
    std::vector<设备词条> 期望(3);
    for (auto& 词条 : 期望) 词条.随机词条();
    EXPECT_EQ(*m.当前可选词条数组, 期望);
    for (const auto& 词条 : 期望) {
        EXPECT_EQ(词条.等级, 0);
        EXPECT_GE(词条.品质等级, 1);
        EXPECT_FALSE(词条.词条颜色.empty());
    }

    // A reroll is a new array; the old one is left as it was.
    const auto 旧 = m.当前可选词条数组;
    m.刷新可选词条();
    EXPECT_NE(m.当前可选词条数组, 旧);
    EXPECT_EQ(*旧, 期望);
}

TEST(设备类升级, LevelsTwentyFiveAndFiftyRaiseEveryAffixByItsStep) {
    const engine::log_capture 静音;  // rolls log their grades
    // Indexed by type number. For example 服务 is type 2 with a step of 75, so its 120 becomes 195
    // and its level goes from 2 to 3.
    const float 步长[] = {7, 0.03f, 75, 0.07f, 0.07f, 0.15f, 150, 0.03f};
    for (std::int32_t 目标 : {25, 50}) {
        设备类 m = 机器(目标 - 1);
        m.升级次数 = 1;  // this upgrade also brings an offer, which must not disturb the installed affixes
        m.词条字典[词条类型::服务].数值 = 120;
        m.词条字典[词条类型::服务].等级 = 2;
        m.升级();
        EXPECT_EQ(m.主机等级, 目标);
        for (const auto& [类型, 词条] : m.词条字典) {
            const float 步 = 步长[static_cast<int>(类型)];
            const float 原值 = 类型 == 词条类型::服务 ? 120.0f : 0.0f;
            EXPECT_EQ(词条.数值, 原值 + 步) << 词条类型名称(类型) << " at " << 目标;
            EXPECT_EQ(词条.等级, 类型 == 词条类型::服务 ? 3 : 1);
            // The fixed raise changes value and level but assigns no grade, unlike the rolls in an
            // offer.
            EXPECT_EQ(词条.品质等级, 0);
        }
    }
}

TEST(设备类升级, OtherLevelsLeaveInstalledAffixesAlone) {
    const engine::log_capture 静音;  // rolls log their grades
    设备类 m = 机器(0);
    for (int i = 0; i < 50; ++i) {
        // Copies the whole dictionary before each upgrade, so offers made along the way are shown
        // not to touch the installed affixes.
        const auto 之前 = m.词条字典;
        m.升级();
        if (m.主机等级 == 25 || m.主机等级 == 50) continue;
        for (const auto& [类型, 词条] : m.词条字典) ASSERT_EQ(词条, 之前.find(类型)->second) << m.主机等级;
    }
    // Two raises of 7, at levels 25 and 50, and nothing from the other 48 upgrades.
    EXPECT_EQ(m.词条字典[词条类型::外设].数值, 14.0f);
}

TEST(设备类动画, StatesByKindAndLevel) {
    struct 例 {
        std::int32_t 类型;
        std::int32_t 等级;
        const char* 状态;
    };
    // Kind 1 changes state at levels 10, 20, 35 and 40. Kind 3 has a state of its own for level 0
    // and changes at 1, 10, 20, 30 and 40. The rows for kind 2 agree with kind 3: at level 35 it
    // shows 等级5 where kind 1 shows 等级4.
    const 例 表[] = {
        {1, 0, "等级1"},  {1, 9, "等级1"},  {1, 10, "等级2"}, {1, 19, "等级2"}, {1, 20, "等级3"},
        {1, 34, "等级3"}, {1, 35, "等级4"}, {1, 39, "等级4"}, {1, 40, "等级5"}, {1, 50, "等级5"},
        {3, 0, "等级1"},  {3, 1, "等级2"},  {3, 9, "等级2"},  {3, 10, "等级3"}, {3, 19, "等级3"},
        {3, 20, "等级4"}, {3, 29, "等级4"}, {3, 30, "等级5"}, {3, 35, "等级5"}, {3, 39, "等级5"},
        {3, 40, "等级6"}, {3, 50, "等级6"}, {2, 0, "等级1"},  {2, 35, "等级5"}, {2, 45, "等级6"},
    };
    for (const 例& e : 表) {
        设备类 m = 机器(e.等级);
        m.主机类型 = e.类型;
        EXPECT_EQ(m.贴图动画(), e.状态) << e.类型 << " / " << e.等级;
    }
}

}  // namespace

namespace {

// The copy a new save takes of a configuration machine shares nothing with it.
TEST(设备类复制, DeepCopyKeepsEveryFieldAndSharesNothing) {
    const engine::log_capture 静音;
    engine::seed_random(5);
    auto 源 = std::make_shared<设备类>(机器(12, 9, 4));
    源->主机名称 = "街机1";
    源->每级增加倍率 = 1.07f;
    源->词条字典[词条类型::会员].数值 = 0.37f;
    // Fills the offer array before copying, because it sits behind a pointer that a plain member
    // copy would share.
    源->刷新可选词条();
    源->有可选词条 = true;

    const auto 副本 = 方法::深拷贝(源);
    ASSERT_NE(副本, nullptr);
    EXPECT_EQ(engine::to_json_form(*副本), engine::to_json_form(*源));
    ASSERT_NE(副本->当前可选词条数组, nullptr);
    EXPECT_NE(副本->当前可选词条数组, 源->当前可选词条数组);
    EXPECT_EQ(*副本->当前可选词条数组, *源->当前可选词条数组);

    副本->词条字典[词条类型::会员].数值 = 1;
    EXPECT_EQ(源->词条字典[词条类型::会员].数值, 0.37f);

    const auto 无选项 = 方法::深拷贝(std::make_shared<设备类>());
    // A missing offer must stay null in the copy and not turn into an empty array.
    EXPECT_EQ(无选项->当前可选词条数组, nullptr);
}

}  // namespace
