// A date and time as .NET keeps it: 100 ns ticks since 0001-01-01 00:00:00 plus a kind, the exact
// pair the save format stores. Civil dates, arithmetic with durations and pattern formatting.
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A length of time in ticks of 100 ns (a .NET TimeSpan).
using tick_duration = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// A duration in these units with fraction, computed as .NET does (ticks times the unit per tick).
double total_minutes(tick_duration d);
double total_seconds(tick_duration d);
double total_milliseconds(tick_duration d);

enum class date_kind : std::uint8_t { unspecified = 0, utc = 1, local = 2 };

struct civil_time {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    friend bool operator==(const civil_time&, const civil_time&) = default;
};

class date_time {
public:
    static constexpr std::int64_t ticks_per_millisecond = 10'000;
    static constexpr std::int64_t ticks_per_second = 10'000'000;
    static constexpr std::int64_t ticks_per_minute = 60 * ticks_per_second;
    static constexpr std::int64_t ticks_per_hour = 60 * ticks_per_minute;
    static constexpr std::int64_t ticks_per_day = 24 * ticks_per_hour;
    // 9999-12-31 23:59:59.9999999, the last representable instant.
    static constexpr std::int64_t max_ticks = 3'652'059 * ticks_per_day - 1;
    // Ticks at 1970-01-01 00:00:00.
    static constexpr std::int64_t unix_epoch_ticks = 719'162 * ticks_per_day;

    // 0001-01-01 00:00:00, unspecified: the default of a .NET DateTime.
    constexpr date_time() = default;
    // Ticks outside 0 … max_ticks are clamped into range.
    constexpr explicit date_time(std::int64_t ticks, date_kind kind = date_kind::unspecified)
        : ticks_(ticks < 0 ? 0 : ticks > max_ticks ? max_ticks : ticks), kind_(kind) {}
    // Nothing when a component is out of range (year 1–9999, day within its month, and so on).
    static std::optional<date_time> from_civil(const civil_time& c, date_kind kind = date_kind::unspecified);

    std::int64_t ticks() const { return ticks_; }
    date_kind kind() const { return kind_; }
    civil_time civil() const;
    // The same instant with another kind (nothing is converted).
    date_time with_kind(date_kind kind) const { return date_time(ticks_, kind); }

    // Midnight of the same day, same kind.
    date_time date() const { return date_time(ticks_ - ticks_ % ticks_per_day, kind_); }
    tick_duration time_of_day() const { return tick_duration(ticks_ % ticks_per_day); }
    // 0 Sunday … 6 Saturday, as .NET numbers the days of the week.
    int day_of_week() const;
    // 1 … 366.
    int day_of_year() const;

    // Calendar moves keep the day of the month, clipped to the target month's last day.
    date_time add_months(int months) const;
    date_time add_years(int years) const { return add_months(years * 12); }

    // The .NET custom pattern letters, in invariant culture: yyyy yy y, MMMM MMM MM M, dddd ddd dd d,
    // HH H hh h, mm m, ss s, f… and F… (fractions, up to 7), tt t; 'quoted' and "quoted" text and a
    // backslash escape; every other character is written as it is.
    std::string format(std::string_view pattern) const;
    // Reads text written exactly in such a pattern (invariant culture; English month and day names;
    // "yy" takes 30–99 as 19xx and 00–29 as 20xx). Nothing, with the reason, when it does not fit or
    // names no real date; the result is of kind unspecified.
    static std::optional<date_time> parse_exact(std::string_view text, std::string_view pattern, std::string& error);

    // Ordering and equality compare ticks only, as .NET does.
    friend bool operator==(date_time a, date_time b) { return a.ticks_ == b.ticks_; }
    friend auto operator<=>(date_time a, date_time b) { return a.ticks_ <=> b.ticks_; }

    // Moves stop at the ends of the representable range.
    friend date_time operator+(date_time t, tick_duration d);
    friend date_time operator-(date_time t, tick_duration d);
    friend tick_duration operator-(date_time a, date_time b) { return tick_duration(a.ticks_ - b.ticks_); }

private:
    std::int64_t ticks_ = 0;
    date_kind kind_ = date_kind::unspecified;
};

bool is_leap_year(int year);
// 0 for a month outside 1–12.
int days_in_month(int year, int month);

}  // namespace engine
