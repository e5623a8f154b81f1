// date_time: .NET-compatible ticks, civil dates, calendar moves, differences and pattern formatting.
#include <gtest/gtest.h>

#include "platform/date_time.h"
#include "support/case_name.h"

namespace {

using engine::civil_time;
using engine::date_kind;
using engine::date_time;
using engine::tick_duration;

// Checks date_time, a count of 100-nanosecond ticks from the start of year 1 together with a kind,
// largely through tables of known values. The tests follow a value from civil fields to ticks and
// back, through arithmetic that stops at both ends of the range, and on to formatted text.
// Instants built here are of local kind. An impossible date records a failure and yields the
// default value, so the test can go on.
date_time at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    auto t = date_time::from_civil({y, mo, d, h, mi, s, ms}, date_kind::local);
    EXPECT_TRUE(t.has_value());
    return t.value_or(date_time());
}

struct known_instant {
    civil_time civil;
    std::int64_t ticks;
};

class DateTimeKnownTicks : public testing::TestWithParam<known_instant> {};

// Tick values as .NET writes them (save files, DateTime.MinValue / MaxValue, the Unix epoch).
TEST_P(DateTimeKnownTicks, CivilAndTicksAgree) {
    const auto& [civil, ticks] = GetParam();
    const auto t = date_time::from_civil(civil);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->ticks(), ticks);
    EXPECT_EQ(date_time(ticks).civil(), civil);
}

// The last row ends in 9990000 because civil time stops at milliseconds; it lies 9999 ticks below
// max_ticks. The dates form the test names, so each date may appear only once.
INSTANTIATE_TEST_SUITE_P(
    Instants, DateTimeKnownTicks,
    testing::Values(known_instant{{1, 1, 1, 0, 0, 0, 0}, 0},
                    known_instant{{1970, 1, 1, 0, 0, 0, 0}, 621355968000000000},
                    known_instant{{2024, 6, 2, 8, 0, 0, 0}, 638529120000000000},
                    known_instant{{2024, 3, 10, 12, 0, 0, 0}, 638456688000000000},
                    known_instant{{9999, 12, 31, 23, 59, 59, 999}, 3155378975999990000}),
    [](const auto& info) { return case_name({case_word(info.param.civil.year), case_word(info.param.civil.month), case_word(info.param.civil.day)}); });

TEST(DateTime, CivilRoundTripsEveryDayAcrossLeapRules) {
    // 1600 and 2000 are leap years, 1700 / 1800 / 1900 / 2100 are not.
    for (std::int64_t day = 583'000; day < 767'000; day += 1) {
        // Day numbers count from 0001-01-01, so the loop runs from 1597 to late 2100. Each instant
        // is noon plus 345 ticks, less than the 10000 ticks of one millisecond.
        const date_time t(day * date_time::ticks_per_day + 12 * date_time::ticks_per_hour + 345);
        const auto back = date_time::from_civil(t.civil());
        ASSERT_TRUE(back.has_value()) << day;
        ASSERT_EQ(back->ticks(), t.ticks() - 345) << day;  // sub-millisecond ticks are not civil
    }
}

TEST(DateTime, MaxTicksIsTheLastInstantOfYear9999) {
    EXPECT_EQ(date_time::max_ticks, 3155378975999999999);
    EXPECT_EQ(date_time(date_time::max_ticks).civil(), (civil_time{9999, 12, 31, 23, 59, 59, 999}));
}

