// Number rules: saturating truncation and sums, and float texts as the game shows them.
#include "data/数值.h"

#include <cmath>
#include <limits>

#include "platform/float_text.h"

namespace {

constexpr std::int64_t int_min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t int_max = std::numeric_limits<std::int32_t>::max();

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

std::string 常规文本(float 值) { return engine::general_text(值); }

std::string 百分比文本(float 值) { return engine::fixed_text(值 * 100.0f, 2) + "%"; }
