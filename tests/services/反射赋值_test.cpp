// Assigning record fields by name from text: the conversion rules by field type, unknown names,
// fields of other types, and the messages.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/活动类.h"
#include "data/设备类.h"
#include "platform/log.h"
#include "services/反射赋值.h"
#include "support/case_name.h"

namespace {

using engine::log_level;

// A record with one field of every convertible type and one that is not.
struct 样本 {
    static constexpr std::string_view type_name = "样本";
    // The starting values serve as markers for an untouched field: the tests prove that a failed
    // assignment wrote nothing by finding 7, 0.5, 0.25 or 原来 still in place.
    std::int32_t 整数 = 7;
    float 小数 = 0.5f;
    double 双精度 = 0.25;
    bool 开关 = true;
    std::string 文本 = "原来";
    // Stands for a field type that text cannot be converted to; naming it must end in an error
    // rather than the unknown-name warning.
    std::vector<std::int32_t> 列表;
    static constexpr auto fields = std::tuple{
        engine::field("整数", &样本::整数),       engine::field("小数", &样本::小数),
        engine::field("双精度", &样本::双精度),   engine::field("开关", &样本::开关),
        engine::field("文本", &样本::文本),       engine::field("列表", &样本::列表),
    };
};

struct 整数例 {
    const char* 文本;
    bool 成功;
    // Ignored when 成功 is false, where the field must still hold 7, so the 0 in the failing rows
    // expects nothing.
    std::int32_t 值;
};

class 整数转换 : public testing::TestWithParam<整数例> {};

// A refused text must log exactly one error and an accepted one none, so both the return value and
// the log are pinned.
TEST_P(整数转换, FollowsTheStrictRule) {
    样本 记录;
    engine::log_capture 日志;
    EXPECT_EQ(反射赋值(记录, "整数", GetParam().文本), GetParam().成功);
    EXPECT_EQ(记录.整数, GetParam().成功 ? GetParam().值 : 7);
    EXPECT_EQ(日志.count(log_level::error), GetParam().成功 ? 0u : 1u);
}

// Blanks around the number, a leading plus and leading zeros are accepted, but a blank after the
// sign, a thousands comma, a point, an exponent or a full-width digit is not. 2147483647 fits,
// while 2147483648 must fail instead of wrapping to a negative. The index goes into the test names
// because gtest needs them unique and texts such as "" and "  " have nothing to tell them apart.
INSTANTIATE_TEST_SUITE_P(
    文本, 整数转换,
    testing::Values(整数例{"12", true, 12}, 整数例{"-3", true, -3}, 整数例{"+8", true, 8}, 整数例{"  42\t", true, 42},
                    整数例{"007", true, 7}, 整数例{"2147483647", true, 2147483647},
                    整数例{"-2147483648", true, std::numeric_limits<std::int32_t>::min()},
                    整数例{"2147483648", false, 0}, 整数例{"-2147483649", false, 0},
                    整数例{"99999999999999999999", false, 0}, 整数例{"1.5", false, 0}, 整数例{"", false, 0},
                    整数例{"  ", false, 0}, 整数例{"abc", false, 0}, 整数例{"1e3", false, 0}, 整数例{"1,000", false, 0},
                    整数例{"- 3", false, 0}, 整数例{"+", false, 0}, 整数例{"３", false, 0}),
    [](const auto& info) { return case_name({case_word(info.index), info.param.文本}); });

struct 小数例 {
    const char* 文本;
    bool 成功;
    double 值;
};

class 小数转换 : public testing::TestWithParam<小数例> {};

// Runs one text through both the float and the double field of the same record, so both must agree
// on whether it is valid.
TEST_P(小数转换, AcceptsSignPointExponentAndThousands) {
    样本 记录;
    engine::log_capture 日志;
    EXPECT_EQ(反射赋值(记录, "小数", GetParam().文本), GetParam().成功);
    EXPECT_EQ(反射赋值(记录, "双精度", GetParam().文本), GetParam().成功);
    if (GetParam().成功) {
        // Compared exactly, so the expected double is narrowed first: 0.1 as a float differs from
        // 0.1 as a double.
        EXPECT_EQ(记录.小数, static_cast<float>(GetParam().值));
        EXPECT_EQ(记录.双精度, GetParam().值);
    } else {
        EXPECT_EQ(记录.小数, 0.5f);
        EXPECT_EQ(记录.双精度, 0.25);
        // One error from the float field and one from the double field.
        EXPECT_EQ(日志.count(log_level::error), 2u);
    }
}

// Commas may group digits before the point, so "1,234.5" gives 1234.5, but not lead the number or
// follow the point. Spellings that strtod would take, such as NaN, Infinity and 0x10, are refused,
// and so is 1e999, which is beyond even a double.
INSTANTIATE_TEST_SUITE_P(
    文本, 小数转换,
    testing::Values(小数例{"1.2", true, 1.2}, 小数例{"-0.05", true, -0.05}, 小数例{"+3", true, 3}, 小数例{"1E-05", true, 1e-5},
                    小数例{"2.5e+3", true, 2500}, 小数例{"1,234.5", true, 1234.5}, 小数例{"1,000,000", true, 1e6},
                    小数例{" 7 ", true, 7}, 小数例{".5", true, 0.5}, 小数例{"5.", true, 5}, 小数例{"0.1", true, 0.1},
                    小数例{"", false, 0}, 小数例{"abc", false, 0}, 小数例{",5", false, 0}, 小数例{"1.2.3", false, 0},
                    小数例{"1e", false, 0}, 小数例{"e5", false, 0}, 小数例{"NaN", false, 0}, 小数例{"Infinity", false, 0},
                    小数例{"0x10", false, 0}, 小数例{"1.5,0", false, 0}, 小数例{"1e999", false, 0}, 小数例{"--1", false, 0}),
    [](const auto& info) { return case_name({case_word(info.index), info.param.文本}); });

// 1e39 exceeds the largest float, about 3.4e38, but fits a double, so the same text fails for one
// field and works for the other. 1e-50 lies below the smallest float above zero, and that
// underflow counts as success.
TEST(小数转换边界, BeyondFloatFailsTinyRoundsToZero) {
    样本 记录;
    engine::log_capture 日志;
    EXPECT_FALSE(反射赋值(记录, "小数", "1e39"));
    EXPECT_EQ(记录.小数, 0.5f);
    EXPECT_TRUE(反射赋值(记录, "双精度", "1e39"));
    EXPECT_EQ(记录.双精度, 1e39);
    EXPECT_TRUE(反射赋值(记录, "小数", "1e-50"));
    EXPECT_EQ(记录.小数, 0.0f);
}

struct 布尔例 {
    const char* 文本;
    bool 成功;
    // Also used by the failing rows, where it picks the starting value that must survive.
    bool 值;
};

class 布尔转换 : public testing::TestWithParam<布尔例> {};

TEST_P(布尔转换, TakesTrueOrFalseInAnyCase) {
    样本 记录;
    // Starting from the opposite value makes a write visible: for "TRUE" the field begins false
    // and must turn true, while for "1" it begins false and must stay so.
    记录.开关 = !GetParam().值;
    engine::log_capture 日志;
    EXPECT_EQ(反射赋值(记录, "开关", GetParam().文本), GetParam().成功);
    if (GetParam().成功) EXPECT_EQ(记录.开关, GetParam().值);
    else EXPECT_EQ(记录.开关, !GetParam().值);
}

INSTANTIATE_TEST_SUITE_P(文本, 布尔转换,
                         testing::Values(布尔例{"TRUE", true, true}, 布尔例{"FALSE", true, false}, 布尔例{"true", true, true},
                                         布尔例{"fAlSe", true, false}, 布尔例{"  True\n", true, true}, 布尔例{"1", false, true},
                                         布尔例{"0", false, false}, 布尔例{"", false, true}, 布尔例{"yes", false, true},
                                         布尔例{"truee", false, true}),
    [](const auto& info) { return case_name({case_word(info.index), info.param.文本}); });

TEST(反射赋值, TextTakesAnyTextIncludingEmpty) {
    样本 记录;
    EXPECT_TRUE(反射赋值(记录, "文本", "贩卖机 1"));
    EXPECT_EQ(记录.文本, "贩卖机 1");
    // Empty text is a real value here, although the number and bool fields refuse it.
    EXPECT_TRUE(反射赋值(记录, "文本", ""));
    EXPECT_EQ(记录.文本, "");
}

TEST(反射赋值, UnknownNameWarnsAndChangesNothing) {
    样本 记录;
    engine::log_capture 日志;
    EXPECT_FALSE(反射赋值(记录, "整 数", "3"));
    // Names are matched without trimming: the trailing blank makes this a different name from 文本,
    // and the warning below repeats it, hence the two blanks there.
    EXPECT_FALSE(反射赋值(记录, "文本 ", "x"));
    EXPECT_TRUE(日志.contains(log_level::warning, "未找到名为 整 数 的可写属性或字段"));
    EXPECT_TRUE(日志.contains(log_level::warning, "未找到名为 文本  的可写属性或字段"));
    EXPECT_EQ(日志.count(log_level::error), 0u);
    EXPECT_EQ(记录.整数, 7);
    EXPECT_EQ(记录.文本, "原来");
}

TEST(反射赋值, FieldOfAnotherTypeFailsWithAnError) {
    样本 记录;
    engine::log_capture 日志;
    EXPECT_FALSE(反射赋值(记录, "列表", "1"));
    // Must stop the test on failure, since the next lines take the last log entry and need one to
    // exist.
    ASSERT_EQ(日志.count(log_level::error), 1u);
    // A result of 0 from rfind at position 0 means that the message starts with this prefix.
    EXPECT_EQ(日志.lines().back().text.rfind("反射赋值失败: ", 0), 0u) << 日志.lines().back().text;
    EXPECT_NE(日志.lines().back().text.find("列表"), std::string::npos);

    设备类 设备;
    EXPECT_FALSE(反射赋值(设备, "词条字典", ""));
    // A new 设备类 already has 8 entries here, so the refused empty text must not have cleared them.
    EXPECT_EQ(设备.词条字典.size(), 8u);
}

TEST(反射赋值, FailureNamesFieldAndText) {
    活动类 活动;
    engine::log_capture 日志;
    EXPECT_FALSE(反射赋值(活动, "持续时间", "三分钟"));
    EXPECT_TRUE(日志.contains(log_level::error, "反射赋值失败: 字段 持续时间 不能取值 \"三分钟\": 不是整数"));
    // Returns the outcome as a value that tells a failed conversion from an unknown name, where
    // 反射赋值 gives false for both.
    const 赋值结果 结果 = 尝试反射赋值(活动, "持续时间", "三分钟");
    EXPECT_EQ(结果.结果, 赋值结果::种类::转换失败);
    EXPECT_EQ(尝试反射赋值(活动, "无", "1").结果, 赋值结果::种类::无此字段);
    EXPECT_TRUE(尝试反射赋值(活动, "活动赚速增益", "1.2"));
    EXPECT_EQ(活动.活动赚速增益, 1.2f);
}

}  // namespace
