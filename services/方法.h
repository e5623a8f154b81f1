// 方法: the static utility functions — random numbers and chance rolls, clamping, powers, time
// differences and time-span texts, hex colours, logging and quitting that the game uses, and the
// general library: diagnostics, pointer queries, cursor, screen and application settings, date
// arithmetic and formats, more math, colours and text, and the forwards into the scheduler and the
// UI manager.
#pragma once
#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/colour.h"
#include "platform/component.h"
#include "platform/date_time.h"
#include "platform/display.h"
#include "platform/json_form.h"
#include "platform/log.h"
#include "platform/reflection.h"
#include "platform/routine.h"
#include "services/存档格式.h"

namespace engine {
class scene_object;
}
enum class UI层级类型 : std::int32_t;

template <class T>
concept 方法数值 = std::same_as<T, int> || std::same_as<T, float> || std::same_as<T, double>;

class 方法 {
public:
    方法() = delete;

    // Both bounds included; equal bounds give that value.
    static int 随机数(int 最小值, int 最大值);
    static float 随机数(float 最小值, float 最大值);

    // Percent chance: a draw from 0 to 100 inclusive (101 values) succeeds when ≤ 触发概率.
    static bool 触发结果(int 触发概率);
    // Fraction chance: a draw from [0, 1] succeeds when ≤ 触发概率.
    static bool 触发结果(float 触发概率);
    static bool 触发结果(double 触发概率);

    // For int, float and double. The lower bound is tested first. Mixed argument types work in the
    // widest of them, so 限制范围(秒数, 0, 43200) with a double 秒数 clamps as double.
    template <方法数值 A, 方法数值 B, 方法数值 C>
    static std::common_type_t<A, B, C> 限制范围(A 值, B 最小值, C 最大值) {
        using T = std::common_type_t<A, B, C>;
        if (static_cast<T>(值) < static_cast<T>(最小值)) return static_cast<T>(最小值);
        if (static_cast<T>(值) > static_cast<T>(最大值)) return static_cast<T>(最大值);
        return static_cast<T>(值);
    }

    static float 幂(float 数字, float 幂);
    // The float power truncated toward zero; results beyond int saturate and NaN gives 0.
    static int 幂(int 数字, int 幂);

    static engine::date_time 当前时间();
    // Whole days, truncated toward zero.
    static int 计算天数差(engine::date_time 开始日期, engine::date_time 结束日期);
    static double 计算分钟差(engine::date_time 开始日期, engine::date_time 结束日期);
    // Negative when 结束日期 is earlier.
    static double 计算秒数差(engine::date_time 开始日期, engine::date_time 结束日期);
    static double 计算毫秒差(engine::date_time 开始日期, engine::date_time 结束日期);

    // "mm:ss" below an hour, else "hh:mm:ss" (hours widen past 99); negative parts keep their sign.
    static std::string 秒数转时间格式(float 总秒数);
    // "mm:ss.fff" below an hour, else "hh:mm:ss.fff".
    static std::string 毫秒数转时间格式(float 总毫秒数);

    // Parses "#" + 颜色 as an HTML hex colour (3, 4, 6 or 8 digits) and sets alpha to 透明度; black
    // with that alpha when it does not parse.
    static engine::colour 颜色转换(std::string_view 颜色, float 透明度);

    static void 打印(std::string_view 内容);
    static void 退出应用程序();

    // Independent copies of records: nothing for nothing, a value type as it is, otherwise the record
    // written in the save format and read back, failing that the JSON form, and failing that a
    // field-by-field copy.
    template <class T>
    static T 深拷贝(const T& 源对象) {
        return 源对象;
    }
    template <class T>
    static std::shared_ptr<T> 深拷贝(const std::shared_ptr<T>& 源对象);
    template <class T>
    static std::shared_ptr<T> JSON深拷贝(const std::shared_ptr<T>& 源对象);
    // Copies every field by value; records held by shared pointers stay shared with the source.
    template <class T>
    static std::shared_ptr<T> 反射深拷贝(const std::shared_ptr<T>& 源对象);

    // Forwards to the scheduler (行为管理).
    static std::string 延时调用(std::function<void()> 方法, float 延时时间);
    static std::string 开启携程(engine::routine 携程方法);
    static std::string 添加每帧调用方法(std::function<void()> 方法);
    static void 移除每帧调用(const std::string& 方法名);
    static void 清理每帧调用();
    static bool 关闭协程(const std::string& 携程名);
    static void 关闭所有协程();
    static bool 协程是否运行中(const std::string& 携程名);
    static std::string 延时重复调用(std::function<void()> 方法, float 延时时间, float 重复间隔, int 重复次数);

