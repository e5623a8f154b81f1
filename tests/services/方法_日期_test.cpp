// 方法's dates: weeks beginning on Monday, month and year ends, leap years, calendar moves, Unix
// time stamps, reading dates by pattern and in the general forms, and the date formats.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

#include "platform/clock.h"
#include "platform/log.h"
#include "services/方法.h"

namespace {

using engine::date_time;
using engine::log_level;

// Builds a local date-time and dereferences the result without a check, so callers must pass a
// date that exists.
date_time 日期(int 年, int 月, int 日, int 时 = 0, int 分 = 0, int 秒 = 0, int 毫秒 = 0) {
    return *date_time::from_civil({年, 月, 日, 时, 分, 秒, 毫秒}, engine::date_kind::local);
}

// Writes down to the millisecond, so a leftover time of day shows up in the comparisons.
std::string 写(date_time d) { return d.format("yyyy-MM-dd HH:mm:ss.fff"); }

}  // namespace

TEST(方法日期, WeeksBeginOnMondayAndASundayClosesTheWeekBefore) {
    struct 例 {
        date_time 日;
        int 星期;
        const char* 周一;
        const char* 周日;
    };
    // Days count from Monday = 1 to Sunday = 7. Sunday 9 June is 7, so its week starts six days
    // back on the 3rd and ends on the day itself. Some rows carry a time of day to show that both
    // ends come out at midnight.
    const 例 表[] = {
        {日期(2024, 6, 9, 15, 30), 7, "2024-06-03", "2024-06-09"},   // Sunday
        {日期(2024, 6, 10), 1, "2024-06-10", "2024-06-16"},          // Monday
        {日期(2024, 6, 15, 23, 59), 6, "2024-06-10", "2024-06-16"},  // Saturday
        {日期(2023, 1, 1), 7, "2022-12-26", "2023-01-01"},           // a Sunday opening the year
        {日期(2025, 1, 1), 3, "2024-12-30", "2025-01-05"},           // a week across the new year
        {日期(2024, 3, 1), 5, "2024-02-26", "2024-03-03"},           // across a leap February
    };
    for (const 例& e : 表) {
        SCOPED_TRACE(写(e.日));
        EXPECT_EQ(方法::获取星期几(e.日), e.星期);
        EXPECT_EQ(写(方法::获取本周第一天(e.日)), std::string(e.周一) + " 00:00:00.000");
        EXPECT_EQ(写(方法::获取本周最后一天(e.日)), std::string(e.周日) + " 00:00:00.000");
        EXPECT_EQ(方法::是否周末(e.日), e.星期 >= 6);
        EXPECT_EQ(方法::是否工作日(e.日), e.星期 <= 5);
    }
}

TEST(方法日期, MonthAndYearEndsFollowTheLeapYears) {
    struct 例 {
        date_time 日;
        const char* 月初;
        const char* 月末;
        int 年中天数;
    };
    // The day of the year counts from 1: 10 February is 31 + 10 = 41, and 29 February 2000 is 31 +
    // 29 = 60. 1900 has no leap day, being divisible by 100 but not by 400, while 2000 has one.
    const 例 表[] = {
        {日期(2024, 2, 10, 8), "2024-02-01", "2024-02-29", 41},
        {日期(2023, 2, 28, 23, 59), "2023-02-01", "2023-02-28", 59},
        {日期(1900, 2, 1), "1900-02-01", "1900-02-28", 32},
        {日期(2000, 2, 29), "2000-02-01", "2000-02-29", 60},
        {日期(2024, 12, 31, 23, 59, 59), "2024-12-01", "2024-12-31", 366},
        {日期(2023, 12, 31), "2023-12-01", "2023-12-31", 365},
        {日期(2024, 4, 30), "2024-04-01", "2024-04-30", 121},
    };
    for (const 例& e : 表) {
        SCOPED_TRACE(写(e.日));
        EXPECT_EQ(写(方法::获取本月第一天(e.日)), std::string(e.月初) + " 00:00:00.000");
        EXPECT_EQ(写(方法::获取本月最后一天(e.日)), std::string(e.月末) + " 00:00:00.000");
        EXPECT_EQ(方法::获取年中天数(e.日), e.年中天数);
        const int 年 = e.日.civil().year;
        EXPECT_EQ(写(方法::获取本年第一天(e.日)), std::to_string(年) + "-01-01 00:00:00.000");
        EXPECT_EQ(写(方法::获取本年最后一天(e.日)), std::to_string(年) + "-12-31 00:00:00.000");
    }
    // The computed date keeps its local kind; the text comparisons above would not notice if it
    // were lost.
    EXPECT_EQ(方法::获取本月最后一天(日期(2024, 2, 10)).kind(), engine::date_kind::local);
}

