// The shared generator: reproducible per seed, draws built from mt19937 output, ranges respected.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <map>
#include <random>

#include "platform/random.h"
#include "support/case_name.h"

namespace {

// The tests draw from one generator shared by the whole process and compare the results with a
// second run, with a separate mt19937, or with limits and counts. A test that depends on
// particular draws seeds first, and one extra draw in between would shift all that follow.
// random_int leaves out its upper end, while random_float may return it.
TEST(Random, SameSeedGivesSameSequence) {
    engine::seed_random(1234);
    std::vector<std::int64_t> first;
    for (int i = 0; i < 100; ++i) first.push_back(engine::random_int(0, 1000));
    engine::seed_random(1234);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(engine::random_int(0, 1000), first[i]) << i;
    engine::seed_random(1235);
    int same = 0;
    for (int i = 0; i < 100; ++i) same += engine::random_int(0, 1000) == first[i];
    // Unrelated sequences over 1000 values agree about 0.1 times in 100 draws, so 10 leaves ample
    // room for chance.
    EXPECT_LT(same, 10);
}

// The mapping is ours (not a standard distribution), so the draws follow from mt19937's own
// output, which the standard fixes for every library.
TEST(Random, IntDrawIsMultiplyShiftOfTwoMersenneOutputs) {
    for (std::uint32_t seed : {0u, 1u, 42u, 4000000000u}) {
        engine::seed_random(seed);
        std::mt19937 reference(seed);
        for (std::uint64_t width : {1ull, 6ull, 101ull, 1000003ull, 1ull << 32}) {
            // Separate statements fix the order: the first output gives the high 32 bits, the
            // second the low. The reference runs on across the widths, so a draw that used other
            // than two outputs would put the next one out of step.
            const std::uint64_t high = reference();
            const std::uint64_t x = (high << 32) | reference();
            // x / 2^64 is a fraction below 1, so the shifted product is a whole number from 0 to
            // width - 1; with width 6, x = 2^63 gives 3. The product can need 96 bits, hence the
            // 128-bit type.
            const auto expected = static_cast<std::int64_t>((static_cast<unsigned __int128>(x) * width) >> 64);
            EXPECT_EQ(engine::random_int(-7, -7 + static_cast<std::int64_t>(width)), -7 + expected)
                << "seed " << seed << " width " << width;
        }
    }
}

TEST(Random, IntDrawStaysInHalfOpenRangeAndHitsEveryValue) {
    engine::seed_random(7);
    std::map<std::int64_t, int> seen;
    for (int i = 0; i < 60000; ++i) ++seen[engine::random_int(1, 7)];
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen.begin()->first, 1);
    EXPECT_EQ(seen.rbegin()->first, 6);
    // 60,000 draws over six values average 10,000 with a standard deviation near 91, so 500 is
    // more than five deviations.
    for (const auto& [value, count] : seen) EXPECT_NEAR(count, 10000, 500) << value;
}

TEST(Random, EmptyRangeGivesLowerBound) {
    EXPECT_EQ(engine::random_int(5, 5), 5);
    EXPECT_EQ(engine::random_int(5, 2), 5);
}

TEST(Random, FullIntRangeWorksAtTheLimits) {
    engine::seed_random(3);
    for (int i = 0; i < 1000; ++i) {
        // The upper end is excluded, so reaching INT_MAX takes INT_MAX + 1, which has to be
        // computed in 64 bits.
        const auto v = engine::random_int(INT_MIN, std::int64_t{INT_MAX} + 1);
        ASSERT_GE(v, INT_MIN);
        ASSERT_LE(v, INT_MAX);
    }
    EXPECT_EQ(engine::random_int(INT_MAX, std::int64_t{INT_MAX} + 1), INT_MAX);
}

// The float draw is the unit draw k / 2^24 (k from 0 to 2^24 inclusive) mapped onto [lo, hi].
TEST(Random, FloatDrawFollowsTheInclusiveUnitDraw) {
    constexpr std::int64_t steps = std::int64_t{1} << 24;
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
        engine::seed_random(seed);
        // The + 1 lets k reach 2^24 and t reach 1. For k = 2^23, t is 0.5 and the expected value
        // is 6.
        const float t = static_cast<float>(engine::random_int(0, steps + 1)) / static_cast<float>(steps);
        engine::seed_random(seed);
        const float value = engine::random_float(2.0f, 10.0f);
        EXPECT_FLOAT_EQ(value, 2.0f + 8.0f * t) << seed;
        EXPECT_GE(value, 2.0f);
        EXPECT_LE(value, 10.0f);
    }
}

struct float_range {
    float lo, hi;
};

class RandomFloatRange : public testing::TestWithParam<float_range> {};

TEST_P(RandomFloatRange, StaysWithinBothEnds) {
    const auto [lo, hi] = GetParam();
    engine::seed_random(11);
    for (int i = 0; i < 20000; ++i) {
        const float v = engine::random_float(lo, hi);
        ASSERT_GE(v, std::min(lo, hi));
        ASSERT_LE(v, std::max(lo, hi));
    }
}

// The pairs cover a zero width, a reversed range, a span too large for a float and values near
// 1e-30.
INSTANTIATE_TEST_SUITE_P(Ranges, RandomFloatRange,
                         testing::Values(float_range{0, 1}, float_range{0.1f, 0.3f}, float_range{3, 3},
                                         float_range{5, -5}, float_range{-FLT_MAX, FLT_MAX},
                                         float_range{1e-30f, 2e-30f}),
    [](const auto& info) { return case_name({case_word(info.param.lo), case_word(info.param.hi)}); });

TEST(Random, FloatDrawIsUniform) {
    engine::seed_random(99);
    double sum = 0;
    int low_half = 0;
    constexpr int n = 100000;
    for (int i = 0; i < n; ++i) {
        const float v = engine::random_float(0, 1);
        sum += v;
        low_half += v < 0.5f;
    }
    EXPECT_NEAR(sum / n, 0.5, 0.01);
    EXPECT_NEAR(low_half, n / 2, 1000);
}

}  // namespace