    // Diagnostics.
    static void 打印警告(std::string_view 内容);
    static void 打印错误(std::string_view 内容);
    // The failure's type and description, then the call stack where it is reported (a C++ failure
    // carries no trace of its own).
    static void 打印异常(const std::exception& 异常);
    static void 打印堆栈信息(const std::exception& 异常);
    static void 打印堆栈信息();
    // Writes 文件名_yyyyMMdd_HHmmss.png into 保存路径 (the data folder's "截图" when empty); the
    // size arguments are not used. False, with the reason logged, when nothing could be captured.
    static bool 截屏(const std::string& 文件名, int 宽, int 高, std::string 保存路径);
    // The device's short vibration; a desktop has none, so nothing happens.
    static void 触发振动(float 时长, float 强度);
    static bool 是否为移动设备();
    // Shows the writable data folder in the desktop's file manager.
    static void 打开游戏根目录();

    // Lives on its own object across scene changes for 持续时间 seconds of real time, then removes
    // that object. It does not vibrate by itself.
    class 振动助手 : public engine::component {
    public:
        static constexpr std::string_view type_name = "振动助手";
        float 持续时间 = 0;
        void 初始化(float 时长);

    private:
        engine::routine 停止振动();
    };

    // Pointer queries. A button index is the mouse button: 0 left, 1 right, 2 middle; others are
    // never pressed. Screen positions are the canvas's pixels from its lower-left corner, y up, as
    // the pointer events give them. The scene has one fixed view, so every camera is the main one,
    // and no 3D bodies, so the 3D tests hit nothing. Every object lies on layer 0, so a layer mask
    // finds objects only when it includes that layer.
    static engine::vec2 获取鼠标位置();
    // No 3D body is ever hit: the point 距离 into the scene behind the pointer.
    static engine::vec3 获取鼠标世界位置(const engine::scene_object* 相机, float 距离);
    static engine::vec2 获取鼠标世界位置2D(const engine::scene_object* 相机 = nullptr);
    // Nothing: there are no 3D bodies to hit.
    static engine::scene_object* 获取鼠标点击对象(int 按钮, float 距离, int 图层掩码,
                                                 const engine::scene_object* 相机 = nullptr);
    // Only in the frame the button went down: the front-most object under the pointer.
    static engine::scene_object* 获取鼠标点击对象2D(int 按钮, int 图层掩码, const engine::scene_object* 相机 = nullptr);
    // The button went down this frame.
    static bool 检测点击输入(int 按钮);
    // The first touch began this frame over something shown (a touch moves the pointer with it).
    static bool 点击在UI上();
    static float 鼠标滚轮();
    static void 鼠标滚轮向上滚动(const std::function<void()>& 方法);
    static void 鼠标滚轮向下滚动(const std::function<void()>& 方法);
    static void 鼠标滚轮滚动(const std::function<void()>& 方法);
    // Held / went up this frame.
    static bool 获取鼠标按下(int 按钮);
    static bool 获取鼠标抬起(int 按钮);
    // This frame's movement in mouse axis units: of length 1 (zero without movement) / as it is.
    static engine::vec2 获取鼠标移动方向();
    static engine::vec2 获取鼠标移动距离();
    // From 起始位置 (screen pixels) to the pointer: of length 1 / its length.
    static engine::vec2 获取鼠标拖拽方向(engine::vec2 起始位置);
    static float 获取鼠标拖拽距离(engine::vec2 起始位置);
    // Nothing: there are no 3D bodies to hit.
    static engine::scene_object* 获取鼠标悬停对象(float 距离, int 图层掩码, const engine::scene_object* 相机 = nullptr);
    // The front-most object under the pointer.
    static engine::scene_object* 获取鼠标悬停对象2D(int 图层掩码, const engine::scene_object* 相机 = nullptr);

    // Cursor (applied by the window).
    static void 设置鼠标可见(bool 可见);
    static void 设置鼠标可见性(bool 可见);
    static void 设置鼠标锁定(bool 锁定);
    static void 设置鼠标锁定状态(engine::cursor_lock 锁定模式);
    static engine::cursor_lock 获取鼠标锁定状态();
    static void 设置鼠标位置(float x, float y);
    // The image is the texture "鼠标光标/" + path.
    static void 设置鼠标光标(const std::string& 光标贴图路径, engine::vec2 热点);
    static void 重置鼠标光标();
    static void 设置多点触控(bool 启用);

