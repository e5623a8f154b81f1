// 方法: draws and chance rolls checked against the shared generator's own draws, clamping, powers,
// time differences, time-span texts and hex colours.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <type_traits>

#include "platform/application.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/random.h"
#include "services/方法.h"
#include "support/case_name.h"

namespace {

using engine::date_time;

TEST(方法随机数, EqualBoundsGiveThatValue) {
    engine::seed_random(1);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(方法::随机数(3, 3), 3);
    // The exclusive upper bound would be INT_MAX + 1, which does not fit an int, so the range has
    // to be formed in a wider type.
    EXPECT_EQ(方法::随机数(INT_MAX, INT_MAX), INT_MAX);
    EXPECT_FLOAT_EQ(方法::随机数(2.5f, 2.5f), 2.5f);
}

// Sixty thousand draws over six values give about 10,000 each. Six distinct values with 1 the
// smallest and 6 the largest leave no room for one out of range, and 600 is over four standard
// deviations of the difference between two counts.
TEST(方法随机数, IntIncludesBothBoundsEvenly) {
    engine::seed_random(2);
    std::map<int, int> seen;
    for (int i = 0; i < 60000; ++i) ++seen[方法::随机数(1, 6)];
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen.begin()->first, 1);
    EXPECT_EQ(seen.rbegin()->first, 6);
    EXPECT_NEAR(seen[6], seen[1], 600);
}

// Reseeding with the same number replays the generator, so the results must match raw draws one
// for one. Inclusive 9 corresponds to the exclusive bound 10, and an extra draw inside 随机数 would
// shift the sequence and fail.
TEST(方法随机数, IntIsTheHalfOpenDrawUpToMaxPlusOne) {
    for (std::uint32_t seed : {5u, 6u, 7u}) {
        engine::seed_random(seed);
        std::vector<std::int64_t> expected;
        for (int i = 0; i < 50; ++i) expected.push_back(engine::random_int(-3, 10));
        engine::seed_random(seed);
        for (int i = 0; i < 50; ++i) ASSERT_EQ(方法::随机数(-3, 9), expected[i]);
    }
    engine::seed_random(8);
    for (int i = 0; i < 1000; ++i) ASSERT_GE(方法::随机数(INT_MAX - 1, INT_MAX), INT_MAX - 1);
}

TEST(方法随机数, FloatStaysWithinBothEnds) {
    engine::seed_random(3);
    for (int i = 0; i < 10000; ++i) {
        const float v = 方法::随机数(-1.5f, 2.0f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 2.0f);
    }
}

// The percent roll is a draw from 0 to 100 inclusive: replaying the generator's own draw shows the
// range exactly (a 0–99 draw would disagree on roughly one call in a hundred).
TEST(方法触发结果, PercentRollIsADrawOfOneHundredAndOneValues) {
    // A roll succeeds when draw <= chance. Draws start at 0, so -1 fails throughout, 0 succeeds on
    // a draw of 0, and 100 succeeds on every draw.
    for (int chance : {-1, 0, 1, 50, 99, 100}) {
        engine::seed_random(77);
        std::vector<std::int64_t> draws;
        for (int i = 0; i < 5000; ++i) draws.push_back(engine::random_int(0, 101));
        engine::seed_random(77);
        for (int i = 0; i < 5000; ++i) ASSERT_EQ(方法::触发结果(chance), draws[i] <= chance) << chance << " at " << i;
    }
}

TEST(方法触发结果, PercentRollRates) {
    engine::seed_random(4);
    // A multiple of 101, so each value from 0 to 100 is expected 1,000 times. A chance of 50
    // covers the 51 values 0 to 50, or about 51,000 successes.
    constexpr int n = 101'000;
    int zero = 0, hundred = 0, half = 0;
    for (int i = 0; i < n; ++i) {
        zero += 方法::触发结果(0);
        hundred += 方法::触发结果(100);
        half += 方法::触发结果(50);
    }
    EXPECT_NEAR(zero, n / 101, 150);  // one in 101, not never
    EXPECT_EQ(hundred, n);
    EXPECT_NEAR(half, n / 101 * 51, 600);
}

