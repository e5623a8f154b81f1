// 方法: the game's static utility functions — random numbers and chance rolls, clamping, powers,
// time differences and time-span texts, hex colours, logging and quitting.
#pragma once
#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/colour.h"
#include "platform/date_time.h"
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
