// The sheets of the configuration workbook in reading order: sheet name, record type and the
// record's key field. 数据 and the workbook check both walk this one list.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "data/员工类.h"
#include "data/设备类.h"
#include "data/设施类.h"
#include "data/活动类.h"
#include "data/游戏厅排名.h"
#include "data/游戏类.h"
#include "data/顾客类.h"
#include "platform/ordered_map.h"

// Records of one sheet by key, in row order; a later row with the same key replaces the earlier
// record in its place.
template <class T>
using 配置字典 = engine::ordered_map<std::int32_t, std::shared_ptr<T>>;

// The name of the workbook the game reads.
inline constexpr std::string_view 全表文件名 = "全表.xlsx";

// Calls 访问(std::type_identity<T>{}, sheet name, &T::key) for each sheet, in reading order.
template <class 访问者>
void 遍历表格注册(访问者&& 访问) {
    访问(std::type_identity<设施类>{}, std::string_view("辅助设施表"), &设施类::设施ID);
    访问(std::type_identity<顾客类>{}, std::string_view("顾客表"), &顾客类::顾客id);
    访问(std::type_identity<活动类>{}, std::string_view("活动表"), &活动类::活动ID);
    访问(std::type_identity<游戏类>{}, std::string_view("游戏表"), &游戏类::游戏ID);
    访问(std::type_identity<设备类>{}, std::string_view("游戏主机升级"), &设备类::主机ID);
    访问(std::type_identity<员工类>{}, std::string_view("员工表"), &员工类::员工ID);
    访问(std::type_identity<游戏厅排名>{}, std::string_view("游戏厅排行榜"), &游戏厅排名::排名ID);
}

// Read-only views of the seven dictionaries, wherever they are held.
struct 配置表引用 {
    const 配置字典<设施类>& 设施字典;
    const 配置字典<顾客类>& 顾客字典;
    const 配置字典<活动类>& 活动字典;
    const 配置字典<游戏类>& 游戏字典;
    const 配置字典<设备类>& 设备字典;
    const 配置字典<员工类>& 员工字典;
    const 配置字典<游戏厅排名>& 游戏厅排名字典;
};