// Each call uses one draw, so the three loops go on through one recorded sequence and their index
// ranges must follow on without gaps.
TEST(方法触发结果, FractionRollsUseTheInclusiveUnitDraw) {
    engine::seed_random(9);
    std::vector<float> draws;
    for (int i = 0; i < 3000; ++i) draws.push_back(engine::random_float(0, 1));
    engine::seed_random(9);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(方法::触发结果(0.3f), draws[i] <= 0.3f);
    // The double overload widens the float draw before comparing. 0.3f is slightly above 0.3, so a
    // draw of exactly 0.3f would succeed in the float form and fail in this one.
    for (int i = 1000; i < 2000; ++i) ASSERT_EQ(方法::触发结果(0.3), static_cast<double>(draws[i]) <= 0.3);
    for (int i = 2000; i < 3000; ++i) ASSERT_TRUE(方法::触发结果(1.0f));
    EXPECT_TRUE(方法::触发结果(1.0));
}

struct clamp_case {
    double value, low, high, expected;
};

class 方法限制范围 : public testing::TestWithParam<clamp_case> {};

// Runs each row through the double, float and int forms. The values are whole numbers that all
// three types hold exactly, so the casts change nothing.
TEST_P(方法限制范围, LowerBoundIsTestedFirst) {
    const auto& c = GetParam();
    EXPECT_EQ(方法::限制范围(c.value, c.low, c.high), c.expected);
    EXPECT_EQ(方法::限制范围(static_cast<float>(c.value), static_cast<float>(c.low), static_cast<float>(c.high)),
              static_cast<float>(c.expected));
    EXPECT_EQ(方法::限制范围(static_cast<int>(c.value), static_cast<int>(c.low), static_cast<int>(c.high)),
              static_cast<int>(c.expected));
}

// The last rows cross the bounds to fix the order of the tests. With low 5 and high 3, the value 4
// gives 5 because it is below the lower bound, although it is also above the upper one; 6 passes
// the first test and is cut to 3.
INSTANTIATE_TEST_SUITE_P(Cases, 方法限制范围,
                         testing::Values(clamp_case{5, 0, 43200, 5}, clamp_case{-1, 0, 43200, 0},
                                         clamp_case{50000, 0, 43200, 43200}, clamp_case{0, 0, 43200, 0},
                                         clamp_case{43200, 0, 43200, 43200},
                                         clamp_case{1, 5, 3, 5},   // below a crossed range: the lower bound
                                         clamp_case{4, 5, 3, 5}, clamp_case{6, 5, 3, 3}),
    [](const auto& info) { return case_name({case_word(info.param.value), case_word(info.param.low), case_word(info.param.high)}); });

// The result takes the common type of all three arguments, checked at compile time. An int result
// in the last case would lose the half of the 0.5f bound.
TEST(方法限制范围, MixedArgumentsWorkInTheWidestType) {
    static_assert(std::is_same_v<decltype(方法::限制范围(5.0, 0, 43200)), double>);
    static_assert(std::is_same_v<decltype(方法::限制范围(5, 0.5f, 10)), float>);
    static_assert(std::is_same_v<decltype(方法::限制范围(5, 0, 10)), int>);
    EXPECT_EQ(方法::限制范围(5.0, 0, 43200), 5.0);
    EXPECT_EQ(方法::限制范围(-1.0, 0, 43200), 0.0);
    EXPECT_EQ(方法::限制范围(50000.0, 0, 43200), 43200.0);
    EXPECT_EQ(方法::限制范围(0, 0.5f, 10), 0.5f);
}

TEST(方法幂, FloatAndTruncatedIntPowers) {
    EXPECT_FLOAT_EQ(方法::幂(2.0f, 10.0f), 1024.0f);
    EXPECT_FLOAT_EQ(方法::幂(1.1f, 2.0f), std::pow(1.1f, 2.0f));
    EXPECT_FLOAT_EQ(方法::幂(9.0f, 0.5f), 3.0f);
    EXPECT_EQ(方法::幂(2, 10), 1024);
    EXPECT_EQ(方法::幂(-2, 3), -8);
    // The int form drops the fraction of the real power, so a negative exponent on a base beyond 1
    // gives 0.
    EXPECT_EQ(方法::幂(2, -1), 0);  // 0.5 truncated
    EXPECT_EQ(方法::幂(0, 0), 1);
    EXPECT_EQ(方法::幂(3, 13), 1594323);
}

