// Civil calendar arithmetic (proleptic Gregorian, days counted from 0001-01-01) and pattern formatting.
#include "platform/date_time.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// Days from 0001-01-01 to 1970-01-01, which the era arithmetic below is centred on.
constexpr std::int64_t days_before_unix_epoch = 719'162;

// Years are counted from March, so a leap day falls at the end of its year and needs no special
// case. For 0001-01-01 y becomes 0 and doy 306, and 306 - 719,468 + 719,162 gives day 0.
std::int64_t days_from_civil(std::int64_t y, int m, int d) {
    y -= m <= 2;
    // Subtracting 399 first makes the division round down for negative years: -1 falls in era -1
    // as its year 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // (153 * month + 2) / 5 gives the days before a month counted from March: 0 for March, 31 for
    // April, 61 for May.
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146'097 + doe - 719'468 + days_before_unix_epoch;
}

struct ymd {
    int year, month, day;
};

// The inverse of days_from_civil, through the same March-based years. Day 0 gives z 306, doy 306
// and mp 10, hence day 1, month 1 and, with the January carry, year 1.
ymd civil_from_days(std::int64_t days) {
    const std::int64_t z = days - days_before_unix_epoch + 719'468;  // never negative for ticks >= 0
    const std::int64_t era = z / 146'097;
    const std::int64_t doe = z - era * 146'097;
    // Takes out the leap days before dividing by 365. The last term matters on the last day of an
    // era: 146,096 becomes 145,999 and year 399, where without it the result would be 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (month <= 2)), month, day};
}

// Keeps a moved tick count within 0 and max_ticks. A sum that does not fit 64 bits cannot be
// clamped afterwards, so the sign of delta tells which end was passed.
std::int64_t clamp_ticks(std::int64_t base, std::int64_t delta) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(base, delta, &sum)) return delta < 0 ? 0 : date_time::max_ticks;
    return std::clamp<std::int64_t>(sum, 0, date_time::max_ticks);
}

// The order must match day_of_week(), which numbers Sunday 0.
constexpr std::array<const char*, 7> day_names = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> month_names = {"January", "February", "March",     "April",
                                                     "May",     "June",     "July",      "August",
                                                     "September", "October", "November", "December"};

// The width is a minimum and never cuts digits: 5 at width 2 gives "05", 2024 at width 3 stays
// "2024".
void append_padded(std::string& out, std::int64_t value, int width) {
    const std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
    out += digits;
}

// Three letters of the pattern give the short name, longer runs the full one. Shorter runs are
// written as numbers by the caller.
void append_name(std::string& out, const char* name, int count) {
    out += count == 3 ? std::string(name, 3) : std::string(name);
}

// Writes one run of a pattern letter; returns false for letters that are not fields.
bool append_field(std::string& out, char letter, int count, const date_time& t, const civil_time& c) {
    // Longer runs of the hour, minute and second letters count as two, so "HHHH" writes the same
    // as "HH".
    const int two = std::min(count, 2);
    switch (letter) {
        case 'y':
            // For 2005, "y" gives "5" and "yy" gives "05"; from three letters on the whole year is
            // written, padded to the run's length.
            if (count <= 2) append_padded(out, c.year % 100, count);
            else append_padded(out, c.year, count);
            return true;
        case 'M':
            if (count <= 2) append_padded(out, c.month, count);
            else append_name(out, month_names[c.month - 1], count);
            return true;
        case 'd':
            if (count <= 2) append_padded(out, c.day, count);
            else append_name(out, day_names[t.day_of_week()], count);
            return true;
        case 'H': append_padded(out, c.hour, two); return true;
        // Hours 0 and 12 both read as 12 on a twelve-hour clock; 13 becomes 1.
        case 'h': append_padded(out, c.hour % 12 == 0 ? 12 : c.hour % 12, two); return true;
        case 'm': append_padded(out, c.minute, two); return true;
        case 's': append_padded(out, c.second, two); return true;
        case 't': out += std::string(c.hour < 12 ? "AM" : "PM").substr(0, count == 1 ? 1 : 2); return true;
        case 'f':
        case 'F': {
            const int digits = std::min(count, 7);
            // The fraction comes from the ticks because civil_time stops at milliseconds. Dropping
            // digits cuts and does not round: 1,239,999 ticks under "fff" give 123.
            std::int64_t fraction = t.ticks() % date_time::ticks_per_second;
            for (int i = digits; i < 7; ++i) fraction /= 10;
            std::string text;
            append_padded(text, fraction, digits);
            if (letter == 'F') {
                // Trailing zeros go, so "1200" becomes "12". With zeros alone the search returns
                // npos, and npos + 1 wraps to 0, which empties the text.
                text.erase(text.find_last_not_of('0') + 1);
                // A zero fraction drops the separator written before it.
                if (text.empty() && !out.empty() && out.back() == '.') out.pop_back();
            }
            out += text;
            return true;
        }
        // Tells format() to treat the character as plain text.
        default: return false;
    }
}

}  // namespace

double total_minutes(tick_duration d) {
    // Multiplies by the reciprocal where a plain division could differ in the last bit; the two
    // functions below do the same.
    return static_cast<double>(d.count()) * (1.0 / static_cast<double>(date_time::ticks_per_minute));
}

