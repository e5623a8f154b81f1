// Text to number and boolean conversion with the rules of the game's number format: "." for the
// decimal point, "," for thousands, ASCII digits, white space allowed around the number.
#include "services/反射赋值.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/log.h"

namespace {

// Converts text to integers, floating-point numbers and booleans independently of the system
// locale, and logs failed assignments. Each conversion trims white space, writes its output only
// on success, and otherwise returns false with a reason. Decimal text is first checked and
// rewritten by 整理小数文本, then parsed by std::from_chars. Integers are added up digit by digit and
// accept no separators, so "1,000" is a decimal here but not an integer.
bool 是空白(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool 是数字(char c) { return c >= '0' && c <= '9'; }

// Only narrows the view, so the result points into the caller's text; blank text becomes empty.
std::string_view 去掉空白(std::string_view 文本) {
    while (!文本.empty() && 是空白(文本.front())) 文本.remove_prefix(1);
    while (!文本.empty() && 是空白(文本.back())) 文本.remove_suffix(1);
    return 文本;
}

// Sign, digits with "," between them before the point, an optional point and fraction and an
// optional exponent, rewritten without the separators for std::from_chars; false when the text is
// not such a number.
bool 整理小数文本(std::string_view 文本, std::string& 整理后) {
    // Output is appended, so 整理后 must be empty on entry.
    std::size_t i = 0;
    // std::from_chars takes no leading plus sign, so only a minus is copied.
    if (i < 文本.size() && (文本[i] == '+' || 文本[i] == '-')) {
        if (文本[i] == '-') 整理后.push_back('-');
        ++i;
    }
    bool 有数字 = false;
    // A comma is dropped anywhere after the first digit and group sizes are not checked: "1,234"
    // and "12,34" both give "1234". A leading comma ends the loop and the text is refused.
    for (; i < 文本.size(); ++i) {
        if (是数字(文本[i])) {
            整理后.push_back(文本[i]);
            有数字 = true;
        } else if (文本[i] != ',' || !有数字) {
            break;
        }
    }
    if (i < 文本.size() && 文本[i] == '.') {
        整理后.push_back('.');
        for (++i; i < 文本.size() && 是数字(文本[i]); ++i) {
            整理后.push_back(文本[i]);
            有数字 = true;
        }
    }
    // ".5" and "5." pass, while "." or a lone sign fails.
    if (!有数字) return false;
    if (i < 文本.size() && (文本[i] == 'e' || 文本[i] == 'E')) {
        std::size_t j = i + 1;
        std::string 指数 = "e";
        if (j < 文本.size() && (文本[j] == '+' || 文本[j] == '-')) 指数.push_back(文本[j++]);
        const std::size_t 数字起点 = j;
        while (j < 文本.size() && 是数字(文本[j])) 指数.push_back(文本[j++]);
        // An exponent mark needs digits after it, so "1e+" is refused.
        if (j == 数字起点) return false;
        整理后 += 指数;
        i = j;
    }
    return i == 文本.size();
}

template <class F>
bool 小数转换(std::string_view 文本, F& 值, std::string& 原因) {
    std::string 整理后;
    if (!整理小数文本(去掉空白(文本), 整理后)) {
        原因 = "不是数字";
        return false;
    }
    const char* 起点 = 整理后.data();
    const char* 终点 = 起点 + 整理后.size();
    F 结果{};
    auto [停在, 错误] = std::from_chars(起点, 终点, 结果);
    if (错误 == std::errc::result_out_of_range) {
        // Too small for F but within double: it rounds towards zero like any tiny number.
        double 宽 = 0;
        // For float, 1e-50 is out of range but reads as a double and becomes 0, while 1e39 exceeds
        // the float maximum and fails. For double this second parse fails as the first did.
        const auto 双精度 = std::from_chars(起点, 终点, 宽);
        if (双精度.ec != std::errc() || std::fabs(宽) > static_cast<double>(std::numeric_limits<F>::max())) {
            原因 = "超出范围";
            return false;
        }
        结果 = static_cast<F>(宽);
    } else if (错误 != std::errc() || 停在 != 终点) {
        原因 = "不是数字";
        return false;
    }
    值 = 结果;
    return true;
}

}  // namespace

bool 文本转换(std::string_view 文本, std::int32_t& 值, std::string& 原因) {
    std::string_view 数字 = 去掉空白(文本);
    bool 负数 = false;
    if (!数字.empty() && (数字.front() == '+' || 数字.front() == '-')) {
        负数 = 数字.front() == '-';
        数字.remove_prefix(1);
    }
    if (数字.empty()) {
        原因 = "不是整数";
        return false;
    }
    std::int64_t 累计 = 0;
    for (char c : 数字) {
        if (!是数字(c)) {
            原因 = "不是整数";
            return false;
        }
        累计 = 累计 * 10 + (c - '0');
        // The limit is one above the maximum, 2147483648, so that the digits of -2147483648 get
        // through; without the minus sign the check after the loop refuses them. Stopping here
        // also keeps long digit strings from overflowing the 64-bit sum.
        if (累计 > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) {
            原因 = "超出整数范围";
            return false;
        }
    }
    if (负数) 累计 = -累计;
    if (累计 > std::numeric_limits<std::int32_t>::max()) {
        原因 = "超出整数范围";
        return false;
    }
    值 = static_cast<std::int32_t>(累计);
    return true;
}

bool 文本转换(std::string_view 文本, float& 值, std::string& 原因) { return 小数转换(文本, 值, 原因); }
bool 文本转换(std::string_view 文本, double& 值, std::string& 原因) { return 小数转换(文本, 值, 原因); }

bool 文本转换(std::string_view 文本, bool& 值, std::string& 原因) {
    const std::string_view 词 = 去掉空白(文本);
    // Ignores ASCII case by lowering only the input, so the target must be lower case. Other
    // spellings such as "1" are refused.
    const auto 等于 = [&](std::string_view 目标) {
        if (词.size() != 目标.size()) return false;
        for (std::size_t i = 0; i < 词.size(); ++i) {
            const char c = 词[i] >= 'A' && 词[i] <= 'Z' ? static_cast<char>(词[i] - 'A' + 'a') : 词[i];
            if (c != 目标[i]) return false;
        }
        return true;
    };
    if (等于("true")) {
        值 = true;
    } else if (等于("false")) {
        值 = false;
    } else {
        原因 = "不是 true 或 false";
        return false;
    }
    return true;
}

// An unknown field is only a warning, a failed conversion is an error, and other results log
// nothing.
void 记录赋值问题(const 赋值结果& 结果, std::string_view 属性名) {
    if (结果.结果 == 赋值结果::种类::无此字段) {
        engine::log_warning("未找到名为 " + std::string(属性名) + " 的可写属性或字段");
    } else if (结果.结果 == 赋值结果::种类::转换失败) {
        engine::log_error("反射赋值失败: " + 结果.描述);
    }
}
