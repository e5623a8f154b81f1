// Number rules: saturating truncation and sums, and the general and percent texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "data/数值.h"

namespace {

// Pins the number rules with fixed pairs of input and expected result, most of them at the edges
// of the 32-bit range or at a rounding boundary.
constexpr std::int32_t 最大 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t 最小 = std::numeric_limits<std::int32_t>::min();

TEST(数值截断, TowardZeroAndSaturating) {
    EXPECT_EQ(截断取整(1.9f), 1);
    EXPECT_EQ(截断取整(-1.9f), -1);
    // As a float this is still below 126, so it shows that the fraction is dropped and not
    // rounded.
    EXPECT_EQ(截断取整(125.99999f), 125);
    EXPECT_EQ(截断取整(3e9f), 最大);
    EXPECT_EQ(截断取整(-3e9f), 最小);
    EXPECT_EQ(截断取整(INFINITY), 最大);
    EXPECT_EQ(截断取整(NAN), 0);
    // Passed as a double, which holds this value exactly; a float would round it up to 2147483648.
    EXPECT_EQ(截断取整(2147483647.0), 最大);
}

TEST(数值饱和, SumsStopAtTheEndsOfTheRange) {
    struct 例 {
        std::int32_t 计数;
        std::int64_t 增量;
        std::int32_t 结果;
    };
    // An increment of 5 lands exactly on the maximum and 6 is held there. The increments reach the
    // ends of the 64-bit range.
    const 例 表[] = {
        {1000, 250, 1250},
        {1000, -250, 750},
        {最大 - 5, 5, 最大},
        {最大 - 5, 6, 最大},
        {最大, 最大, 最大},
        {最小 + 1, -2, 最小},
        {0, std::numeric_limits<std::int64_t>::max(), 最大},
        {0, std::numeric_limits<std::int64_t>::min(), 最小},
        {最大, std::numeric_limits<std::int64_t>::min(), 最小},
    };
    for (const 例& e : 表) {
        EXPECT_EQ(饱和相加(e.计数, e.增量), e.结果) << e.计数 << " + " << e.增量;
        std::int32_t 计数 = e.计数;
        // The in-place form must agree with 饱和相加 on the same row.
        饱和累加(计数, e.增量);
        EXPECT_EQ(计数, e.结果);
    }
}

TEST(数值文本, GeneralFormWithUpToSevenDigits) {
    struct 例 {
        float 值;
        const char* 文本;
    };
    // 12345678 has eight digits, so it is rounded to seven and takes an exponent.
    const 例 表[] = {{12, "12"}, {0.5f, "0.5"}, {0.1f, "0.1"}, {-7, "-7"}, {1234567, "1234567"},
                     {12345678, "1.234568E+07"}, {0.3333333f, "0.3333333"}, {1e-5f, "1E-05"}, {0, "0"}};
    for (const 例& e : 表) EXPECT_EQ(常规文本(e.值), e.文本);
}

TEST(数值文本, PercentWithTwoDecimalsRoundedHalfAwayFromZero) {
    struct 例 {
        float 值;
        const char* 文本;
    };
    // 0.00125f is 0.125 percent and goes up to 0.13, where rounding half to even would give 0.12.
    // -0.00001f rounds to zero and must lose its minus sign.
    const 例 表[] = {
        {0.05f, "5.00%"},     {0.25f, "25.00%"},       {1, "100.00%"},     {0, "0.00%"},
        {0.0005f, "0.05%"},   {0.00005f, "0.01%"},     {0.00004f, "0.00%"}, {0.123456f, "12.35%"},
        {-0.05f, "-5.00%"},   {-0.00001f, "0.00%"},    {0.0999999f, "10.00%"}, {12.5f, "1250.00%"},
        {0.00125f, "0.13%"},
    };
    for (const 例& e : 表) EXPECT_EQ(百分比文本(e.值), e.文本) << e.值;
}

}  // namespace
