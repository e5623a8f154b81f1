// 设备词条: positions and grades at every boundary, the per-type steps and texts, and rolls that a
// seed reproduces and that draw from the shared generator as the game does.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "data/设备词条.h"
#include "platform/log.h"
#include "platform/random.h"
#include "services/方法.h"

namespace {

// One row holds what the tests expect of a type: its name, the roll range and the gain of one
// fixed level. 整数 tells whether the type rolls whole numbers, which decides the random overload to
// compare against.
struct 类型行 {
    词条类型 类型;
    const char* 名称;
    bool 整数;
    float 最小值;
    float 最大值;
    float 步长;
};

// Rows must stay in the order of the enum values, because the roll tests use the type, cast to an
// index, to find its row.
const std::vector<类型行> 类型表{
    {词条类型::外设, "外设", true, 5, 20, 7},
    {词条类型::配置, "配置", false, 0.02f, 0.08f, 0.03f},
    {词条类型::服务, "服务", true, 50, 200, 75},
    {词条类型::会员, "会员", false, 0.05f, 0.2f, 0.07f},
    {词条类型::上头率, "上头率", false, 0.05f, 0.2f, 0.07f},
    {词条类型::沉浸感, "沉浸感", false, 0.1f, 0.4f, 0.15f},
    {词条类型::装饰, "装饰", true, 100, 400, 150},
    {词条类型::灯光, "灯光", false, 0.02f, 0.08f, 0.03f},
};

// Grades run from 1 to 6, so a grade's colour sits at grade minus one.
const char* const 品质颜色[] = {"AAFF7F", "66CCFF", "CC99FF", "FFFF66", "FFCC66", "FF6666"};

// The constructor leaves the grade at 0, so grading is a separate call that fills in both the
// grade and the colour from type and value.
设备词条 已评级(词条类型 类型, float 数值) {
    设备词条 词条(类型, 数值);
    词条.计算词条等级();
    return 词条;
}

TEST(设备词条构造, DefaultsAndTypedConstructor) {
    const 设备词条 空;
    EXPECT_EQ(空.类型, 词条类型::外设);
    EXPECT_EQ(空.等级, 0);
    EXPECT_EQ(空.数值, 0.0f);
    EXPECT_EQ(空.品质等级, 0);
    EXPECT_TRUE(空.词条颜色.empty());

    const 设备词条 词条(词条类型::沉浸感, 0.25f);
    EXPECT_EQ(词条.类型, 词条类型::沉浸感);
    EXPECT_EQ(词条.等级, 0);
    EXPECT_EQ(词条.数值, 0.25f);
    EXPECT_EQ(词条.品质等级, 0);
}

TEST(设备词条类型, NamesFormatAsMemberNamesAndUnknownAsNumber) {
    for (const auto& 行 : 类型表) EXPECT_EQ(词条类型名称(行.类型), 行.名称);
    EXPECT_EQ(词条类型名称(static_cast<词条类型>(8)), "8");
    EXPECT_EQ(词条类型名称(static_cast<词条类型>(-1)), "-1");
}

TEST(设备词条位置, EndsOfTheRangeAndTheDocumentedExamples) {
    for (const auto& 行 : 类型表) {
        EXPECT_EQ(设备词条(行.类型, 行.最小值).获取数值百分比(), 0.0f) << 行.名称;
        EXPECT_FLOAT_EQ(设备词条(行.类型, 行.最大值).获取数值百分比(), 1.0f) << 行.名称;
    }
    // 13 lies 8 above the minimum of 5 in a range 15 wide, giving 8/15, about 0.533.
    EXPECT_FLOAT_EQ(设备词条(词条类型::外设, 13).获取数值百分比(), 8.0f / 15.0f);
    // Installed affixes grow past the roll range.
    EXPECT_GT(设备词条(词条类型::装饰, 550).获取数值百分比(), 1.0f);
    // A type outside the enum has no range to measure against and answers 0.
    EXPECT_EQ(设备词条(static_cast<词条类型>(9), 13).获取数值百分比(), 0.0f);
}

TEST(设备词条评级, DocumentedExamples) {
    struct 例 {
        词条类型 类型;
        float 数值;
        int 品质;
    };
    // The value 13 sits at about 0.533, above the bound 0.5 and below 0.66, hence grade 4.
    for (const 例& e : {例{词条类型::会员, 0.05f, 1}, 例{词条类型::会员, 0.2f, 6}, 例{词条类型::外设, 13, 4}}) {
        const 设备词条 词条 = 已评级(e.类型, e.数值);
        EXPECT_EQ(词条.品质等级, e.品质);
        EXPECT_EQ(词条.词条颜色, 品质颜色[e.品质 - 1]);
    }
}

// For each bound, the largest value whose position does not exceed it keeps the lower grade and the
// next float up gets the higher one: each bound is inclusive and compared in single precision.
TEST(设备词条评级, EveryBoundIsInclusiveForEveryType) {
    const float 上限[] = {0.16f, 0.33f, 0.5f, 0.66f, 0.83f};
    for (const auto& 行 : 类型表) {
        for (int g = 0; g < 5; ++g) {
            // Turning the bound back into a value only gives a starting point, such as 5 + 0.16 *
            // 15 = 7.4 for 外设. Rounding may put it on either side, so the loops below walk float
            // by float to the exact edge.
            float v = 行.最小值 + 上限[g] * (行.最大值 - 行.最小值);
            while (设备词条(行.类型, v).获取数值百分比() > 上限[g]) v = std::nextafter(v, -INFINITY);
            // The first loop has brought v within the bound. This one climbs until one more float
            // would pass it, so v ends as the last value of the lower grade.
            while (设备词条(行.类型, std::nextafter(v, INFINITY)).获取数值百分比() <= 上限[g])
                v = std::nextafter(v, INFINITY);
            const 设备词条 在内 = 已评级(行.类型, v);
            const 设备词条 之上 = 已评级(行.类型, std::nextafter(v, INFINITY));
            EXPECT_EQ(在内.品质等级, g + 1) << 行.名称 << " bound " << 上限[g];
            EXPECT_EQ(在内.词条颜色, 品质颜色[g]);
            EXPECT_EQ(之上.品质等级, g + 2) << 行.名称 << " bound " << 上限[g];
            EXPECT_EQ(之上.词条颜色, 品质颜色[g + 1]);
        }
    }
}

TEST(设备词条固定升级, EachTypeGainsItsStepAndKeepsItsGrade) {
    for (const auto& 行 : 类型表) {
        设备词条 词条 = 已评级(行.类型, 行.最小值);
        词条.固定等级加一();
        EXPECT_EQ(词条.等级, 1);
        // The comparison is exact, so the gain has to be the same single precision sum as here.
        EXPECT_EQ(词条.数值, 行.最小值 + 行.步长) << 行.名称;
        // The grade is not worked out again after a gain. 外设 goes from 5 to 12, a position of
        // about 0.47 that would grade as 3, yet it keeps grade 1 and its colour.
        EXPECT_EQ(词条.品质等级, 1);
        EXPECT_EQ(词条.词条颜色, 品质颜色[0]);
    }
    设备词条 未知(static_cast<词条类型>(12), 3);
    // An unknown type still gains the level, but has no step to add to its value.
    未知.固定等级加一();
    EXPECT_EQ(未知.等级, 1);
    EXPECT_EQ(未知.数值, 3.0f);
}

TEST(设备词条文本, OfferAndCardTextsOfEveryType) {
    struct 例 {
        词条类型 类型;
        float 数值;
        const char* 可选;
        const char* 卡片;
    };
    // Whole number types print without decimals; ratios are multiplied by 100 and shown with two,
    // so 0.125 reads 12.50%.
    const 例 表[] = {
        {词条类型::外设, 12, "直接增加赚速：12", "外设\n赚速\n+12"},
        {词条类型::配置, 0.05f, "比例增加赚速：5.00%", "配置\n赚速\n+5.00%"},
        {词条类型::服务, 150, "直接增加顾客单次收益：150", "服务\n收益\n+150"},
        {词条类型::会员, 0.125f, "比例增加顾客单次收益：12.50%", "会员\n收益\n+12.50%"},
        {词条类型::上头率, 0.2f, "顾客单次收益暴击率：20.00%", "上头率\n收益暴击\n+20.00%"},
        {词条类型::沉浸感, 0.4f, "顾客单次收益爆伤：40.00%", "沉浸感\n收益暴伤\n+40.00%"},
        {词条类型::装饰, 250, "固定人气增加：250", "装饰\n人气\n+250"},
        {词条类型::灯光, 0.08f, "比例人气增加：8.00%", "灯光\n人气\n+8.00%"},
    };
    for (const 例& e : 表) {
        const 设备词条 词条(e.类型, e.数值);
        EXPECT_EQ(词条.可选展示文本(), e.可选);
        EXPECT_EQ(词条.词条展示文本(), e.卡片);
    }
    const 设备词条 未知(static_cast<词条类型>(8), 1);
    EXPECT_EQ(未知.可选展示文本(), "");
    EXPECT_EQ(未知.词条展示文本(), "");
}

TEST(设备词条文本, LevelText) {
    设备词条 词条(词条类型::外设, 0);
    词条.等级 = 3;
    EXPECT_EQ(词条.词条等级文本(), "外设3级");
    词条.类型 = 词条类型::上头率;
    词条.等级 = 12;
    EXPECT_EQ(词条.词条等级文本(), "上头率12级");
}

// Seeding comes right before the rolls because they share one generator: a draw in between would
// shift each roll after it.
std::vector<设备词条> 掷(std::uint32_t 种子, int 次数) {
    engine::seed_random(种子);
    std::vector<设备词条> 结果(static_cast<std::size_t>(次数));
    for (auto& 词条 : 结果) 词条.随机词条();
    return 结果;
}

TEST(设备词条随机, ASeedReproducesTheRolls) {
    const engine::log_capture 静音;
    // Each call seeds for itself, so the order in which the two arguments are evaluated does not
    // matter.
    EXPECT_EQ(掷(42, 50), 掷(42, 50));
    EXPECT_NE(掷(42, 50), 掷(43, 50));
}

// The type is the first draw, the value the second, both through 方法 on the shared generator.
TEST(设备词条随机, DrawsTypeThenValueFromTheSharedGenerator) {
    const engine::log_capture 静音;
    for (std::uint32_t 种子 : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        engine::seed_random(种子);
        // Both ends count: 0 is 外设 and 7 is 灯光.
        const auto 类型 = static_cast<词条类型>(方法::随机数(0, 7));
        const 类型行& 行 = 类型表[static_cast<std::size_t>(类型)];
        // The bounds are stored as floats, so the casts are what select the whole number overload
        // for these types.
        const float 数值 = 行.整数 ? static_cast<float>(方法::随机数(static_cast<int>(行.最小值), static_cast<int>(行.最大值)))
                                  : 方法::随机数(行.最小值, 行.最大值);
        const 设备词条 期望 = 已评级(类型, 数值);
        // 掷 seeds again, so the draws made above do not disturb the roll it returns.
        EXPECT_EQ(掷(种子, 1).front(), 期望);
    }
}

TEST(设备词条随机, RollsStayInRangeAreGradedAndLogged) {
    engine::log_capture 日志;
    // The fixed seed makes the run repeatable, and 2000 rolls are enough for the checks below to
    // meet all eight types and all six grades.
    const auto 结果 = 掷(7, 2000);
    std::set<词条类型> 类型;
    std::set<int> 品质;
    for (const auto& 词条 : 结果) {
        const 类型行& 行 = 类型表.at(static_cast<std::size_t>(词条.类型));
        ASSERT_GE(词条.数值, 行.最小值);
        ASSERT_LE(词条.数值, 行.最大值);
        if (行.整数) {
            ASSERT_EQ(词条.数值, std::trunc(词条.数值));
        }
        ASSERT_EQ(词条.等级, 0);
        // Grading the same type and value afresh must give an equal affix, which shows that the
        // roll already set its grade and colour.
        ASSERT_EQ(词条, 已评级(词条.类型, 词条.数值));
        类型.insert(词条.类型);
        品质.insert(词条.品质等级);
    }
    EXPECT_EQ(类型.size(), 8u);
    EXPECT_EQ(品质, (std::set<int>{1, 2, 3, 4, 5, 6}));
    // Two lines per roll: the level, then the colour.
    ASSERT_EQ(日志.lines().size(), 2 * 结果.size());
    for (std::size_t i = 0; i < 结果.size(); ++i) {
        EXPECT_EQ(日志.lines()[2 * i].text, "0");
        EXPECT_EQ(日志.lines()[2 * i + 1].text, 结果[i].词条颜色);
    }
}

}  // namespace
