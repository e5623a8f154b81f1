// Scheduler operations and the routines behind delayed and repeated calls.
#include "framework/行为管理.h"

#include <algorithm>
#include <exception>

#include "platform/clock.h"
#include "platform/log.h"

// Ticks of the local clock, kept strictly increasing: a fake clock that stands still during a frame
// would otherwise give two registrations the same name and the second would cancel the first.
std::string 行为管理::生成名称(const char* 前缀) {
    static std::int64_t 上次 = 0;
    // With 上次 at 500 and the clock still reading 500, the result is max(500, 501) = 501. The
    // counter is shared by all prefixes.
    上次 = std::max(engine::local_clock::now_ticks(), 上次 + 1);
    return std::string(前缀) + std::to_string(上次);
}

void 行为管理::onFrame() {
    // Adding, replacing, removing and clearing all bump 每帧表版本, so comparing it after each callback
    // shows whether the loop's iterator can still be trusted.
    const std::uint64_t 版本 = 每帧表版本;
    for (auto& [名, 方法] : 每帧调用方法字典) {
        if (!方法) continue;
        // The callback may replace or remove its own entry: what the error message needs is copied first.
        const std::string 名字 = 名;
        // Running a copy keeps the callable and its captures alive even if the callback erases its
        // own entry.
        const 回调 当前 = 方法;
        try {
            当前();
        } catch (const std::exception& 异常) {
            engine::log_error("每帧调用 " + 名字 + " 失败: " + 异常.what());
            // One failure ends the pass for this frame. The entry stays in the table, so it is
            // called again next frame.
            return;
        }
        // This must come before the loop advances, because a changed table may have invalidated
        // the iterator.
        if (每帧表版本 != 版本) {
            engine::log_error("每帧调用方法字典在遍历时被修改，本帧其余调用不再执行");
            return;
        }
    }
}

void 行为管理::添加每帧调用(const std::string& 方法名, 回调 方法) {
    if (方法名.empty()) {
        engine::log_error("方法名不能为空");
        return;
    }
    if (!方法) {
        engine::log_error("方法不能为空");
        return;
    }
    if (每帧调用方法字典.contains(方法名)) engine::log_warning("已存在名为 " + 方法名 + " 的方法，将被替换");
    每帧调用方法字典.insert_or_assign(方法名, std::move(方法));
    ++每帧表版本;
}

// The returned name is the only key for 移除每帧调用, so a caller that wants to stop the call must keep
// it. An empty string means nothing was registered.
std::string 行为管理::添加每帧调用(回调 方法) {
    if (!方法) {
        engine::log_error("方法不能为空");
        return "";
    }
    std::string 名 = 生成名称("自动方法_");
    添加每帧调用(名, std::move(方法));
    return 名;
}

bool 行为管理::移除每帧调用(const std::string& 方法名) {
    if (方法名.empty()) {
        engine::log_error("方法名不能为空");
        return false;
    }
    if (!每帧调用方法字典.erase(方法名)) {
        engine::log_warning("未找到名为 " + 方法名 + " 的方法");
        return false;
    }
    // Reached only after a real removal, so a callback that asks for an unknown name does not cut
    // the current pass short.
    ++每帧表版本;
    return true;
}

void 行为管理::清理每帧调用() {
    每帧调用方法字典.clear();
    ++每帧表版本;
    engine::log_info("已清理所有每帧调用的方法");
}

bool 行为管理::开启协程(const std::string& 协程名, engine::routine 协程方法) {
    if (协程名.empty()) {
        engine::log_error("协程名不能为空");
        return false;
    }
    if (!协程方法) {
        engine::log_error("协程方法不能为空");
        return false;
    }
    // Stops the old routine and its watcher together, since overwriting the entries would lose the
    // handles needed to stop them.
    if (协程字典.contains(协程名)) 关闭协程(协程名);
    const engine::routine_handle 协程 = start_routine(std::move(协程方法));
    协程字典.insert_or_assign(协程名, 协程);
    // The watcher starts after the handle is stored, because it later compares that handle with
    // the table entry.
    监视字典.insert_or_assign(协程名, start_routine(协程完成后自动移除(协程名, 协程)));
    return true;
}

