// Reading a date-time written in a .NET custom pattern.
#include <algorithm>
#include <array>
#include <cctype>

#include "platform/date_time.h"

namespace engine {
namespace {

// The position in the table plus one is the month number. Names are matched with exact case.
constexpr std::array<std::string_view, 12> month_names{"January", "February", "March",     "April",   "May",      "June",
                                                       "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> day_names{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                    "Thursday", "Friday", "Saturday"};

// These letters must stay in step with the cases of read_run: one missing here would be matched as
// plain text, one missing there would make the parse fail.
bool is_pattern_letter(char c) {
    return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'h' || c == 'm' || c == 's' || c == 'f' || c == 'F' ||
           c == 't';
}

// A cursor over the text, which must outlive it since only a view is kept. A literal or name that
// does not match leaves the cursor in place, but digits() keeps what it consumed even when it
// fails. That does no harm because a failed run ends the parse.
class reader {
public:
    explicit reader(std::string_view text) : text_(text) {}
    bool done() const { return at_ == text_.size(); }

    // Between min and max digits; false when fewer than min are there.
    bool digits(int min, int max, int& value, int& count) {
        value = 0;
        count = 0;
        // The cast matters: isdigit is undefined for negative char values, which bytes outside
        // ASCII can have.
        while (count < max && at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
            value = value * 10 + (text_[at_++] - '0');
            ++count;
        }
        return count >= min;
    }
    bool literal(std::string_view s) {
        // Text shorter than s compares unequal, so running out of text is an ordinary mismatch.
        if (text_.substr(at_, s.size()) != s) return false;
        at_ += s.size();
        return true;
    }
    // The index of the first name that the text continues with (the full name, or its first three
    // letters when short), or -1.
    template <std::size_t N>
    int name(const std::array<std::string_view, N>& names, bool short_form) {
        for (std::size_t i = 0; i < N; ++i) {
            // The short form takes three letters and no more: on "March" it consumes "Mar" and
            // leaves "ch" for the rest of the pattern.
            const std::string_view n = short_form ? names[i].substr(0, 3) : names[i];
            if (literal(n)) return static_cast<int>(i);
        }
        return -1;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// What the pattern has yielded so far. Fields it does not mention keep their defaults, 0001-01-01
// at midnight. The twelve-hour value and AM or PM stay apart, with -1 for not given, because they
// may come in either order.
struct fields {
    civil_time civil;
    std::int64_t fraction_ticks = 0;
    int hour12 = -1;
    int meridiem = -1;  // 0 AM, 1 PM
};

// One run of a pattern letter; false with the reason when the text does not fit it.
bool read_run(reader& r, char letter, int run, fields& f, std::string& error) {
    int value = 0;
    int count = 0;
    // Writes the target only when enough digits were found.
    auto number = [&](int& target, int min, int max) {
        if (!r.digits(min, max, value, count)) return false;
        target = value;
        return true;
    };
    // A single letter takes one or two digits, a longer run exactly two: "M" reads both "3" and
    // "12", "MM" needs "03".
    const int one_or_two = run == 1 ? 1 : 2;
    switch (letter) {
        case 'y':
            if (run <= 2) {
                if (!r.digits(run == 1 ? 1 : 2, 2, value, count)) break;
                // 29 becomes 2029 and 30 becomes 1930.
                f.civil.year = value < 30 ? 2000 + value : 1900 + value;
                return true;
            }
            // At least four digits are required, so "yyy" reads the same as "yyyy".
            if (!number(f.civil.year, std::max(run, 4), std::max(run, 4))) break;
            return true;
        case 'M':
            if (run >= 3) {
                const int m = r.name(month_names, run == 3);
                if (m < 0) break;
                f.civil.month = m + 1;
                return true;
            }
            if (!number(f.civil.month, one_or_two, 2)) break;
            return true;
        case 'd':
            if (run >= 3) {
                // The weekday name is consumed but not compared with the date.
                if (r.name(day_names, run == 3) < 0) break;
                return true;
            }
            if (!number(f.civil.day, one_or_two, 2)) break;
            return true;
        case 'H':
            if (!number(f.civil.hour, one_or_two, 2)) break;
            return true;
        case 'h':
            if (!number(f.hour12, one_or_two, 2)) break;
            return true;
        case 'm':
            if (!number(f.civil.minute, one_or_two, 2)) break;
            return true;
        case 's':
            if (!number(f.civil.second, one_or_two, 2)) break;
            return true;
        case 'f':
        case 'F': {
            // Seven digits are the resolution of a tick. format() shortens a longer run, here it
            // is refused.
            if (run > 7) break;
            // 'f' needs as many digits as letters, while 'F' takes up to that many and accepts
            // none.
            if (!r.digits(letter == 'f' ? run : 0, run, value, count)) break;
            std::int64_t ticks = value;
            // Scales by the digits really read, not by the run: "25" becomes 2,500,000 ticks, a
            // quarter of a second.
            for (int i = count; i < 7; ++i) ticks *= 10;
            f.fraction_ticks = ticks;
            return true;
        }
        case 't':
            if (r.literal(run == 1 ? "A" : "AM")) f.meridiem = 0;
            else if (r.literal(run == 1 ? "P" : "PM")) f.meridiem = 1;
            else break;
            return true;
        default: break;
    }
    // Reached by each break above, so the mismatches share one message naming the run.
    error = "the text does not match the pattern's \"" + std::string(static_cast<std::size_t>(run), letter) + "\"";
    return false;
}

}  // namespace

// Walks pattern and text side by side, collecting values in fields, and checks the date only at
// the end, when day, month and year are known whatever their order.
std::optional<date_time> date_time::parse_exact(std::string_view text, std::string_view pattern, std::string& error) {
    if (pattern.empty()) {
        error = "the pattern is empty";
        return std::nullopt;
    }
    reader r(text);
    fields f;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (is_pattern_letter(c)) {
            std::size_t end = i;
            while (end < pattern.size() && pattern[end] == c) ++end;
            if (!read_run(r, c, static_cast<int>(end - i), f, error)) return std::nullopt;
            i = end;
        } else if (c == '\'' || c == '"') {
            const std::size_t close = pattern.find(c, i + 1);
            if (close == std::string_view::npos) {
                error = "the pattern has an unclosed quote";
                return std::nullopt;
            }
            if (!r.literal(pattern.substr(i + 1, close - i - 1))) {
                error = "the text lacks the pattern's quoted part";
                return std::nullopt;
            }
            i = close + 1;
        } else if (c == '\\' && i + 1 < pattern.size()) {
            if (!r.literal(pattern.substr(i + 1, 1))) {
                error = "the text lacks the pattern's character '" + std::string(1, pattern[i + 1]) + "'";
                return std::nullopt;
            }
            i += 2;
        } else if (c == '%') {
            // Matches nothing in the text, just as format() writes nothing for it.
            ++i;
        } else {
            if (!r.literal(pattern.substr(i, 1))) {
                error = "the text lacks the pattern's character '" + std::string(1, c) + "'";
                return std::nullopt;
            }
            ++i;
        }
    }
    // Leftover text is an error, so a valid date with something after it is refused.
    if (!r.done()) {
        error = "the text goes on past the pattern";
        return std::nullopt;
    }
    if (f.hour12 >= 0) {
        if (f.hour12 < 1 || f.hour12 > 12) {
            error = "the hour is not from 1 to 12";
            return std::nullopt;
        }
        // 12 % 12 is 0, so 12 AM becomes hour 0 and 12 PM hour 12; 3 PM becomes 15. Without AM or
        // PM the hour counts as morning. This replaces an hour read through 'H'.
        f.civil.hour = f.hour12 % 12 + (f.meridiem == 1 ? 12 : 0);
    } else if (f.meridiem == 1 && f.civil.hour < 12) {
        f.civil.hour += 12;
    }
    // Digit runs are not range-checked while reading, so a month of 13 or a 30 February is caught
    // here.
    const auto day = from_civil(f.civil);
    if (!day) {
        error = "the text names no real date and time";
        return std::nullopt;
    }
    // Added last because civil_time has no room below a millisecond. It stays under one second, so
    // it cannot carry into the next.
    return *day + tick_duration(f.fraction_ticks);
}

}  // namespace engine
