// 方法's cursor, time-scale, screen, quality and application functions, through the platform.
#include "platform/display.h"
#include "platform/log.h"
#include "platform/system_info.h"
#include "platform/world.h"
#include "services/方法.h"
#include "services/资源管理.h"

// Cursor, frame-rate, quality and screen settings are written straight into the state shared
// through engine::display(), and each getter for them reads that same state back. Setters only
// record the wish here; applying it is left to the platform. Time scale and clocks go through the
// current engine::world instead, and the version, device and system texts are passed on from
// platform queries.
void 方法::设置鼠标可见(bool 可见) { engine::display().cursor_visible = 可见; }

void 方法::设置鼠标可见性(bool 可见) { 设置鼠标可见(可见); }

void 方法::设置鼠标锁定(bool 锁定) {
    engine::display().cursor_lock_mode = 锁定 ? engine::cursor_lock::locked : engine::cursor_lock::none;
}

void 方法::设置鼠标锁定状态(engine::cursor_lock 锁定模式) { engine::display().cursor_lock_mode = 锁定模式; }

engine::cursor_lock 方法::获取鼠标锁定状态() { return engine::display().cursor_lock_mode; }

// Both arguments are discarded: the pointer stays where it is and a warning is logged on each
// call.
void 方法::设置鼠标位置(float x, float y) {
    (void)x;
    (void)y;
    engine::log_warning("当前平台不支持设置鼠标位置");
}

void 方法::设置鼠标光标(const std::string& 光标贴图路径, engine::vec2 热点) {
    // Image and hot spot belong together, since the hot spot is a point on that image; the reset
    // below clears both for the same reason.
    engine::display().cursor_image = 资源管理::纹理("鼠标光标/" + 光标贴图路径);
    engine::display().cursor_hot_spot = 热点;
}

void 方法::重置鼠标光标() {
    engine::display().cursor_image = nullptr;
    engine::display().cursor_hot_spot = {};
}

void 方法::设置多点触控(bool 启用) { engine::display().multi_touch = 启用; }

void 方法::设置时间缩放(float 缩放) { engine::world::current().set_time_scale(缩放); }

// Resuming sets the scale to 1, not to what it was before the pause: a game slowed to 0.5 comes
// back at full speed.
void 方法::暂停游戏(bool 暂停) { 设置时间缩放(暂停 ? 0.0f : 1.0f); }

float 方法::获取不受缩放影响的时间() { return static_cast<float>(engine::world::current().unscaled_time()); }

float 方法::获取游戏运行时间() { return static_cast<float>(engine::world::current().time()); }

// Taken from the last frame alone, without averaging, and in unscaled time so that a pause does
// not distort it: 0.02 s gives 50.
float 方法::获取游戏帧率() {
    const float 帧时长 = engine::world::current().unscaled_delta_time();
    return 帧时长 > 0 ? 1.0f / 帧时长 : 0.0f;
}

void 方法::设置目标帧率(int 帧率) { engine::display().target_frame_rate = 帧率; }

void 方法::设置垂直同步(int 同步计数) { engine::display().vsync_count = 同步计数; }

void 方法::设置抗锯齿级别(int 级别) { engine::display().antialiasing = 级别; }

void 方法::设置质量等级(int 等级) { engine::set_quality_level(等级); }

int 方法::获取质量等级() { return engine::display().quality_level; }

std::vector<std::string> 方法::获取质量等级名称() { return engine::quality_level_names(); }

void 方法::设置屏幕分辨率(int 宽, int 高, bool 全屏) {
    engine::display().resolution = {宽, 高};
    engine::display().fullscreen = 全屏;
}

void 方法::设置全屏模式(bool 全屏) { engine::display().fullscreen = 全屏; }

engine::screen_size 方法::获取屏幕分辨率() { return engine::display().resolution; }

void 方法::设置屏幕休眠模式(int 模式) { engine::display().sleep_timeout = 模式; }

std::string 方法::获取应用程序版本() { return engine::application_version(); }

std::string 方法::获取引擎版本() { return engine::engine_version(); }

std::string 方法::获取平台名称() { return engine::platform_name(); }

std::string 方法::获取设备型号() { return engine::device_model(); }

std::string 方法::获取设备名称() { return engine::device_name(); }

std::string 方法::获取操作系统信息() { return engine::os_description(); }

bool 方法::获取静音状态() { return false; }
