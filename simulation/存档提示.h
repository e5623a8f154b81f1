// Telling the player that progress is not being saved: why, in words a player understands, and the
// small notice that says so in the game's style.
#pragma once
#include <filesystem>
#include <string>

#include "platform/scene_object.h"

// Why nothing can be written into the save folder: a file where the folder should be, a read-only
// disk, no permission, a full disk; a general reason when none of these shows.
std::string 存档失败原因(const std::filesystem::path& 存档文件夹);

// A rounded notice near the top of the canvas under 场景根, above everything there; it stays a
// while, then fades and goes.
void 显示存档提示(engine::scene_object& 场景根, const std::string& 文字);