    // Time scale, screen, quality and the application.
    static void 设置时间缩放(float 缩放);
    static void 暂停游戏(bool 暂停);
    static float 获取不受缩放影响的时间();
    static float 获取游戏运行时间();
    // 0 before the first frame has a duration.
    static float 获取游戏帧率();
    static void 设置目标帧率(int 帧率);
    static void 设置垂直同步(int 同步计数);
    static void 设置抗锯齿级别(int 级别);
    static void 设置质量等级(int 等级);
    static int 获取质量等级();
    static std::vector<std::string> 获取质量等级名称();
    static void 设置屏幕分辨率(int 宽, int 高, bool 全屏);
    static void 设置全屏模式(bool 全屏);
    static engine::screen_size 获取屏幕分辨率();
    static void 设置屏幕休眠模式(int 模式);
    static std::string 获取应用程序版本();
    static std::string 获取引擎版本();
    static std::string 获取平台名称();
    // Empty when the machine names no model.
    static std::string 获取设备型号();
    static std::string 获取设备名称();
    static std::string 获取操作系统信息();
    // Nothing pauses the whole audio output here, so it never is.
    static bool 获取静音状态();

    // Date and time, local unless said otherwise; a "date" is midnight of its day.
    static float 年();
    static float 月();
    static float 日();
    static float 时();
    static float 分();
    static float 秒();
    static float 毫秒();
    static engine::date_time 获取当前UTC日期时间();
    static engine::date_time 今天日期();
    static std::int64_t 获取当前时间戳毫秒();
    static std::int64_t 获取当前时间戳秒();
    static engine::date_time 时间戳转日期(std::int64_t 时间戳);
    static engine::date_time 时间戳秒转日期(std::int64_t 时间戳);
    // A UTC date-time counts as UTC, any other as local wall time.
    static std::int64_t 日期转时间戳(engine::date_time 日期时间);
    static std::int64_t 日期转时间戳秒(engine::date_time 日期时间);
    // An empty pattern writes the general form "yyyy/M/d H:mm:ss".
    static std::string 日期转字符串(engine::date_time 日期时间, std::string_view 格式);
    // An empty pattern reads the general forms (date with "-" or "/", optional time after a space or
    // "T"); otherwise exactly the pattern. The smallest date-time, with an error, when it does not read.
    static engine::date_time 字符串转日期(std::string_view 日期字符串, std::string_view 格式);
    static engine::date_time 添加天数(engine::date_time 日期时间, int 天数);
    static engine::date_time 添加月份(engine::date_time 日期时间, int 月数);
    static engine::date_time 添加年份(engine::date_time 日期时间, int 年数);
    // Moves by fractions are rounded to whole milliseconds.
    static engine::date_time 添加小时(engine::date_time 日期时间, double 小时数);
    static engine::date_time 添加分钟(engine::date_time 日期时间, double 分钟数);
    static engine::date_time 添加秒数(engine::date_time 日期时间, double 秒数);
    static engine::date_time 添加毫秒(engine::date_time 日期时间, double 毫秒数);
    static bool 是否闰年(int 年份);
    // 0 for a month outside 1–12.
    static int 获取月天数(int 年份, int 月份);
    static bool 是否周末(engine::date_time 日期);
    static bool 是否工作日(engine::date_time 日期);
    // 1 Monday … 7 Sunday.
    static int 获取星期几(engine::date_time 日期);
    static int 获取年中天数(engine::date_time 日期);
    // Weeks begin on Monday.
    static engine::date_time 获取本周第一天(engine::date_time 日期);
    static engine::date_time 获取本周最后一天(engine::date_time 日期);
    static engine::date_time 获取本月第一天(engine::date_time 日期);
    static engine::date_time 获取本月最后一天(engine::date_time 日期);
    static engine::date_time 获取本年第一天(engine::date_time 日期);
    static engine::date_time 获取本年最后一天(engine::date_time 日期);

    // Date formats.
    static std::string 格式化为中文日期(engine::date_time 日期, bool 包含时间);
    static std::string 格式化为短日期(engine::date_time 日期);
    static std::string 当前年月日();
    static std::string 格式化为长日期时间(engine::date_time 日期);
    static std::string 当前年月日时分秒();
    static std::string 格式化为时间(engine::date_time 日期);
    static std::string 当前时分秒();
    static std::string 格式化为短时间(engine::date_time 日期);
    static std::string 当前年月日时分秒毫秒();