TEST(方法日期, LeapYearsAndMonthLengths) {
    for (const auto& [年, 闰] : {std::pair{1900, false}, {2000, true}, {2023, false}, {2024, true}, {2100, false}}) {
        EXPECT_EQ(方法::是否闰年(年), 闰) << 年;
        EXPECT_EQ(方法::获取月天数(年, 2), 闰 ? 29 : 28) << 年;
    }
    EXPECT_EQ(方法::获取月天数(2024, 4), 30);
    EXPECT_EQ(方法::获取月天数(2024, 12), 31);
    // A month outside 1 to 12 gives 0 instead of an exception.
    EXPECT_EQ(方法::获取月天数(2024, 13), 0);
}

// The time of day survives the move and the day is kept when the target month has it. 31 January
// plus one month becomes the 29th or 28th of February; 14 months from 15 January 2024 is a year
// and two months on.
TEST(方法日期, CalendarMovesKeepTheDayClippedToTheMonth) {
    EXPECT_EQ(写(方法::添加月份(日期(2024, 1, 31, 10), 1)), "2024-02-29 10:00:00.000");
    EXPECT_EQ(写(方法::添加月份(日期(2023, 1, 31), 1)), "2023-02-28 00:00:00.000");
    EXPECT_EQ(写(方法::添加月份(日期(2024, 3, 31), -1)), "2024-02-29 00:00:00.000");
    EXPECT_EQ(写(方法::添加月份(日期(2024, 1, 15), 14)), "2025-03-15 00:00:00.000");
    EXPECT_EQ(写(方法::添加年份(日期(2024, 2, 29), 1)), "2025-02-28 00:00:00.000");
    EXPECT_EQ(写(方法::添加年份(日期(2024, 2, 29), 4)), "2028-02-29 00:00:00.000");
    EXPECT_EQ(写(方法::添加天数(日期(2024, 1, 1), -1)), "2023-12-31 00:00:00.000");
    EXPECT_EQ(写(方法::添加天数(日期(2024, 2, 28), 1)), "2024-02-29 00:00:00.000");
}

// However far a whole-unit move goes, it stops at the ends of the calendar as the fractional ones do.
TEST(方法日期, WholeUnitMovesBeyondTheCalendarStopAtItsEnds) {
    const date_time 起 = 日期(2024, 6, 9, 12);
    struct 情形 {
        const char* 说明;
        date_time 结果;
        std::int64_t 刻;
    };
    // The largest and smallest int overshoot the calendar by far, so the date arithmetic has to be
    // bounded. Tick 0 is the start of year 1, the lower end.
    const 情形 情形们[] = {
        {"days forward", 方法::添加天数(起, std::numeric_limits<int>::max()), date_time::max_ticks},
        {"days back", 方法::添加天数(起, std::numeric_limits<int>::min()), 0},
        {"years forward", 方法::添加年份(起, std::numeric_limits<int>::max()), date_time::max_ticks},
        {"years back", 方法::添加年份(起, std::numeric_limits<int>::min()), 0},
        {"months forward", 方法::添加月份(起, std::numeric_limits<int>::max()), date_time::max_ticks},
    };
    for (const 情形& 这 : 情形们) EXPECT_EQ(这.结果.ticks(), 这.刻) << 这.说明;
    // Moves that land just inside must not be stopped early: 2024 - 2023 is year 1, the first
    // there is, and the last day of 9999 is still reachable.
    EXPECT_EQ(写(方法::添加年份(起, -2023)), "0001-06-09 12:00:00.000");
    EXPECT_EQ(写(方法::添加天数(日期(9999, 12, 30), 1)), "9999-12-31 00:00:00.000");
}

TEST(方法日期, FractionalMovesRoundToWholeMilliseconds) {
    const date_time 起 = 日期(2024, 6, 9, 12);
    EXPECT_EQ(写(方法::添加小时(起, 1.5)), "2024-06-09 13:30:00.000");
    EXPECT_EQ(写(方法::添加分钟(起, -90)), "2024-06-09 10:30:00.000");
    // 0.0015 s is 1.5 ms and rounds up to 2; the 0.4 ms in the next check rounds to nothing.
    EXPECT_EQ(写(方法::添加秒数(起, 0.0015)), "2024-06-09 12:00:00.002");
    EXPECT_EQ(写(方法::添加毫秒(起, 0.4)), "2024-06-09 12:00:00.000");
    EXPECT_EQ(写(方法::添加小时(起, 12)), "2024-06-10 00:00:00.000");
    EXPECT_EQ(方法::添加秒数(起, 1e300).ticks(), date_time::max_ticks) << "stops at the end of the calendar";
    // NaN is no amount of time, so the date comes back unchanged.
    EXPECT_EQ(方法::添加秒数(起, std::nan("")), 起);
}

