// Bringing the game up in any backend and in tests: preferences, component classes, sprites and the
// scene, then waiting for the data singleton to read the workbook and the save.
#pragma once
#include <string>

#include "platform/scene_object.h"

// The scene's resource path, relative to the asset folder and without extension.
inline constexpr const char* 游戏场景资源路径 = "scenes/游戏场景";

// Registers the component classes of the layers above the simulation (the panels) by name. The
// simulation cannot name them itself, so whoever starts the game hands them in.
using 上层组件注册 = void (*)();

// Opens the preferences in the data folder, registers the simulation's component classes and those
// of 注册上层组件, and instantiates the scene. Nothing, with the reason in 错误, when the scene
// cannot be loaded.
engine::scene_object* 载入游戏场景(上层组件注册 注册上层组件, std::string& 错误);

// Steps frames of 帧时间 until the tables and the save are ready and the home screen is up; false
// with the reason in 错误 when loading failed or took more than 最多帧数 frames.
bool 等待加载完成(float 帧时间, int 最多帧数, std::string& 错误);
