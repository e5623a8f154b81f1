// The order and content contracts the configuration tables must meet because the rest of the game
// reads them by position, by name or by scan order.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "data/表格注册.h"

struct 约定问题 {
    std::string 工作表;
    std::optional<std::int32_t> 记录ID;  // the record at fault, when it is one record
    std::string 描述;
    // The game cannot run on these tables (it would read past a list or lose records).
    bool 致命 = false;
};

// Every violated contract, sheet by sheet in reading order.
std::vector<约定问题> 检查表格约定(const 配置表引用& 表);

// The popularity a new save starts with: machine 1 at level 1, the free games, and the staff and
// activities the sheets mark as already hired or running.
std::int32_t 新存档人气(const 配置表引用& 表);
