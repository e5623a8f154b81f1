// 方法's further math, colour and text functions.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "services/方法.h"

namespace {

// Small numeric helpers stand behind the public math functions: one picks extremes, two bring
// vectors to length 1, and two read decimal and hex text strictly. Angles are handed out in
// degrees and turned into radians only for the sine and cosine. Random points and ranges draw from
// the engine's generator, while random text uses a generator of its own. Texts that cannot be read
// are logged and answered with a fixed value, so callers need not catch anything.
constexpr float 度每弧度 = 57.29578f;
constexpr float 弧度每度 = 0.017453292f;

template <class T>
T 取最值(std::span<const T> 数字, bool 取大) {
    // The standard algorithms return the end iterator for an empty range, and reading through it
    // would be undefined, so this test has to come first.
    if (数字.empty()) return 0;
    return 取大 ? *std::max_element(数字.begin(), 数字.end()) : *std::min_element(数字.begin(), 数字.end());
}

engine::vec3 单位化(engine::vec3 v) {
    const float 长 = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Anything no longer than 1e-5 counts as zero, which keeps the division away from tiny or zero
    // lengths. (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
    return 长 > 1e-5f ? v * (1 / 长) : engine::vec3{};
}

engine::vec2 单位化(engine::vec2 v) {
    const float 长 = std::hypot(v.x, v.y);
    return 长 > 1e-5f ? v * (1 / 长) : engine::vec2{};
}

// A decimal number filling the whole text.
bool 读小数(std::string_view 文本, float& 值) {
    const char* 尾 = 文本.data() + 文本.size();
    const auto [停, 错] = std::from_chars(文本.data(), 尾, 值);
    // Both tests are needed: from_chars accepts "12abc" and stops after 12, so only the end
    // position shows that text was left over. It skips no leading blanks and takes no plus sign,
    // so " 5" and "+5" fail.
    return 错 == std::errc() && 停 == 尾;
}

// Gives -1 for a character that is no hex digit, which callers must test before using the value;
// 'b' and 'B' both give 11.
int 十六进制(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

int 方法::绝对值(int 值) { return 值 < 0 ? -值 : 值; }
float 方法::绝对值(float 值) { return std::fabs(值); }
int 方法::最大值(int 值1, int 值2) { return std::max(值1, 值2); }
float 方法::最大值(float 值1, float 值2) { return std::max(值1, 值2); }
int 方法::最小值(int 值1, int 值2) { return std::min(值1, 值2); }
float 方法::最小值(float 值1, float 值2) { return std::min(值1, 值2); }
int 方法::最大值(std::span<const int> 数字) { return 取最值(数字, true); }
float 方法::最大值(std::span<const float> 数字) { return 取最值(数字, true); }
int 方法::最小值(std::span<const int> 数字) { return 取最值(数字, false); }
float 方法::最小值(std::span<const float> 数字) { return 取最值(数字, false); }

float 方法::平方根(float 数字) { return std::sqrt(数字); }

int 方法::平方根(int 数字) {
    if (数字 < 0) return 0;
    return static_cast<int>(std::sqrt(static_cast<float>(数字)));
}

// nearbyint follows the current floating-point rounding mode; halves go to even under the default
// one, so 2.5 gives 2 and 3.5 gives 4.
float 方法::四舍五入(float 数字) { return std::nearbyint(数字); }
float 方法::向上取整(float 数字) { return std::ceil(数字); }
float 方法::向下取整(float 数字) { return std::floor(数字); }
float 方法::角度转弧度(float 角度) { return 角度 * 弧度每度; }
float 方法::弧度转角度(float 弧度) { return 弧度 * 度每弧度; }

float 方法::向量距离(engine::vec2 起点, engine::vec2 终点) { return engine::distance(起点, 终点); }
float 方法::向量距离(engine::vec3 起点, engine::vec3 终点) { return engine::distance(起点, 终点); }

// Uniform inside the unit ball / disc by rejection: draws from the cube until one lands inside.
engine::vec3 方法::获取随机点(engine::vec3 中心, float 半径) {
    engine::vec3 点;
    // About 52% of the cube lies inside the ball, so roughly two rounds are needed on average.
    // Scaling outside points inward instead would crowd them near the surface.
    do 点 = {engine::random_float(-1, 1), engine::random_float(-1, 1), engine::random_float(-1, 1)};
    while (点.x * 点.x + 点.y * 点.y + 点.z * 点.z > 1);
    return 中心 + 点 * 半径;
}

engine::vec2 方法::获取随机点2D(engine::vec2 中心, float 半径) {
    engine::vec2 点;
    do 点 = {engine::random_float(-1, 1), engine::random_float(-1, 1)};
    while (点.x * 点.x + 点.y * 点.y > 1);
    return 中心 + 点 * 半径;
}

// The z difference is ignored. From (0, 0) to (0, 1) gives 90, and two equal points give 0.
float 方法::计算角度(engine::vec3 起点, engine::vec3 终点) {
    return std::atan2(终点.y - 起点.y, 终点.x - 起点.x) * 度每弧度;
}
float 方法::计算角度(engine::vec2 起点, engine::vec2 终点) {
    return std::atan2(终点.y - 起点.y, 终点.x - 起点.x) * 度每弧度;
}

engine::vec3 方法::计算方向(engine::vec3 起点, engine::vec3 终点) { return 单位化(终点 - 起点); }
engine::vec2 方法::计算方向(engine::vec2 起点, engine::vec2 终点) { return 单位化(终点 - 起点); }

// Works in the x-y plane only, through the 2D overload, so the result has z = 0 whatever the
// inputs' z.
engine::vec3 方法::计算旋转角度(engine::vec3 起点, engine::vec3 终点, float 旋转速度) {
    const engine::vec2 方向 = 计算旋转角度(engine::vec2{起点.x, 起点.y}, engine::vec2{终点.x, 终点.y}, 旋转速度);
    return {方向.x, 方向.y, 0};
}

// Returns a direction of length 1, not an angle: the bearing from start to end, turned on by this
// frame's share of 旋转速度 in degrees per second. A bearing of 90 with speed 90 and a 0.5 s frame
// becomes 135, about (-0.707, 0.707). Equal points count as bearing 0.
engine::vec2 方法::计算旋转角度(engine::vec2 起点, engine::vec2 终点, float 旋转速度) {
    const float 角度 = 计算角度(起点, 终点) + engine::world::current().delta_time() * 旋转速度;
    return {std::cos(角度 * 弧度每度), std::sin(角度 * 弧度每度)};
}

// A range text that does not read would otherwise end the caller; it gives 0 with an error.
float 方法::在字符串区间生成随机数(std::string_view 范围) {
    // The first hyphen is the separator, so "0.5-2" splits into 0.5 and 2. A text that begins with
    // a hyphen has an empty lower part and is refused.
    const std::size_t 横线 = 范围.find('-');
    float 下 = 0;
    float 上 = 0;
    if (横线 == std::string_view::npos || !读小数(范围.substr(0, 横线), 下) || !读小数(范围.substr(横线 + 1), 上)) {
        engine::log_error("无效的区间字符串: " + std::string(范围));
        return 0;
    }
    return engine::random_float(下, 上);
}

// Non-hex digits of the right length, which would otherwise end the caller, read as a wrong length.
engine::colour 方法::颜色转换为RGB(std::string_view 颜色字符串) {
    if (颜色字符串.starts_with('#')) 颜色字符串.remove_prefix(1);
    const std::size_t 长度 = 颜色字符串.size();
    // Alpha starts at 1 and is overwritten only by a fourth pair of digits. "FF8000" fills three
    // channels with 1, 128/255 (about 0.502) and 0, and stays opaque.
    float 通道[4] = {0, 0, 0, 1};
    bool 可读 = 长度 == 6 || 长度 == 8;
    for (std::size_t i = 0; 可读 && i < 长度 / 2; ++i) {
        const int 高 = 十六进制(颜色字符串[2 * i]);
        const int 低 = 十六进制(颜色字符串[2 * i + 1]);
        可读 = 高 >= 0 && 低 >= 0;
        // A bad digit leaves a meaningless number here, but 可读 is already false by then: the loop
        // ends and the white fallback is returned.
        通道[i] = static_cast<float>(高 * 16 + 低) / 255.0f;
    }
    if (!可读) {
        engine::log_error("无效的颜色字符串");
        return engine::colour{1, 1, 1, 1};
    }
    return {通道[0], 通道[1], 通道[2], 通道[3]};
}

engine::colour 方法::随机颜色(float 红, float 绿, float 蓝, float 透明度) { return {红, 绿, 蓝, 透明度}; }

std::string 方法::获取随机字符串(int 长度) {
    static constexpr std::string_view 字符 = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::mt19937 生成器(static_cast<std::uint32_t>(engine::local_clock::now_ticks()));
    std::string 结果;
    // A zero or negative length runs no round and gives an empty text.
    for (int i = 0; i < 长度; ++i) 结果.push_back(字符[生成器() % 字符.size()]);
    return 结果;
}

void 方法::清理子集(engine::scene_object* 父级, const std::function<bool(engine::scene_object*)>& 保留条件) {
    if (!父级) return;
    // A separate list of the children is walked, so the loop does not depend on the parent's own
    // list staying unchanged while objects are destroyed. The walk goes from the last child to the
    // first.
    const std::vector<engine::scene_object*> 子对象 = 父级->children();
    for (auto 子 = 子对象.rbegin(); 子 != 子对象.rend(); ++子)
        if (!保留条件 || !保留条件(*子)) engine::world::current().destroy(*子);
}
