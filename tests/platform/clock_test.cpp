// The local clock: real local time against the C library, and the fake clock the tests and the sim use.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/log.h"

namespace {

namespace local_clock = engine::local_clock;
using engine::date_kind;
using engine::date_time;

// Checks the clock against the system's time, and as a fake that moves only when advanced. A
// fake_scope holds the fake clock for one block and gives the real one back at its end, and
// time_zone_scope does the same for the TZ variable. Both change state of the whole process, so
// they must end before other tests read the real time. The expected times are built here, and
// value() throws on an impossible date, so a mistyped one fails the test.
date_time instant(int y, int mo, int d, int h, int mi, int s) {
    return date_time::from_civil({y, mo, d, h, mi, s, 0}).value();
}

// Switches the process time zone for one test.
class time_zone_scope {
public:
    explicit time_zone_scope(const char* zone) {
        // Copied into a string, because setenv may invalidate the pointer from getenv. An unset TZ
        // stays an empty optional, so the destructor can unset it again instead of storing an
        // empty value.
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~time_zone_scope() {
        if (saved_) setenv("TZ", saved_->c_str(), 1);
        else unsetenv("TZ");
        // The C library takes up the restored zone only through this call.
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

TEST(LocalClock, RealNowIsTheSystemLocalTime) {
    ASSERT_FALSE(local_clock::is_fake());
    // Read before the clock under test, so now cannot be earlier. Whole seconds drop up to one
    // second, hence the limit of two.
    const std::time_t before = std::time(nullptr);
    const date_time now = local_clock::now();
    std::tm local{};
    localtime_r(&before, &local);
    const date_time expected =
        instant(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    EXPECT_EQ(now.kind(), date_kind::local);
    EXPECT_GE(now, expected);
    EXPECT_LT(now - expected, std::chrono::seconds(2));
}

TEST(LocalClock, LocalAndUtcDifferByTheZoneOffset) {
    time_zone_scope zone("CST-8");  // a fixed eight hours east, no zone database needed
    const date_time local = local_clock::now();
    const date_time utc = local_clock::utc_now();
    EXPECT_EQ(utc.kind(), date_kind::utc);
    // The two readings are taken one after the other, so the difference is only close to eight
    // hours.
    const auto offset = local - utc;
    EXPECT_GT(offset, std::chrono::hours(8) - std::chrono::seconds(1));
    EXPECT_LT(offset, std::chrono::hours(8) + std::chrono::seconds(1));
}

TEST(LocalClock, FakeClockStandsStillUntilAdvanced) {
    local_clock::fake_scope fake(instant(2024, 6, 2, 8, 0, 0));
    EXPECT_TRUE(local_clock::is_fake());
    EXPECT_EQ(local_clock::now(), instant(2024, 6, 2, 8, 0, 0));
    EXPECT_EQ(local_clock::now().kind(), date_kind::local);
    EXPECT_EQ(local_clock::now(), local_clock::now());
    EXPECT_EQ(local_clock::now_ticks(), 638529120000000000);
    local_clock::advance(1.5);
    EXPECT_EQ(local_clock::now(), instant(2024, 6, 2, 8, 0, 1) + std::chrono::milliseconds(500));
    // Under the fake clock, UTC shows the same reading as local time and differs only in kind.
    EXPECT_EQ(local_clock::utc_now(), local_clock::now());
    EXPECT_EQ(local_clock::utc_now().kind(), date_kind::utc);
}

TEST(LocalClock, FrameStepsAddUpWithoutDrift) {
    local_clock::fake_scope fake(instant(2024, 1, 1, 0, 0, 0));
    // A step of 1/60 s is 166666.67 ticks. Dropping the fraction each time would lose 144000
    // ticks, or 14.4 ms, over these 216000 steps, so the exact hour shows that remainders are
    // carried.
    for (int frame = 0; frame < 60 * 3600; ++frame) local_clock::advance(1.0 / 60.0);
    EXPECT_EQ(local_clock::now(), instant(2024, 1, 1, 1, 0, 0));
}

TEST(LocalClock, FakeClockRejectsBadSteps) {
    local_clock::fake_scope fake(instant(2024, 1, 1, 0, 0, 0));
    engine::log_capture log;
    local_clock::advance(-1);
    // NaN passes a plain "less than zero" test, so it needs a check of its own.
    local_clock::advance(std::nan(""));
    EXPECT_EQ(local_clock::now(), instant(2024, 1, 1, 0, 0, 0));
    EXPECT_EQ(log.count(engine::log_level::warning), 2u);
}

TEST(LocalClock, FakeClockStopsAtTheLastInstant) {
    local_clock::fake_scope fake(instant(9999, 12, 31, 0, 0, 0));
    // Far more seconds than a 64-bit tick count can hold, so the clock must stop at the limit and
    // not wrap round.
    local_clock::advance(1e30);
    EXPECT_EQ(local_clock::now().ticks(), date_time::max_ticks);
}

TEST(LocalClock, ScopeRestoresTheRealClock) {
    {
        local_clock::fake_scope fake(instant(2000, 1, 1, 0, 0, 0));
        ASSERT_EQ(local_clock::now().civil().year, 2000);
    }
    EXPECT_FALSE(local_clock::is_fake());
    EXPECT_GT(local_clock::now().civil().year, 2020);
    engine::log_capture log;
    // With no fake clock in place there is nothing to move, and the call only logs a warning.
    local_clock::advance(10);
    EXPECT_TRUE(log.contains(engine::log_level::warning, "real clock"));
}

}  // namespace
