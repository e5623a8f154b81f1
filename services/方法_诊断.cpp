// 方法's logging variants, screenshots, vibration, the vibration assistant and the data folder shown
// to the player.
#include <filesystem>
#include <system_error>
#include <typeinfo>

#include "platform/display.h"
#include "platform/folder_opener.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/system_info.h"
#include "platform/world.h"
#include "services/方法.h"

// Turns the platform's log, screen, vibration and folder calls into single calls that report
// failure by a log line, a return value or both. The vibration assistant works differently: it is
// a component that stores a duration, starts its own routine and destroys its object when the time
// is up.
void 方法::打印警告(std::string_view 内容) { engine::log_warning(内容); }

void 方法::打印错误(std::string_view 内容) { engine::log_error(内容); }

// The argument is a reference to a polymorphic type, so typeid gives the thrown class and not
// std::exception. The stack is the one at this call, not the one at the throw.
void 方法::打印异常(const std::exception& 异常) {
    engine::log_error(std::string(typeid(异常).name()) + ": " + 异常.what() + "\n" + engine::current_stack_trace());
}

void 方法::打印堆栈信息(const std::exception& 异常) { 打印异常(异常); }

void 方法::打印堆栈信息() { engine::log_error(engine::current_stack_trace()); }

bool 方法::截屏(const std::string& 文件名, int 宽, int 高, std::string 保存路径) {
    (void)宽;
    (void)高;
    const std::filesystem::path 目录 = 保存路径.empty() ? engine::data_folder() / "截图" : std::filesystem::path(保存路径);
    std::error_code 错误码;
    // The error_code form does not throw when the folder cannot be made. The capture is tried
    // regardless, and its result alone decides the return value.
    std::filesystem::create_directories(目录, 错误码);
    const std::filesystem::path 文件 = 目录 / (文件名 + "_" + 当前时间().format("yyyyMMdd_HHmmss") + ".png");
    std::string 错误;
    if (!engine::capture_screen(文件, 错误)) {
        engine::log_error("截图失败: " + 文件.string() + ", 错误: " + 错误);
        return false;
    }
    engine::log_info("截图已保存至: " + 文件.string());
    return true;
}

void 方法::触发振动(float 时长, float 强度) {
    (void)时长;
    (void)强度;
    if (engine::is_mobile_platform()) engine::vibrate();
}

bool 方法::是否为移动设备() { return engine::is_mobile_platform(); }

void 方法::打开游戏根目录() {
    std::string 错误;
    if (!engine::open_folder(engine::data_folder(), 错误)) engine::log_warning("无法打开游戏根目录: " + 错误);
}

void 方法::振动助手::初始化(float 时长) {
    // Must be set before the routine starts, because the routine works out its end time from it.
    持续时间 = 时长;
    object().set_survives_scene_change(true);
    start_routine(停止振动());
}

// Real time: a paused game (time scale 0) still ends the vibration.
engine::routine 方法::振动助手::停止振动() {
    // The end is fixed once: started at 10.0 with a duration of 0.5, the wait ends at the first
    // check at or after 10.5.
    const double 结束 = engine::world::current().unscaled_time() + 持续时间;
    co_await engine::wait_until{[结束] { return engine::world::current().unscaled_time() >= 结束; }};
    engine::world::current().destroy(&object());
}