double total_seconds(tick_duration d) {
    return static_cast<double>(d.count()) * (1.0 / static_cast<double>(date_time::ticks_per_second));
}

double total_milliseconds(tick_duration d) {
    return static_cast<double>(d.count()) * (1.0 / static_cast<double>(date_time::ticks_per_millisecond));
}

bool is_leap_year(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int days_in_month(int year, int month) {
    static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be checked before it serves as an index into the table.
    if (month < 1 || month > 12) return 0;
    return month == 2 && is_leap_year(year) ? 29 : days[month - 1];
}

// The month is tested before the day, whose limit depends on month and year. A second of 60 is
// refused, so leap seconds cannot be expressed.
std::optional<date_time> date_time::from_civil(const civil_time& c, date_kind kind) {
    const bool valid = c.year >= 1 && c.year <= 9999 && c.month >= 1 && c.month <= 12 && c.day >= 1 &&
                       c.day <= days_in_month(c.year, c.month) && c.hour >= 0 && c.hour < 24 &&
                       c.minute >= 0 && c.minute < 60 && c.second >= 0 && c.second < 60 &&
                       c.millisecond >= 0 && c.millisecond < 1000;
    if (!valid) return std::nullopt;
    const std::int64_t ticks = days_from_civil(c.year, c.month, c.day) * ticks_per_day + c.hour * ticks_per_hour +
                               c.minute * ticks_per_minute + c.second * ticks_per_second +
                               c.millisecond * ticks_per_millisecond;
    return date_time(ticks, kind);
}

// Ticks below a millisecond are lost here, so a trip through civil() and from_civil() can come
// back up to 9,999 ticks earlier.
civil_time date_time::civil() const {
    const ymd d = civil_from_days(ticks_ / ticks_per_day);
    const std::int64_t in_day = ticks_ % ticks_per_day;
    return {d.year,
            d.month,
            d.day,
            static_cast<int>(in_day / ticks_per_hour),
            static_cast<int>(in_day / ticks_per_minute % 60),
            static_cast<int>(in_day / ticks_per_second % 60),
            static_cast<int>(in_day / ticks_per_millisecond % 1000)};
}

// Day 0, 0001-01-01, is a Monday in this calendar, hence the 1 added: day 0 gives 1 and day 6
// gives 0, Sunday.
int date_time::day_of_week() const { return static_cast<int>((ticks_ / ticks_per_day + 1) % 7); }

int date_time::day_of_year() const {
    const ymd d = civil_from_days(ticks_ / ticks_per_day);
    return static_cast<int>(ticks_ / ticks_per_day - days_from_civil(d.year, 1, 1)) + 1;
}

date_time date_time::add_months(int months) const {
    const ymd d = civil_from_days(ticks_ / ticks_per_day);
    // Months are counted in one running number, in 64 bits so that a large move cannot overflow.
    // 2024-01-31 plus one month gives 24,289, which is year 2024, month 2, and the day is clipped
    // to 29.
    const std::int64_t index = std::int64_t{d.year} * 12 + (d.month - 1) + months;
    // Rounds down for negative numbers too, so that a move before year 0 still gives a year below
    // 1 and is caught next.
    const std::int64_t year = index >= 0 ? index / 12 : (index - 11) / 12;
    // Past either end the result is the end of the range itself, without the original time of day.
    if (year < 1) return date_time(0, kind_);
    if (year > 9999) return date_time(max_ticks, kind_);
    const int month = static_cast<int>(index - year * 12) + 1;
    const int day = std::min(d.day, days_in_month(static_cast<int>(year), month));
    // The time of day is carried over in ticks, so nothing below a millisecond is lost.
    return date_time(days_from_civil(year, month, day) * ticks_per_day + ticks_ % ticks_per_day, kind_);
}

std::string date_time::format(std::string_view pattern) const {
    const civil_time c = civil();
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const char letter = pattern[i];
        if (letter == '\'' || letter == '"') {
            const std::size_t close = pattern.find(letter, i + 1);
            // An unclosed quote runs to the end of the pattern; parse_exact() refuses such a
            // pattern instead.
            const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
            out += pattern.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        // A backslash at the very end has nothing to escape and is written as itself further down.
        if (letter == '\\' && i + 1 < pattern.size()) {
            out += pattern[i + 1];
            i += 2;
            continue;
        }
        std::size_t run = i + 1;
        while (run < pattern.size() && pattern[run] == letter) ++run;
        const int count = static_cast<int>(run - i);
        // A field uses up its whole run, but plain text moves on by one character. The output so
        // far is passed in because an empty 'F' fraction removes the point already written.
        if (append_field(out, letter, count, *this, c)) {
            i = run;
        } else {
            // '%' only marks a lone letter as a pattern, as in .NET.
            if (letter != '%') out += letter;
            ++i;
        }
    }
    return out;
}

date_time operator+(date_time t, tick_duration d) { return date_time(clamp_ticks(t.ticks_, d.count()), t.kind_); }

date_time operator-(date_time t, tick_duration d) {
    // INT64_MIN has no positive counterpart, so negating it would overflow. Taking away so large a
    // negative duration ends at the maximum anyway.
    if (d.count() == INT64_MIN) return date_time(date_time::max_ticks, t.kind_);
    return date_time(clamp_ticks(t.ticks_, -d.count()), t.kind_);
}

}  // namespace engine