TEST(DateTime, RejectsImpossibleCivilDates) {
    // Each entry has one field just outside its range, the day being judged by its month and year.
    // Second 60 is refused, so leap seconds cannot be expressed. The two dates accepted below are
    // leap days, 2000 counting because it divides by 400.
    const civil_time bad[] = {{0, 1, 1, 0, 0, 0, 0},       {10000, 1, 1, 0, 0, 0, 0}, {2024, 13, 1, 0, 0, 0, 0},
                              {2024, 0, 1, 0, 0, 0, 0},    {2023, 2, 29, 0, 0, 0, 0}, {1900, 2, 29, 0, 0, 0, 0},
                              {2024, 4, 31, 0, 0, 0, 0},   {2024, 1, 0, 0, 0, 0, 0},  {2024, 1, 1, 24, 0, 0, 0},
                              {2024, 1, 1, 0, 60, 0, 0},   {2024, 1, 1, 0, 0, 60, 0}, {2024, 1, 1, 0, 0, 0, 1000},
                              {2024, 1, 1, -1, 0, 0, 0}};
    for (const auto& c : bad) EXPECT_FALSE(date_time::from_civil(c).has_value()) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_TRUE(date_time::from_civil({2024, 2, 29, 0, 0, 0, 0}).has_value());
    EXPECT_TRUE(date_time::from_civil({2000, 2, 29, 0, 0, 0, 0}).has_value());
}

TEST(DateTime, DefaultIsYearOneUnspecified) {
    const date_time t;
    EXPECT_EQ(t.ticks(), 0);
    EXPECT_EQ(t.kind(), date_kind::unspecified);
}

TEST(DateTime, OutOfRangeTicksAreClamped) {
    EXPECT_EQ(date_time(-5).ticks(), 0);
    // Larger than the last instant of year 9999, although it fits the integer type.
    EXPECT_EQ(date_time(INT64_MAX).ticks(), date_time::max_ticks);
}

TEST(DateTime, EqualityAndOrderIgnoreKind) {
    const date_time local(1000, date_kind::local);
    const date_time utc(1000, date_kind::utc);
    // Only ticks are compared and no zone conversion takes place, so equal ticks of different
    // kinds are equal.
    EXPECT_EQ(local, utc);
    EXPECT_LT(date_time(999, date_kind::utc), local);
    EXPECT_EQ(local.with_kind(date_kind::utc).kind(), date_kind::utc);
}

TEST(DateTime, ArithmeticWithDurations) {
    // One hour before midnight in a leap year, so adding two hours must land on the 29th, not on 1
    // March.
    const date_time start = at(2024, 2, 28, 23, 0, 0);
    const date_time later = start + std::chrono::hours(2);
    EXPECT_EQ(later.civil(), (civil_time{2024, 2, 29, 1, 0, 0, 0}));
    EXPECT_EQ(later.kind(), date_kind::local);
    EXPECT_EQ(later - start, std::chrono::hours(2));
    EXPECT_EQ(start - later, -std::chrono::hours(2));
    EXPECT_EQ((later - std::chrono::minutes(90)).civil(), (civil_time{2024, 2, 28, 23, 30, 0, 0}));
}

TEST(DateTime, ArithmeticStopsAtTheEndsOfTheRange) {
    EXPECT_EQ((date_time(10) - tick_duration(100)).ticks(), 0);
    // The plain sum would overflow 64 bits, so the limit has to be applied without computing it
    // first.
    EXPECT_EQ((date_time(10) + tick_duration(INT64_MAX)).ticks(), date_time::max_ticks);
    // INT64_MIN has no positive counterpart, so this subtraction cannot be done by negating and
    // adding. Taking away a huge negative span must end at the top of the range.
    EXPECT_EQ((date_time(10) - tick_duration(INT64_MIN)).ticks(), date_time::max_ticks);
    EXPECT_EQ((date_time(date_time::max_ticks) + tick_duration(INT64_MIN)).ticks(), 0);
}

// One span and its total in three units. Each total is the whole span, not one part of it:
// 900,000,000 ticks are 1.5 minutes, or 90 seconds, or 90,000 milliseconds.
struct difference_case {
    std::int64_t ticks;
    double minutes, seconds, milliseconds;
};

class DateTimeDifference : public testing::TestWithParam<difference_case> {};