// Under the fake clock local time is taken as UTC, so 05:07:08.250 local gives the stamp for that
// same time in UTC, whatever zone the machine is in.
TEST(方法日期, UnixStampsUnderTheFakeClock) {
    engine::local_clock::fake_scope 时钟(日期(2024, 6, 9, 5, 7, 8, 250));
    EXPECT_EQ(方法::获取当前时间戳秒(), 1717909628);
    EXPECT_EQ(方法::获取当前时间戳毫秒(), 1717909628250);
    EXPECT_EQ(写(方法::时间戳转日期(1717909628250)), "2024-06-09 05:07:08.250");
    EXPECT_EQ(写(方法::时间戳秒转日期(0)), "1970-01-01 00:00:00.000");
    EXPECT_EQ(方法::时间戳转日期(0).kind(), engine::date_kind::local);
    EXPECT_EQ(方法::日期转时间戳(日期(1969, 12, 31, 23, 59, 59, 999)), -1) << "before 1970 rounds down";
    // One millisecond before 1970 is -0.001 s. Rounding down gives -1, where plain integer
    // division would give 0 and confuse it with the epoch itself.
    EXPECT_EQ(方法::日期转时间戳秒(日期(1969, 12, 31, 23, 59, 59, 999)), -1);
    EXPECT_EQ(方法::日期转时间戳(方法::获取当前UTC日期时间()), 1717909628250);
    EXPECT_EQ(写(方法::今天日期()), "2024-06-09 00:00:00.000");
    EXPECT_EQ(方法::年(), 2024);
    EXPECT_EQ(方法::月(), 6);
    EXPECT_EQ(方法::日(), 9);
    EXPECT_EQ(方法::时(), 5);
    EXPECT_EQ(方法::分(), 7);
    EXPECT_EQ(方法::秒(), 8);
    EXPECT_EQ(方法::毫秒(), 250);
    EXPECT_EQ(方法::时间戳转日期(INT64_MAX).ticks(), date_time::max_ticks);
}

TEST(方法日期, TheRealClockRoundTripsStampsThroughLocalTime) {
    const date_time 现在 = 方法::当前时间();
    const std::int64_t 戳 = 方法::日期转时间戳(现在);
    // A millisecond is 10,000 ticks; the division drops the finer part, which a millisecond stamp
    // cannot carry.
    EXPECT_EQ(方法::时间戳转日期(戳).ticks() / 10'000, 现在.ticks() / 10'000);
    // The real clock moves on between the two readings, so five seconds of difference are allowed.
    EXPECT_NEAR(static_cast<double>(戳), static_cast<double>(方法::获取当前时间戳毫秒()), 5000);
}

TEST(方法日期, ReadingByPatternAndInTheGeneralForms) {
    struct 例 {
        const char* 文本;
        const char* 格式;
        const char* 结果;
    };
    // Two-digit years pick their century: 24 is 2024, 95 is 1995. The pattern decides the order,
    // so "1/2/95" is 1 February. Rows with an empty pattern use the general forms, which accept
    // surrounding spaces, a "T" before the time and the Chinese units.
    const 例 表[] = {
        {"2024-06-09 15:30:05", "yyyy-MM-dd HH:mm:ss", "2024-06-09 15:30:05.000"},
        {"09/06/24", "dd/MM/yy", "2024-06-09 00:00:00.000"},
        {"1/2/95", "d/M/yy", "1995-02-01 00:00:00.000"},
        {"Jun 9, 2024 3:04 PM", "MMM d, yyyy h:mm tt", "2024-06-09 15:04:00.000"},
        {"Sunday, 9 June 2024", "dddd, d MMMM yyyy", "2024-06-09 00:00:00.000"},
        {"20240609_153005.123", "yyyyMMdd_HHmmss.fff", "2024-06-09 15:30:05.123"},
        {"2024年6月9日", "yyyy'年'M'月'd'日'", "2024-06-09 00:00:00.000"},
        {"2024/6/9", "", "2024-06-09 00:00:00.000"},
        {" 2024-06-09 8:05 ", "", "2024-06-09 08:05:00.000"},
        {"2024-06-09T15:30:05.5", "", "2024-06-09 15:30:05.500"},
        {"2024年6月9日 15:30:05", "", "2024-06-09 15:30:05.000"},
    };
    for (const 例& e : 表) {
        engine::log_capture 日志;
        EXPECT_EQ(写(方法::字符串转日期(e.文本, e.格式)), e.结果) << e.文本 << " / " << e.格式;
        EXPECT_EQ(日志.count(log_level::error), 0u) << e.文本;
    }
}

