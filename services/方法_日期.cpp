// 方法's date and time functions and date formats.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/clock.h"
#include "platform/log.h"
#include "services/方法.h"

namespace {

using engine::date_time;
using engine::tick_duration;

// Date-times are converted between local time, UTC and Unix timestamps, moved along the calendar,
// and read or written as text. Timestamps pass through UTC ticks counted from the Unix epoch, in
// both directions. The week, month and year boundaries first cut the time of day off and then
// shift by a count of days through 添加天数. Large counts are clamped before they are multiplied into
// ticks, and the order matters, because a clamp after the multiplication would come too late to
// prevent overflow.
engine::civil_time 此刻() { return engine::local_clock::now().civil(); }

// Unix milliseconds as ticks, held inside the representable range so the product cannot overflow.
std::int64_t 毫秒转刻(std::int64_t 毫秒) {
    constexpr std::int64_t 最大 = date_time::max_ticks / date_time::ticks_per_millisecond;
    毫秒 = std::clamp<std::int64_t>(毫秒, -最大, 最大);
    return date_time::unix_epoch_ticks + 毫秒 * date_time::ticks_per_millisecond;
}

// Only a value marked as UTC is left alone; any other kind is taken as local wall time and
// converted. Timestamps therefore depend on the kind a date-time carries, not just on its ticks.
date_time 作为UTC(date_time 日期时间) {
    return 日期时间.kind() == engine::date_kind::utc ? 日期时间 : engine::local_clock::to_utc(日期时间);
}

// Floor division, for instants before 1970.
std::int64_t 向下整除(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// A move by a fraction of a unit, rounded to whole milliseconds, half away from zero; beyond the
// representable span it stops at the ends, and a value that is no number moves nothing.
date_time 移动(date_time 日期时间, double 数量, double 每单位毫秒) {
    const double 毫秒 = 数量 * 每单位毫秒;
    // Catches infinite products as well as NaN, and must stand before llround, whose result is
    // unspecified for such values.
    if (!std::isfinite(毫秒)) return 日期时间;
    constexpr double 最大 = static_cast<double>(date_time::max_ticks / date_time::ticks_per_millisecond);
    // 1.5 minutes arrives as 1.5 × 60000 and moves 90000 ms, while 0.0004 seconds is 0.4 ms and
    // rounds to no move at all.
    const auto 整毫秒 = static_cast<std::int64_t>(std::llround(std::clamp(毫秒, -最大, 最大)));
    return 日期时间 + tick_duration(整毫秒 * date_time::ticks_per_millisecond);
}

// The general forms read when no pattern is given.
constexpr std::string_view 常见格式[] = {
    "yyyy-M-d",           "yyyy/M/d",           "yyyy-M-d H:m",         "yyyy/M/d H:m",       "yyyy-M-d H:m:s",
    "yyyy/M/d H:m:s",     "yyyy-M-dTH:m:s",     "yyyy-M-d H:m:s.FFFFFFF", "yyyy/M/d H:m:s.FFFFFFF",
    "yyyy-M-dTH:m:s.FFFFFFF", "yyyy年M月d日",     "yyyy年M月d日 H:m:s",  "yyyy年M月d日 H时m分s秒",
};

// Drops spaces and tabs only; other white space stays. The result is a view into the caller's
// text, so it must not outlive it.
std::string_view 去掉空白(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

// This getter and the six below each read the clock anew, so parts fetched one after another can
// straddle a midnight or a full minute. Take one date-time when the parts must agree.
float 方法::年() { return static_cast<float>(此刻().year); }
float 方法::月() { return static_cast<float>(此刻().month); }
float 方法::日() { return static_cast<float>(此刻().day); }
float 方法::时() { return static_cast<float>(此刻().hour); }
float 方法::分() { return static_cast<float>(此刻().minute); }
float 方法::秒() { return static_cast<float>(此刻().second); }
float 方法::毫秒() { return static_cast<float>(此刻().millisecond); }

date_time 方法::获取当前UTC日期时间() { return engine::local_clock::utc_now(); }

date_time 方法::今天日期() { return engine::local_clock::now().date(); }

// The value is already marked UTC, so the conversion below leaves it as it is and the local time
// zone plays no part.
std::int64_t 方法::获取当前时间戳毫秒() { return 日期转时间戳(engine::local_clock::utc_now()); }

std::int64_t 方法::获取当前时间戳秒() { return 日期转时间戳秒(engine::local_clock::utc_now()); }

date_time 方法::时间戳转日期(std::int64_t 时间戳) {
    // The instant is labelled UTC before it is converted; the local result can be handed to
    // 日期转时间戳, which makes the opposite conversion.
    return engine::local_clock::to_local(date_time(毫秒转刻(时间戳), engine::date_kind::utc));
}

date_time 方法::时间戳秒转日期(std::int64_t 时间戳) {
    constexpr std::int64_t 最大 = date_time::max_ticks / date_time::ticks_per_second;
    // The clamp keeps the multiplication by 1000 within 64 bits; the millisecond version then
    // applies its own limit.
    return 时间戳转日期(std::clamp<std::int64_t>(时间戳, -最大, 最大) * 1000);
}

std::int64_t 方法::日期转时间戳(date_time 日期时间) {
    // Rounds toward the past on both sides of 1970: a single tick before the epoch gives -1, where
    // plain division would give 0 and merge it with the first millisecond after it.
    return 向下整除(作为UTC(日期时间).ticks() - date_time::unix_epoch_ticks, date_time::ticks_per_millisecond);
}

std::int64_t 方法::日期转时间戳秒(date_time 日期时间) {
    return 向下整除(作为UTC(日期时间).ticks() - date_time::unix_epoch_ticks, date_time::ticks_per_second);
}

std::string 方法::日期转字符串(date_time 日期时间, std::string_view 格式) {
    return 日期时间.format(格式.empty() ? "yyyy/M/d H:mm:ss" : 格式);
}

date_time 方法::字符串转日期(std::string_view 日期字符串, std::string_view 格式) {
    std::string 错误;
    if (!格式.empty()) {
        // A given pattern is matched against the text untrimmed, so surrounding blanks count
        // unless the pattern allows for them.
        if (auto 日期 = date_time::parse_exact(日期字符串, 格式, 错误)) return *日期;
    } else {
        // The patterns are tried in order and the first that fits wins: "2024-3-5 7:08" fails both
        // date-only forms and is read by the third.
        for (const std::string_view 常见 : 常见格式)
            if (auto 日期 = date_time::parse_exact(去掉空白(日期字符串), 常见, 错误)) return *日期;
        // At this point the text holds only the reason the last pattern failed, which says little
        // about the input as a whole.
        错误 = "the text is in none of the general date forms";
    }
    engine::log_error("字符串转日期失败: " + std::string(日期字符串) + ", 错误: " + 错误);
    return date_time{};
}

// A whole-unit move longer than the calendar is held to its length, so the count cannot overflow;
// it stops at the end of the calendar all the same.
date_time 方法::添加天数(date_time 日期时间, int 天数) {
    constexpr std::int64_t 最多 = date_time::max_ticks / date_time::ticks_per_day + 1;
    return 日期时间 + tick_duration(std::clamp<std::int64_t>(天数, -最多, 最多) * date_time::ticks_per_day);
}
date_time 方法::添加月份(date_time 日期时间, int 月数) { return 日期时间.add_months(月数); }
date_time 方法::添加年份(date_time 日期时间, int 年数) { return 日期时间.add_years(std::clamp(年数, -10'000, 10'000)); }
date_time 方法::添加小时(date_time 日期时间, double 小时数) { return 移动(日期时间, 小时数, 3'600'000.0); }
date_time 方法::添加分钟(date_time 日期时间, double 分钟数) { return 移动(日期时间, 分钟数, 60'000.0); }
date_time 方法::添加秒数(date_time 日期时间, double 秒数) { return 移动(日期时间, 秒数, 1'000.0); }
date_time 方法::添加毫秒(date_time 日期时间, double 毫秒数) { return 移动(日期时间, 毫秒数, 1.0); }

bool 方法::是否闰年(int 年份) { return engine::is_leap_year(年份); }

int 方法::获取月天数(int 年份, int 月份) { return engine::days_in_month(年份, 月份); }

// Relies on the Monday-first numbering, where Saturday is 6 and Sunday 7; with Sunday as 0 a
// single comparison would miss it.
bool 方法::是否周末(date_time 日期) { return 获取星期几(日期) >= 6; }

bool 方法::是否工作日(date_time 日期) { return !是否周末(日期); }

int 方法::获取星期几(date_time 日期) {
    const int 星期 = 日期.day_of_week();
    // The platform counts Sunday as 0. Moving it to 7 puts it at the end of the week, which the
    // week functions below depend on.
    return 星期 == 0 ? 7 : 星期;
}

int 方法::获取年中天数(date_time 日期) { return 日期.day_of_year(); }

// A Wednesday is day 3 and moves by 1 - 3 = -2 days; a Sunday moves by -6, back to the Monday
// before it rather than on to the next.
date_time 方法::获取本周第一天(date_time 日期) { return 添加天数(日期.date(), 1 - 获取星期几(日期)); }

date_time 方法::获取本周最后一天(date_time 日期) { return 添加天数(获取本周第一天(日期), 6); }

date_time 方法::获取本月第一天(date_time 日期) { return 添加天数(日期.date(), 1 - 日期.civil().day); }

// For 10 February 2024 the month has 29 days, so the move is 29 - 10 = 19 days. The result is
// midnight at the start of that last day, not its final moment.
date_time 方法::获取本月最后一天(date_time 日期) {
    const engine::civil_time 日 = 日期.civil();
    return 添加天数(日期.date(), engine::days_in_month(日.year, 日.month) - 日.day);
}

date_time 方法::获取本年第一天(date_time 日期) { return 添加天数(日期.date(), 1 - 日期.day_of_year()); }

date_time 方法::获取本年最后一天(date_time 日期) {
    const int 年份 = 日期.civil().year;
    // Day 60 of a leap year moves by 366 - 60 = 306 days. Taking the length from the date's own
    // year keeps the result inside that year.
    return 添加天数(日期.date(), (engine::is_leap_year(年份) ? 366 : 365) - 日期.day_of_year());
}

// Built by hand so that no part is padded with zeros: 2024年3月5日, and with the time 2024年3月5日
// 7时8分9秒.
std::string 方法::格式化为中文日期(date_time 日期, bool 包含时间) {
    const engine::civil_time 日 = 日期.civil();
    std::string 文本;
    文本.append(std::to_string(日.year)).append("年").append(std::to_string(日.month)).append("月");
    文本.append(std::to_string(日.day)).append("日");
    if (包含时间) {
        文本.append(" ").append(std::to_string(日.hour)).append("时").append(std::to_string(日.minute)).append("分");
        文本.append(std::to_string(日.second)).append("秒");
    }
    return 文本;
}

std::string 方法::格式化为短日期(date_time 日期) { return 日期.format("yyyy-MM-dd"); }
std::string 方法::当前年月日() { return 格式化为短日期(当前时间()); }
std::string 方法::格式化为长日期时间(date_time 日期) { return 日期.format("yyyy-MM-dd HH:mm:ss"); }
std::string 方法::当前年月日时分秒() { return 格式化为长日期时间(当前时间()); }
std::string 方法::格式化为时间(date_time 日期) { return 日期.format("HH:mm:ss"); }
std::string 方法::当前时分秒() { return 格式化为时间(当前时间()); }
std::string 方法::格式化为短时间(date_time 日期) { return 日期.format("HH:mm"); }
std::string 方法::当前年月日时分秒毫秒() { return 当前时间().format("yyyy-MM-dd HH:mm:ss.fff"); }
