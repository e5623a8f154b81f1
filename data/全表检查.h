// Checking a configuration workbook the way the game reads it: missing sheets, headers that name
// no field, cells that do not convert, repeated IDs and every table contract, one line each.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/spreadsheet.h"

// Each problem as one line starting with 文件名; none when the workbook is clean.
std::vector<std::string> 检查全表(const engine::workbook& 工作簿, std::string_view 文件名);

// "A", "B", … "Z", "AA" for 0-based column numbers.
std::string 列名(std::int32_t 列);