TEST(方法日期, TextThatIsNoDateGivesTheSmallestDateWithAnError) {
    // The rows fail in different ways: a day that does not exist, one digit where MM wants two,
    // text left over, month 13, words that are no date, and text that ends before the pattern
    // does.
    const std::pair<const char*, const char*> 表[] = {
        {"2023-02-29", "yyyy-MM-dd"}, {"2024-6-9", "yyyy-MM-dd"}, {"2024-06-09 extra", "yyyy-MM-dd"},
        {"13/13/2024", "dd/MM/yyyy"}, {"明天", ""},               {"2024-06-09", "yyyy-MM-dd 'at' HH"},
    };
    for (const auto& [文本, 格式] : 表) {
        engine::log_capture 日志;
        EXPECT_EQ(方法::字符串转日期(文本, 格式), date_time{}) << 文本;
        ASSERT_EQ(日志.count(log_level::error), 1u) << 文本;
        // rfind from position 0 tests for a prefix, so the wording after "错误: " is left open.
        EXPECT_EQ(日志.lines().front().text.rfind("字符串转日期失败: " + std::string(文本) + ", 错误: ", 0), 0u)
            << 日志.lines().front().text;
    }
}

TEST(方法日期, TheDateFormats) {
    // One-digit parts throughout, to show which formats pad: the Chinese forms do not, the dashed
    // ones do, and the empty pattern pads minutes and seconds but not month, day or hour.
    const date_time d = 日期(2024, 6, 9, 5, 7, 8, 42);
    EXPECT_EQ(方法::格式化为中文日期(d, false), "2024年6月9日");
    EXPECT_EQ(方法::格式化为中文日期(d, true), "2024年6月9日 5时7分8秒");
    EXPECT_EQ(方法::格式化为中文日期(日期(2024, 12, 31, 23, 59, 59), true), "2024年12月31日 23时59分59秒");
    EXPECT_EQ(方法::格式化为短日期(d), "2024-06-09");
    EXPECT_EQ(方法::格式化为长日期时间(d), "2024-06-09 05:07:08");
    EXPECT_EQ(方法::格式化为时间(d), "05:07:08");
    EXPECT_EQ(方法::格式化为短时间(d), "05:07");
    EXPECT_EQ(方法::日期转字符串(d, "dd.MM.yyyy"), "09.06.2024");
    EXPECT_EQ(方法::日期转字符串(d, ""), "2024/6/9 5:07:08");

    // From here the clock reads d, so the formats of the current time can be compared with fixed
    // text.
    engine::local_clock::fake_scope 时钟(d);
    EXPECT_EQ(方法::当前年月日(), "2024-06-09");
    EXPECT_EQ(方法::当前年月日时分秒(), "2024-06-09 05:07:08");
    EXPECT_EQ(方法::当前时分秒(), "05:07:08");
    EXPECT_EQ(方法::当前年月日时分秒毫秒(), "2024-06-09 05:07:08.042");
}

TEST(方法日期, StampsUseTheOffsetInForceAtTheirInstant) {
    const char* 原来 = std::getenv("TZ");
    // Copied at once, because setenv may invalidate the pointer from getenv. Later the pointer is
    // just tested for null, to tell an unset TZ from an empty one.
    const std::string 保存 = 原来 ? 原来 : "";
    // POSIX counts offsets westward, so "CET-1" is one hour ahead of UTC. Summer time runs from
    // the last Sunday of March to the last Sunday of October.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);  // Berlin, spelled out: no zone files needed
    tzset();
    EXPECT_EQ(写(方法::时间戳秒转日期(0)), "1970-01-01 01:00:00.000");
    // The stamp is midnight UTC on 1 July, so two hours are added, against one for the epoch in
    // winter. The offset must be looked up for each instant, not once for the present day.
    EXPECT_EQ(写(方法::时间戳秒转日期(1719792000)), "2024-07-01 02:00:00.000") << "summer time";
    EXPECT_EQ(方法::日期转时间戳秒(日期(2024, 7, 1, 2)), 1719792000);
    EXPECT_EQ(方法::日期转时间戳秒(日期(2024, 1, 1, 1)), 1704067200);
    // The same clock reading gives a stamp 3600 higher than the local one, because the one-hour
    // offset is not taken off.
    EXPECT_EQ(方法::日期转时间戳秒(日期(2024, 1, 1, 1).with_kind(engine::date_kind::utc)), 1704070800)
        << "a UTC date-time is taken as UTC";
    // The zone belongs to the whole process, so it is put back for later tests. The checks above
    // are EXPECTs, since an ASSERT would return early and skip this.
    if (原来) setenv("TZ", 保存.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}
