// Number rules shared by the game data: truncating single-precision results to whole numbers,
// sums of 32-bit counters that stop at the ends of the range, and the game's number texts.
#pragma once
#include <cstdint>
#include <string>

// Toward zero; values beyond the int range stop at its ends and NaN gives 0.
std::int32_t 截断取整(float 值);
std::int32_t 截断取整(double 值);

// 计数 + 增量, stopping at the ends of the int range instead of wrapping.
std::int32_t 饱和相加(std::int32_t 计数, std::int64_t 增量);
// Adds in place with 饱和相加: the one way the game's counters grow.
void 饱和累加(std::int32_t& 计数, std::int64_t 增量);

// The float's general form with up to seven significant digits: 12, 0.5, 1E+07.
std::string 常规文本(float 值);
// The value × 100 with two decimals and a percent sign: 0.05 gives 5.00%.
std::string 百分比文本(float 值);