TEST_P(DateTimeDifference, TotalsHaveFractions) {
    const auto& c = GetParam();
    const tick_duration d(c.ticks);
    EXPECT_DOUBLE_EQ(engine::total_minutes(d), c.minutes);
    EXPECT_DOUBLE_EQ(engine::total_seconds(d), c.seconds);
    EXPECT_DOUBLE_EQ(engine::total_milliseconds(d), c.milliseconds);
}

INSTANTIATE_TEST_SUITE_P(Spans, DateTimeDifference,
                         testing::Values(difference_case{0, 0, 0, 0},
                                         difference_case{900'000'000, 1.5, 90, 90'000},
                                         difference_case{-900'000'000, -1.5, -90, -90'000},
                                         difference_case{5'000, 5e-4 / 60, 5e-4, 0.5},
                                         difference_case{432'000'000'000, 720, 43'200, 43'200'000}),
    [](const auto& info) { return case_name({case_word(info.param.ticks)}); });

TEST(DateTime, DayOfWeekCountsFromSunday) {
    EXPECT_EQ(date_time(0).day_of_week(), 1);           // 0001-01-01 was a Monday
    // The results agree with (days since 0001-01-01 + 1) modulo 7: this date is day 739038, and
    // 739039 divides by 7, giving 0 for Sunday.
    EXPECT_EQ(at(2024, 6, 2).day_of_week(), 0);         // Sunday
    EXPECT_EQ(at(2024, 6, 8, 23, 59).day_of_week(), 6);  // Saturday
    EXPECT_EQ(at(1970, 1, 1).day_of_week(), 4);         // Thursday
}

TEST(DateTime, DayOfYearAndDateOnly) {
    EXPECT_EQ(at(2024, 1, 1).day_of_year(), 1);
    EXPECT_EQ(at(2024, 12, 31).day_of_year(), 366);
    EXPECT_EQ(at(2023, 12, 31).day_of_year(), 365);
    // 31 days of January and 29 of February come before it, so it is day 61.
    EXPECT_EQ(at(2024, 3, 1).day_of_year(), 61);
    const date_time t = at(2024, 3, 1, 13, 14, 15, 16);
    // Cutting off the time of day leaves the kind as it was.
    EXPECT_EQ(t.date(), at(2024, 3, 1));
    EXPECT_EQ(t.date().kind(), date_kind::local);
    EXPECT_EQ(t.time_of_day(), std::chrono::hours(13) + std::chrono::minutes(14) + std::chrono::seconds(15) +
                                   std::chrono::milliseconds(16));
}

TEST(DateTime, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(engine::is_leap_year(2024));
    EXPECT_TRUE(engine::is_leap_year(2000));
    EXPECT_FALSE(engine::is_leap_year(1900));
    EXPECT_FALSE(engine::is_leap_year(2023));
    EXPECT_EQ(engine::days_in_month(2024, 2), 29);
    EXPECT_EQ(engine::days_in_month(2023, 2), 28);
    EXPECT_EQ(engine::days_in_month(2023, 4), 30);
    EXPECT_EQ(engine::days_in_month(2023, 12), 31);
    // A month that does not exist has 0 days; no error is raised.
    EXPECT_EQ(engine::days_in_month(2023, 13), 0);
}

struct month_move {
    date_time from;
    int months;
    date_time to;
};

class DateTimeAddMonths : public testing::TestWithParam<month_move> {};

TEST_P(DateTimeAddMonths, KeepsTheDayClippedToTheMonth) {
    const auto& m = GetParam();
    EXPECT_EQ(m.from.add_months(m.months).civil(), m.to.civil());
}

// A day the target month lacks is cut to its last day, so 31 January plus one month is 29 February
// 2024. Going back 13 months from January 2024 passes two year ends and gives December 2022. The
// last two rows would leave the range, to a year 0 and a year 10000, and stop at the first and
// last instant.
INSTANTIATE_TEST_SUITE_P(Moves, DateTimeAddMonths,
                         testing::Values(month_move{at(2024, 1, 31, 10, 30), 1, at(2024, 2, 29, 10, 30)},
                                         month_move{at(2023, 3, 31), -1, at(2023, 2, 28)},
                                         month_move{at(2023, 11, 15), 3, at(2024, 2, 15)},
                                         month_move{at(2024, 1, 15), -13, at(2022, 12, 15)},
                                         month_move{at(2024, 5, 5), 0, at(2024, 5, 5)},
                                         month_move{at(2024, 2, 29), 12, at(2025, 2, 28)},
                                         month_move{at(1, 3, 1), -3, at(1, 1, 1)},
                                         month_move{at(9999, 12, 1), 1, date_time(date_time::max_ticks)}),
    [](const auto& info) { return case_name({info.param.from.format("yyyyMMdd"), case_word(info.param.months)}); });

TEST(DateTime, AddYearsIsTwelveMonths) {
    // One year on there is no 29 February, so the day is clipped; four years back there is one,
    // and the day stays.
    EXPECT_EQ(at(2024, 2, 29).add_years(1), at(2025, 2, 28));
    EXPECT_EQ(at(2024, 2, 29).add_years(-4), at(2020, 2, 29));
}

struct format_case {
    const char* pattern;
    const char* text;
};

class DateTimeFormat : public testing::TestWithParam<format_case> {};

// 2024-03-05 (a Tuesday) 07:08:09.0123456
TEST_P(DateTimeFormat, WritesThePattern) {
    // at() goes no finer than milliseconds, so the fraction is added as ticks: 123456 of them are
    // 0.0123456 s.
    const date_time t = at(2024, 3, 5, 7, 8, 9) + tick_duration(123456);
    EXPECT_EQ(t.format(GetParam().pattern), GetParam().text) << GetParam().pattern;
}

// One y gives the year in two digits without padding, five pad it to 02024. Letters in quotes or
// after a backslash are copied as they are, and % marks a lone d as a pattern of its own.
// Characters that are no pattern letters, such as 年, pass through. The index in the test name
// keeps the names unique whatever the patterns contain.
INSTANTIATE_TEST_SUITE_P(
    Patterns, DateTimeFormat,
    testing::Values(format_case{"yyyy-MM-dd", "2024-03-05"}, format_case{"yyyy-MM-dd HH:mm:ss", "2024-03-05 07:08:09"},
                    format_case{"HH:mm:ss", "07:08:09"}, format_case{"HH:mm", "07:08"},
                    format_case{"yyyy-MM-dd HH:mm:ss.fff", "2024-03-05 07:08:09.012"},
                    format_case{"yyyyMMdd_HHmmss", "20240305_070809"}, format_case{"y/M/d H:m:s", "24/3/5 7:8:9"},
                    format_case{"yy yyyyy", "24 02024"}, format_case{"fffffff FFFF", "0123456 0123"},
                    format_case{"ss.FF", "09.01"}, format_case{"hh:mm tt t", "07:08 AM A"},
                    format_case{"dddd ddd MMMM MMM", "Tuesday Tue March Mar"},
                    format_case{"'yyyy' \"MM\" \\d", "yyyy MM d"}, format_case{"%d", "5"},
                    format_case{"yyyy年M月d日", "2024年3月5日"}),
    [](const auto& info) { return case_name({case_word(info.index), info.param.pattern}); });

TEST(DateTime, FormatTrimsAZeroFractionWithItsPoint) {
    // F drops trailing zeros, so a zero fraction leaves nothing, and the point before it goes too.
    EXPECT_EQ(at(2024, 3, 5, 19, 0, 9).format("ss.FFF"), "09");
    EXPECT_EQ(at(2024, 3, 5, 19, 0, 9).format("h tt"), "7 PM");
    // Midnight is hour 12 on the twelve-hour clock, never 00.
    EXPECT_EQ(at(2024, 3, 5, 0, 0, 0).format("hh"), "12");
}

}  // namespace
