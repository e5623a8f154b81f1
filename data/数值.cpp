// Number rules: saturating truncation and sums, and float texts as the game shows them (the float
// is first taken to seven significant digits, then rounded half away from zero).
#include "data/数值.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace {

constexpr std::int64_t int_min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t int_max = std::numeric_limits<std::int32_t>::max();

// Seven significant digits of a finite value: its digits and the power of ten of the first one.
struct seven_digits {
    bool negative = false;
    std::string digits;  // exactly seven
    int exponent = 0;
};

seven_digits decompose(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(value));
    seven_digits out;
    std::string_view text = buffer;
    if (text.front() == '-') {
        out.negative = true;
        text.remove_prefix(1);
    }
    out.digits.push_back(text[0]);
    out.digits.append(text.substr(2, 6));
    out.exponent = std::atoi(std::string(text.substr(9)).c_str());
    return out;
}

// "F<decimals>" of a float: seven significant digits, then rounded half away from zero.
std::string fixed_text(float value, int decimals) {
    if (!std::isfinite(value)) return 常规文本(value);
    const seven_digits parts = decompose(value);
    // The digits kept as units of 10^-decimals; the digit after them decides the rounding.
    const int kept = parts.exponent + decimals + 1;
    std::string units;
    for (int i = 0; i < kept; ++i) units.push_back(i < 7 ? parts.digits[static_cast<std::size_t>(i)] : '0');
    const bool round_up = kept >= 0 && kept < 7 && parts.digits[static_cast<std::size_t>(kept)] >= '5';
    if (round_up) {
        std::size_t i = units.size();
        while (i > 0 && units[i - 1] == '9') units[--i] = '0';
        if (i == 0) {
            units = "1" + units;
        } else {
            ++units[i - 1];
        }
    }
    // At least one digit before the point.
    const std::size_t width = static_cast<std::size_t>(decimals) + 1;
    std::string text(units.size() < width ? width - units.size() : 0, '0');
    text += units;
    if (decimals > 0) text.insert(text.size() - static_cast<std::size_t>(decimals), 1, '.');
    const bool zero = text.find_first_not_of("0.") == std::string::npos;
    return parts.negative && !zero ? "-" + text : text;
}

}  // namespace

std::int32_t 截断取整(double 值) {
    if (std::isnan(值)) return 0;
    if (值 <= static_cast<double>(int_min)) return static_cast<std::int32_t>(int_min);
    if (值 >= static_cast<double>(int_max)) return static_cast<std::int32_t>(int_max);
    return static_cast<std::int32_t>(值);
}

std::int32_t 截断取整(float 值) { return 截断取整(static_cast<double>(值)); }

std::int32_t 饱和相加(std::int32_t 计数, std::int64_t 增量) {
    // Clamping the step first keeps the 64-bit sum itself from overflowing.
    if (增量 > int_max - int_min) 增量 = int_max - int_min;
    if (增量 < int_min - int_max) 增量 = int_min - int_max;
    const std::int64_t sum = static_cast<std::int64_t>(计数) + 增量;
    if (sum > int_max) return static_cast<std::int32_t>(int_max);
    if (sum < int_min) return static_cast<std::int32_t>(int_min);
    return static_cast<std::int32_t>(sum);
}

void 饱和累加(std::int32_t& 计数, std::int64_t 增量) { 计数 = 饱和相加(计数, 增量); }

std::string 常规文本(float 值) {
    if (std::isnan(值)) return "NaN";
    if (std::isinf(值)) return 值 > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(值));
    return buffer;
}

std::string 百分比文本(float 值) { return fixed_text(值 * 100.0f, 2) + "%"; }
