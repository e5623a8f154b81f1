// What the automatic player reads off the screen before it taps: which hall an object stands in,
// whether that hall is open to taps, and whether a machine for a wished game stands free.
#pragma once
#include "platform/scene_object.h"

class 游戏场景;
class 游戏存档数据;
class 游戏类;

// 1 arcade hall, 2 VR hall, 3 console hall; 0 for what is not inside a hall (the HUD, panels).
int 所在厅(const engine::scene_object& 对象);
// The hall that shows machines of a kind (1 arcade, 2 console, 3 VR).
int 设备所在厅(int 主机类型);
bool 厅已解锁(const 游戏存档数据& 存档, int 厅);
// Not under the cover of a locked hall.
bool 可以点到(const 游戏场景& 场景, const engine::scene_object& 对象);
// An owned wish with a working, free machine of its kind.
bool 有空闲设备(const 游戏场景& 场景, const 游戏类* 想玩的游戏);
