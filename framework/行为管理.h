// The scheduler: per-frame calls, named routines with a completion watcher, and delayed or repeated
// calls, all running on a singleton object that survives scene changes.
#pragma once
#include <functional>
#include <string>

#include "framework/单例基类.h"
#include "platform/ordered_map.h"
#include "platform/routine.h"

class 行为管理 : public 单例基类<行为管理> {
public:
    static constexpr std::string_view type_name = "行为管理";
    using 回调 = std::function<void()>;

    void onFrame() override;

    void 添加每帧调用(const std::string& 方法名, 回调 方法);
    std::string 添加每帧调用(回调 方法);
    bool 移除每帧调用(const std::string& 方法名);
    void 清理每帧调用();

    bool 开启协程(const std::string& 协程名, engine::routine 协程方法);
    std::string 开启协程(engine::routine 协程方法);
    bool 关闭协程(const std::string& 协程名);
    void 关闭所有协程();
    bool 协程是否运行中(const std::string& 协程名) const;

    std::string 延时调用(回调 方法, float 延时时间);
    std::string 延时重复调用(回调 方法, float 延时时间, float 重复间隔, int 重复次数);
    bool 取消延时调用(const std::string& 延时调用ID) { return 关闭协程(延时调用ID); }

    engine::ordered_map<std::string, engine::routine_handle> 协程字典;
    engine::ordered_map<std::string, 回调> 每帧调用方法字典;

private:
    static std::string 生成名称(const char* 前缀);
    engine::routine 协程完成后自动移除(std::string 协程名, engine::routine_handle 协程);
    static engine::routine 延时调用协程(回调 方法, float 延时时间);
    static engine::routine 延时重复调用协程(回调 方法, float 延时时间, float 重复间隔, int 重复次数);

    // Bumped by every change of the per-frame table, so the pass can tell it was changed under it.
    std::uint64_t 每帧表版本 = 0;
    // Name → the watcher of the routine under that name; stopped together with it.
    engine::ordered_map<std::string, engine::routine_handle> 监视字典;
};