std::string 行为管理::开启协程(engine::routine 协程方法) {
    if (!协程方法) {
        engine::log_error("协程方法不能为空");
        return "";
    }
    std::string 名 = 生成名称("自动协程_");
    开启协程(名, std::move(协程方法));
    return 名;
}

// Both parameters are taken by value: the routine outlives the call that started it, so a
// reference to the caller's name could dangle.
engine::routine 行为管理::协程完成后自动移除(std::string 协程名, engine::routine_handle 协程) {
    co_await engine::wait_routine{协程};
    auto 项 = 协程字典.find(协程名);
    // The name may have been closed or given to a newer routine meanwhile. Only the entry still
    // holding the awaited handle may be erased.
    if (项 == 协程字典.end() || 项->second != 协程) co_return;
    协程字典.erase(协程名);
    监视字典.erase(协程名);
    engine::log_info("协程 " + 协程名 + " 已完成并自动移除");
}

bool 行为管理::关闭协程(const std::string& 协程名) {
    if (协程名.empty()) {
        engine::log_error("协程名不能为空");
        return false;
    }
    auto 项 = 协程字典.find(协程名);
    if (项 == 协程字典.end()) {
        engine::log_warning("未找到名为 " + 协程名 + " 的协程");
        return false;
    }
    if (项->second) stop_routine(项->second);
    // The watcher goes too, otherwise it would keep waiting on a routine that no longer has an
    // entry.
    if (auto 监视 = 监视字典.find(协程名); 监视 != 监视字典.end()) stop_routine(监视->second);
    协程字典.erase(协程名);
    监视字典.erase(协程名);
    return true;
}

void 行为管理::关闭所有协程() {
    for (auto& [名, 协程] : 协程字典)
        if (协程) stop_routine(协程);
    for (auto& [名, 监视] : 监视字典) stop_routine(监视);
    协程字典.clear();
    监视字典.clear();
    engine::log_info("已关闭所有协程");
}

bool 行为管理::协程是否运行中(const std::string& 协程名) const {
    if (协程名.empty()) {
        engine::log_error("协程名不能为空");
        return false;
    }
    // This tests for an entry, not the routine's own state, so a finished routine counts as
    // running until its watcher removes it.
    return 协程字典.contains(协程名);
}

std::string 行为管理::延时调用(回调 方法, float 延时时间) {
    if (!方法) {
        engine::log_error("方法不能为空");
        return "";
    }
    if (延时时间 < 0) {
        engine::log_error("延时时间不能为负数");
        return "";
    }
    // The ID doubles as the routine name, which is why 取消延时调用 can simply hand it to 关闭协程.
    std::string ID = 生成名称("延时调用_");
    开启协程(ID, 延时调用协程(std::move(方法), 延时时间));
    return ID;
}

std::string 行为管理::延时重复调用(回调 方法, float 延时时间, float 重复间隔, int 重复次数) {
    if (!方法) {
        engine::log_error("方法不能为空");
        return "";
    }
    if (延时时间 < 0 || 重复间隔 < 0) {
        engine::log_error("时间参数不能为负数");
        return "";
    }
    std::string ID = 生成名称("延时重复调用_");
    开启协程(ID, 延时重复调用协程(std::move(方法), 延时时间, 重复间隔, 重复次数));
    return ID;
}

engine::routine 行为管理::延时调用协程(回调 方法, float 延时时间) {
    co_await engine::wait_seconds{延时时间};
    if (方法) 方法();
}

engine::routine 行为管理::延时重复调用协程(回调 方法, float 延时时间, float 重复间隔, int 重复次数) {
    co_await engine::wait_seconds{延时时间};
    int 已执行次数 = 0;
    for (;;) {
        // -1 repeats without end, while 0 or another negative count ends here without a call. With
        // delay 1, interval 2 and count 3, the calls come about 1, 3 and 5 seconds after the
        // start.
        if (重复次数 != -1 && 已执行次数 >= 重复次数) co_return;
        if (方法) 方法();
        已执行次数 += 1;
        // Checked again after the call so the routine ends at once instead of waiting one more
        // interval.
        if (重复次数 != -1 && 已执行次数 >= 重复次数) co_return;
        co_await engine::wait_seconds{重复间隔};
    }
}
