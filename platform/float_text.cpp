// Float texts as .NET writes them: the general form ("G") with seven significant digits, and the
// fixed form ("F<n>"), where the float is first taken to seven significant digits and then rounded
// half away from zero.
#include "platform/float_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace engine {
namespace {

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

}  // namespace

std::string fixed_text(float value, int decimals) {
    if (!std::isfinite(value)) return general_text(value);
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

std::string general_text(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
    return buffer;
}

}  // namespace engine