// Results outside the int range stop at the end that has their sign. 10^10 is above 2,147,483,647
// and gives INT_MAX; (-10)^11 is negative and gives INT_MIN; 2^31 is just one too large.
TEST(方法幂, IntPowerSaturatesInsteadOfOverflowing) {
    EXPECT_EQ(方法::幂(10, 10), INT_MAX);
    EXPECT_EQ(方法::幂(-10, 11), INT_MIN);
    EXPECT_EQ(方法::幂(2, 31), INT_MAX);
    EXPECT_EQ(方法::幂(-2, 31), INT_MIN);  // -2^31 itself fits
    EXPECT_EQ(方法::幂(-8, 0), 1);
}

TEST(方法时间, CurrentTimeIsTheLocalClock) {
    const date_time start = date_time::from_civil({2024, 6, 2, 8, 0, 0, 0}).value();
    // Replaces the local clock until the end of the test, so the time stands still except for
    // advance(), which counts in seconds.
    engine::local_clock::fake_scope fake(start);
    EXPECT_EQ(方法::当前时间(), start);
    EXPECT_EQ(方法::当前时间().kind(), engine::date_kind::local);
    engine::local_clock::advance(90);
    EXPECT_DOUBLE_EQ(方法::计算秒数差(start, 方法::当前时间()), 90.0);
}

// The expected differences for a span in ticks. Days are whole numbers, while the other three
// units keep their fractions.
struct span_case {
    std::int64_t ticks;
    int days;
    double minutes, seconds, milliseconds;
};

class 方法时间差 : public testing::TestWithParam<span_case> {};

TEST_P(方法时间差, EndMinusStart) {
    const auto& c = GetParam();
    const date_time start = date_time::from_civil({2024, 1, 10, 12, 0, 0, 0}).value();
    const date_time end = start + engine::tick_duration(c.ticks);
    EXPECT_EQ(方法::计算天数差(start, end), c.days);
    EXPECT_DOUBLE_EQ(方法::计算分钟差(start, end), c.minutes);
    EXPECT_DOUBLE_EQ(方法::计算秒数差(start, end), c.seconds);
    EXPECT_DOUBLE_EQ(方法::计算毫秒差(start, end), c.milliseconds);
}

// A tick is 100 nanoseconds, so a second has ten million of them.
constexpr std::int64_t second = 10'000'000;

// 47 hours are 1.96 days, which truncate to 1, but still 47 * 60 = 2820 minutes. The last row,
// 12345 ticks, is 1.2345 ms and shows that parts of a millisecond are kept.
INSTANTIATE_TEST_SUITE_P(
    Spans, 方法时间差,
    testing::Values(span_case{0, 0, 0, 0, 0}, span_case{90 * second, 0, 1.5, 90, 90000},
                    span_case{-90 * second, 0, -1.5, -90, -90000},
                    span_case{47 * 3600 * second, 1, 2820, 169200, 169200000},
                    span_case{-36 * 3600 * second, -1, -2160, -129600, -129600000},  // -1.5 days truncates to -1
                    span_case{12345, 0, 12345.0 / 600'000'000, 0.0012345, 1.2345}),
    [](const auto& info) { return case_name({case_word(info.param.ticks)}); });

struct text_case {
    float value;
    const char* text;
};

class 方法秒数转时间格式 : public testing::TestWithParam<text_case> {};

TEST_P(方法秒数转时间格式, Writes) { EXPECT_EQ(方法::秒数转时间格式(GetParam().value), GetParam().text); }

// Values are rounded down before being split: 59.9 gives 59 and -0.5 gives -1. Each part carries
// its own sign, so -65 becomes -1 minute and -5 seconds. The hour part appears from 3600 up; -3600
// has no minutes or seconds left over and reads "00:00". NaN counts as zero.
INSTANTIATE_TEST_SUITE_P(Cases, 方法秒数转时间格式,
                         testing::Values(text_case{59.9f, "00:59"}, text_case{3599, "59:59"},
                                         text_case{3600, "01:00:00"}, text_case{360000, "100:00:00"},
                                         text_case{0, "00:00"}, text_case{61, "01:01"},
                                         text_case{3661.5f, "01:01:01"}, text_case{86399, "23:59:59"},
                                         text_case{-5, "00:-05"}, text_case{-0.5f, "00:-01"},
                                         text_case{-65, "-01:-05"}, text_case{-3599, "-59:-59"}, text_case{-3600, "00:00"},
                                         text_case{NAN, "00:00"}),
    [](const auto& info) { return case_name({case_word(info.param.value)}); });

class 方法毫秒数转时间格式 : public testing::TestWithParam<text_case> {};

