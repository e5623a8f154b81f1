// The general text form of a cell's number: 15 significant digits at most, as spreadsheet
// readers have long printed them (0.1 + 0.2 gives "0.3"; 1e-7 gives "1E-07").
#include <charconv>
#include <cmath>

#include "platform/spreadsheet.h"
#include "platform/spreadsheet_builder.h"

namespace engine {
namespace {

constexpr int max_significant_digits = 15;

struct decimal_digits {
    char digits[24];  // significant digits, no trailing zeros
    int count = 0;
    int exponent = 0;  // of the first digit
};

// Splits "d.ddde±x" as written by to_chars into its digits and exponent.
decimal_digits split_scientific(const char* first, const char* last) {
    decimal_digits d;
    const char* p = first;
    for (; p != last && *p != 'e'; ++p) {
        if (*p != '.') d.digits[d.count++] = *p;
    }
    ++p;  // 'e'
    if (p != last && *p == '+') ++p;
    std::from_chars(p, last, d.exponent);
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
    return d;
}

decimal_digits significant_digits(double magnitude) {
    char text[40];
    auto written = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
    auto d = split_scientific(text, written.ptr);
    // The shortest form that reads back exactly, when it fits, is also the correctly rounded one.
    if (d.count > max_significant_digits) {
        written = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific,
                                max_significant_digits - 1);
        d = split_scientific(text, written.ptr);
    }
    return d;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// A decimal of at most 15 significant digits is what its double gives back at 15 digits, so the
// text is its general form when it is written the same way: no exponent, no leading or trailing
// zeros, no "-0", and not small enough for scientific notation.
bool is_general_number(std::string_view text) {
    std::size_t i = text.starts_with('-') ? 1 : 0;
    const std::size_t whole_from = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    const std::size_t whole = i - whole_from;
    if (whole == 0 || (whole > 1 && text[whole_from] == '0')) return false;
    const bool zero_whole = text[whole_from] == '0';
    std::size_t digits = zero_whole ? 0 : whole;
    if (i == text.size()) return digits <= static_cast<std::size_t>(max_significant_digits) && !(zero_whole && whole_from == 1);
    if (text[i] != '.') return false;
    const std::size_t fraction_from = ++i;
    while (i < text.size() && is_digit(text[i])) ++i;
    if (i != text.size() || i == fraction_from || text.back() == '0') return false;
    std::size_t leading_zeros = 0;
    if (zero_whole) {
        while (text[fraction_from + leading_zeros] == '0') ++leading_zeros;
        if (leading_zeros > 3) return false;  // 0.00001 prints as 1E-05
    }
    digits += i - fraction_from - leading_zeros;
    return digits <= static_cast<std::size_t>(max_significant_digits);
}

void append_general_number(double value, std::string& out) {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
        return;
    }
    if (value == 0) {  // also -0
        out += '0';
        return;
    }
    if (value < 0) out += '-';
    const auto d = significant_digits(std::fabs(value));
    const std::string_view digits(d.digits, static_cast<std::size_t>(d.count));
    if (d.exponent >= d.count - 1) {  // whole
        out += digits;
        out.append(static_cast<std::size_t>(d.exponent - d.count + 1), '0');
    } else if (d.exponent <= -5) {
        out += digits[0];
        if (d.count > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += "E-";
        if (-d.exponent < 10) out += '0';
        char exponent[8];
        const auto written = std::to_chars(exponent, exponent + sizeof exponent, -d.exponent);
        out.append(exponent, written.ptr);
    } else if (d.exponent >= 0) {
        const auto whole = static_cast<std::size_t>(d.exponent + 1);
        out += digits.substr(0, whole);
        out += '.';
        out += digits.substr(whole);
    } else {
        out += "0.";
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out += digits;
    }
}

}  // namespace engine
