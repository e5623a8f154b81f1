// 数据: the one holder of the configuration tables and the current game save. When its scene
// object starts it reads the workbook into the seven dictionaries and hands over to the save step.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "data/表格注册.h"
#include "framework/单例基类.h"
#include "platform/handle.h"
#include "platform/ordered_map.h"
#include "services/Excel页面配置.h"

class 游戏场景;
class 购买游戏;
class 游戏存档数据;

// How far the start-up got. A failed start-up says why, so the window can show it and the
// command-line modes can exit with an error instead of waiting for a game that never starts.
enum class 数据加载状态 : std::int32_t { 读取中 = 0, 完成 = 1, 失败 = 2 };

class 数据 : public 单例基类<数据> {
public:
    static constexpr std::string_view type_name = "数据";

    engine::ref<::游戏场景> 游戏场景;
    engine::ref<::购买游戏> 购买游戏;
    // Set by the scene controller when it is created; run once the save is in.
    std::function<void()> 启动游戏;
    std::shared_ptr<游戏存档数据> 存档数据;
    配置字典<设施类> 设施字典;
    配置字典<顾客类> 顾客字典;
    配置字典<活动类> 活动字典;
    配置字典<游戏类> 游戏字典;
    配置字典<员工类> 员工字典;
    配置字典<设备类> 设备字典;
    配置字典<游戏厅排名> 游戏厅排名字典;
    engine::ordered_map<std::string, Excel页面配置> Excel数据配置字典;

    数据加载状态 加载状态 = 数据加载状态::读取中;
    std::string 加载错误;  // why the start-up failed
    std::string 首个转换问题;  // the first workbook cell that did not convert, with its place
    std::filesystem::path 全表位置;  // the workbook read: the data folder's copy or the packaged one

    void onCreated() override;

    // The income bonus of ranking row v as a percentage with two decimals ("10.00%").
    std::string 游戏厅排名加成(int v) const;

    // The dictionary of records of type T.
    template <class T>
    配置字典<T>& 字典();
    配置表引用 配置表() const;

    // Step 1: one sheet configuration per sheet, in reading order.
    void 注册表格();
    // Step 2: the workbook read; 表格读取完成 follows, or 加载失败.
    void 读取表格();
    // The tables are complete and meet their contracts: the save "游戏存档" is read as a routine of
    // this object, or a new one is made, then the scene controller takes over. A save file that
    // exists but cannot be read stops the start-up instead.
    void 表格读取完成();
    // The save step's answer: the save read, or nothing for a new game.
    void 存档读取完成(std::shared_ptr<游戏存档数据> 存档);
    // Logs the reason and stops the start-up.
    void 加载失败(const std::string& 原因);
};

template <class T>
配置字典<T>& 数据::字典() {
    if constexpr (std::is_same_v<T, 设施类>) return 设施字典;
    else if constexpr (std::is_same_v<T, 顾客类>) return 顾客字典;
    else if constexpr (std::is_same_v<T, 活动类>) return 活动字典;
    else if constexpr (std::is_same_v<T, 游戏类>) return 游戏字典;
    else if constexpr (std::is_same_v<T, 员工类>) return 员工字典;
    else if constexpr (std::is_same_v<T, 设备类>) return 设备字典;
    else if constexpr (std::is_same_v<T, 游戏厅排名>) return 游戏厅排名字典;
    else static_assert(!sizeof(T), "no dictionary for this record type");
}