    // Math.
    // Both ends included; mixed argument types compare in the widest of them.
    template <方法数值 A, 方法数值 B, 方法数值 C>
    static bool 在范围内(A 值, B 最小值, C 最大值) {
        using T = std::common_type_t<A, B, C>;
        return static_cast<T>(最小值) <= static_cast<T>(值) && static_cast<T>(值) <= static_cast<T>(最大值);
    }
    static int 绝对值(int 值);
    static float 绝对值(float 值);
    static int 最大值(int 值1, int 值2);
    static float 最大值(float 值1, float 值2);
    static int 最小值(int 值1, int 值2);
    static float 最小值(float 值1, float 值2);
    // 0 for no elements.
    static int 最大值(std::span<const int> 数字);
    static float 最大值(std::span<const float> 数字);
    static int 最小值(std::span<const int> 数字);
    static float 最小值(std::span<const float> 数字);
    static float 平方根(float 数字);
    // The float root truncated toward zero; a negative number has none and gives 0.
    static int 平方根(int 数字);
    // Halves go to the even neighbour.
    static float 四舍五入(float 数字);
    static int 四舍五入(int 数字) { return 数字; }
    static float 向上取整(float 数字);
    static int 向上取整(int 数字) { return 数字; }
    static float 向下取整(float 数字);
    static int 向下取整(int 数字) { return 数字; }
    static float 角度转弧度(float 角度);
    static float 弧度转角度(float 弧度);
    static float 向量距离(engine::vec2 起点, engine::vec2 终点);
    static float 向量距离(engine::vec3 起点, engine::vec3 终点);
    static engine::vec3 获取随机点(engine::vec3 中心, float 半径);
    static engine::vec2 获取随机点2D(engine::vec2 中心, float 半径);
    // Degrees, -180 to 180, of the difference in the x-y plane.
    static float 计算角度(engine::vec3 起点, engine::vec3 终点);
    static float 计算角度(engine::vec2 起点, engine::vec2 终点);
    // Length 1; a zero difference stays zero.
    static engine::vec3 计算方向(engine::vec3 起点, engine::vec3 终点);
    static engine::vec2 计算方向(engine::vec2 起点, engine::vec2 终点);
    static engine::vec3 计算旋转角度(engine::vec3 起点, engine::vec3 终点, float 旋转速度);
    static engine::vec2 计算旋转角度(engine::vec2 起点, engine::vec2 终点, float 旋转速度);
    // "a-b": uniform between a and b, both included. A text that does not read gives 0 with an error.
    static float 在字符串区间生成随机数(std::string_view 范围);

    // Colours and text.
    // One leading "#" dropped; RRGGBBAA or RRGGBB (opaque). Anything else is opaque white with an error.
    static engine::colour 颜色转换为RGB(std::string_view 颜色字符串);
    static engine::colour 随机颜色(float 红, float 绿, float 蓝, float 透明度);
    // Letters and digits from a generator seeded from the clock at each call.
    static std::string 获取随机字符串(int 长度);
    // Destroys, at the end of the frame, every child for which 保留条件 is missing or false.
    static void 清理子集(engine::scene_object* 父级, const std::function<bool(engine::scene_object*)>& 保留条件);

    // Forwards to the UI manager (UI管理).
    static void 打开界面(const std::string& 路径, UI层级类型 层级类型, bool 记录历史,
                         std::function<void(engine::scene_object*)> 回调方法);
    static void 关闭界面(const std::string& 路径, bool 销毁界面);
    static void 关闭所有界面(bool 销毁界面);
    static void 返回上一个界面();
    static void 预加载界面(const std::string& 路径, std::function<void(bool)> 回调方法);
    static engine::scene_object* 获取界面(const std::string& 路径);
    static void 清理界面缓存(const std::string& 路径);

private:
    template <class T>
    static std::shared_ptr<T> JSON往返(const T& 源对象) {
        auto 副本 = std::make_shared<T>();
        engine::from_json_form(engine::to_json_form(源对象), *副本);
        return 副本;
    }
};

template <class T>
std::shared_ptr<T> 方法::JSON深拷贝(const std::shared_ptr<T>& 源对象) {
    if (!源对象) return nullptr;
    return JSON往返(*源对象);
}

template <class T>
std::shared_ptr<T> 方法::反射深拷贝(const std::shared_ptr<T>& 源对象) {
    if (!源对象) return nullptr;
    auto 副本 = std::make_shared<T>();
    engine::for_each_field<T>([&](const auto& 字段) { (*副本).*(字段.pointer) = (*源对象).*(字段.pointer); });
    return 副本;
}

template <class T>
std::shared_ptr<T> 方法::深拷贝(const std::shared_ptr<T>& 源对象) {
    if (!源对象) return nullptr;
    if constexpr (存档格式::可存档<T>) {
        std::string 错误;
        if (auto 副本 = 存档格式::复制(*源对象, 错误)) return 副本;
        engine::log_warning("二进制序列化深拷贝失败，尝试使用其他方法: " + 错误);
    }
    try {
        return JSON往返(*源对象);
    } catch (const std::exception& 异常) {
        engine::log_warning(std::string("JSON序列化深拷贝失败，尝试使用反射: ") + 异常.what());
    }
    try {
        return 反射深拷贝(源对象);
    } catch (const std::exception& 异常) {
        engine::log_error(std::string("所有深拷贝方法都失败: ") + 异常.what());
    }
    engine::log_error("无法深拷贝类型 " + std::string(T::type_name) +
                      " 的对象，请确保该类型支持序列化或有默认构造函数");
    return nullptr;
}
