// The utility functions. Every random draw comes from the one shared generator.
#include "services/方法.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/application.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/random.h"

namespace {

// Floor to a whole number, saturating at the ends of the 64-bit range; NaN gives 0.
std::int64_t floor_whole(float value) {
    if (std::isnan(value)) return 0;
    const double floored = std::floor(static_cast<double>(value));
    if (floored >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
    if (floored <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(floored);
}

// "{0:00}"-style: at least `width` digits, a minus sign in front of negative values.
std::string padded(std::int64_t value, std::size_t width) {
    const bool negative = value < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The byte values of an HTML colour's digits (after the "#"): one digit d stands for dd.
bool parse_html_channels(std::string_view digits, float (&channels)[4]) {
    const std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    const bool short_form = n <= 4;
    const std::size_t count = short_form ? n : n / 2;
    for (std::size_t i = 0; i < count; ++i) {
        int value = 0;
        if (short_form) {
            const int d = hex_digit(digits[i]);
            if (d < 0) return false;
            value = d * 17;
        } else {
            const int high = hex_digit(digits[2 * i]);
            const int low = hex_digit(digits[2 * i + 1]);
            if (high < 0 || low < 0) return false;
            value = high * 16 + low;
        }
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return true;
}

}  // namespace

int 方法::随机数(int 最小值, int 最大值) {
    return static_cast<int>(engine::random_int(最小值, std::int64_t{最大值} + 1));
}

float 方法::随机数(float 最小值, float 最大值) { return engine::random_float(最小值, 最大值); }

bool 方法::触发结果(int 触发概率) { return engine::random_int(0, 101) <= 触发概率; }

bool 方法::触发结果(float 触发概率) { return engine::random_float(0.0f, 1.0f) <= 触发概率; }

bool 方法::触发结果(double 触发概率) {
    return static_cast<double>(engine::random_float(0.0f, 1.0f)) <= 触发概率;
}

float 方法::幂(float 数字, float 幂) { return std::pow(数字, 幂); }

int 方法::幂(int 数字, int 幂) {
    const float result = std::pow(static_cast<float>(数字), static_cast<float>(幂));
    if (std::isnan(result)) return 0;
    // 2^31 is exact in float; anything at or beyond it does not fit.
    if (result >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (result < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(result);
}

engine::date_time 方法::当前时间() { return engine::local_clock::now(); }

int 方法::计算天数差(engine::date_time 开始日期, engine::date_time 结束日期) {
    return static_cast<int>((结束日期 - 开始日期).count() / engine::date_time::ticks_per_day);
}

double 方法::计算分钟差(engine::date_time 开始日期, engine::date_time 结束日期) {
    return engine::total_minutes(结束日期 - 开始日期);
}

double 方法::计算秒数差(engine::date_time 开始日期, engine::date_time 结束日期) {
    return engine::total_seconds(结束日期 - 开始日期);
}

double 方法::计算毫秒差(engine::date_time 开始日期, engine::date_time 结束日期) {
    return engine::total_milliseconds(结束日期 - 开始日期);
}

std::string 方法::秒数转时间格式(float 总秒数) {
    const std::int64_t s = floor_whole(总秒数);
    const std::string minutes_seconds = padded(s % 3600 / 60, 2) + ":" + padded(s % 60, 2);
    if (s < 3600) return minutes_seconds;
    return padded(s / 3600, 2) + ":" + minutes_seconds;
}

std::string 方法::毫秒数转时间格式(float 总毫秒数) {
    const std::int64_t m = floor_whole(总毫秒数);
    const std::string rest =
        padded(m % 3600000 / 60000, 2) + ":" + padded(m % 60000 / 1000, 2) + "." + padded(m % 1000, 3);
    if (m < 3600000) return rest;
    return padded(m / 3600000, 2) + ":" + rest;
}

engine::colour 方法::颜色转换(std::string_view 颜色, float 透明度) {
    // The caller's text goes after a "#"; one that already has a "#" fails like any other non-hex text.
    float channels[4] = {0, 0, 0, 1};
    if (!parse_html_channels(颜色, channels)) return {0, 0, 0, 透明度};
    return {channels[0], channels[1], channels[2], 透明度};
}

void 方法::打印(std::string_view 内容) { engine::log_info(内容); }

void 方法::退出应用程序() { engine::request_quit(); }