TEST_P(方法毫秒数转时间格式, Writes) { EXPECT_EQ(方法::毫秒数转时间格式(GetParam().value), GetParam().text); }

// 3723004 splits into 1 h, 2 min, 3 s and 4 ms. The whole numbers here are below 2^24 and so exact
// in a float. Padding counts digits without the sign, which makes -5 read "-005".
INSTANTIATE_TEST_SUITE_P(Cases, 方法毫秒数转时间格式,
                         testing::Values(text_case{0, "00:00.000"}, text_case{61001, "01:01.001"},
                                         text_case{59999.9f, "00:59.999"}, text_case{3599999, "59:59.999"},
                                         text_case{3600000, "01:00:00.000"}, text_case{3723004, "01:02:03.004"},
                                         text_case{-5, "00:00.-005"}),
    [](const auto& info) { return case_name({case_word(info.param.value)}); });

TEST(方法秒数转时间格式, HugeValuesDoNotOverflow) {
    // 3.6e9 seconds are exactly one million hours and do not fit a 32-bit int, so the split needs
    // a wider integer.
    EXPECT_EQ(方法::秒数转时间格式(3.6e9f), "1000000:00:00");
    // Converting an infinity to an integer is undefined in C++, so it must be bounded first. The
    // test asks for some text, not a particular one.
    EXPECT_FALSE(方法::秒数转时间格式(INFINITY).empty());
    EXPECT_FALSE(方法::毫秒数转时间格式(-INFINITY).empty());
}

struct colour_case {
    const char* text;
    float alpha;
    engine::colour expected;
};

class 方法颜色转换 : public testing::TestWithParam<colour_case> {};

// Failure is silent: unreadable text gives black with the alpha that was passed in, and nothing is
// logged.
TEST_P(方法颜色转换, ParsesHtmlHexAndFailsToBlack) {
    const auto& c = GetParam();
    engine::log_capture log;
    EXPECT_EQ(方法::颜色转换(c.text, c.alpha), c.expected) << c.text;
    EXPECT_TRUE(log.lines().empty());
}

// Maps a byte to 0..1 by dividing by 255; 0xBE is 190 and gives about 0.745.
constexpr float b(int v) { return static_cast<float>(v) / 255.0f; }

// Three- and four-digit forms double each digit, so "abc" is AA, BB, CC. Alpha comes from the
// argument even when the text has its own: the fourth digit of "abcd" and the final 44 of
// "11223344" are ignored. A leading "#", a space, a colour name and lengths of five or seven all
// fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, 方法颜色转换,
    testing::Values(colour_case{"BE6C41", 1, {b(0xBE), b(0x6C), b(0x41), 1}},
                    colour_case{"be6c41", 0.5f, {b(0xBE), b(0x6C), b(0x41), 0.5f}},
                    colour_case{"0a1755", 1, {b(0x0A), b(0x17), b(0x55), 1}},
                    colour_case{"abc", 1, {b(0xAA), b(0xBB), b(0xCC), 1}},
                    colour_case{"abcd", 0.25f, {b(0xAA), b(0xBB), b(0xCC), 0.25f}},
                    colour_case{"11223344", 1, {b(0x11), b(0x22), b(0x33), 1}},
                    colour_case{"#BE6C41", 1, {0, 0, 0, 1}}, colour_case{"red", 0.5f, {0, 0, 0, 0.5f}},
                    colour_case{"", 1, {0, 0, 0, 1}}, colour_case{"12345", 1, {0, 0, 0, 1}},
                    colour_case{"GG0000", 1, {0, 0, 0, 1}}, colour_case{"1234567", 1, {0, 0, 0, 1}},
                    colour_case{" BE6C41", 1, {0, 0, 0, 1}}),
    [](const auto& info) { return case_name({case_word(info.index), info.param.text, case_word(info.param.alpha)}); });

TEST(方法日志与退出, PrintWritesAnInformationLine) {
    engine::log_capture log;
    方法::打印("你好");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains(engine::log_level::info, "你好"));
}

// Quitting just raises a flag that the platform keeps beyond this test, so it is cleared before
// the check and again afterwards to keep later tests from seeing it.
TEST(方法日志与退出, QuitAsksThePlatform) {
    engine::clear_quit_request();
    ASSERT_FALSE(engine::quit_requested());
    方法::退出应用程序();
    EXPECT_TRUE(engine::quit_requested());
    engine::clear_quit_request();
    EXPECT_FALSE(engine::quit_requested());
}

}  // namespace
