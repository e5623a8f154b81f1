// One sheet's configuration for the workbook reader: the record type its rows become and the
// callback that receives each finished record.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string_view>

#include "services/资源管理.h"

class Excel页面配置 {
public:
    // The record type's name.
    std::string_view 数据类型;
    // A std::function<void(std::shared_ptr<T>)> with T the record type.
    std::any 回调;

    template <engine::reflected T>
    static Excel页面配置 创建(std::function<void(std::shared_ptr<T>)> 回调方法) {
        Excel页面配置 配置;
        配置.数据类型 = T::type_name;
        配置.回调 = std::move(回调方法);
        配置.处理页面 = [](const engine::workbook_sheet* 数据页, const std::any& 回调,
                           const 资源管理::问题回调& 报告) {
            // Records reach the callback only when it takes records of this type.
            using 操作类型 = std::function<void(std::shared_ptr<T>)>;
            const auto* 操作 = std::any_cast<操作类型>(&回调);
            资源管理::处理Excel数据<T>(数据页, 操作 ? *操作 : 操作类型{}, 报告);
        };
        return 配置;
    }

    // 处理Excel数据 of this configuration's record type and callback.
    void 处理(const engine::workbook_sheet* 数据页, const 资源管理::问题回调& 报告 = 资源管理::记录表格问题) const {
        if (处理页面) 处理页面(数据页, 回调, 报告);
    }

private:
    void (*处理页面)(const engine::workbook_sheet*, const std::any&, const 资源管理::问题回调&) = nullptr;
};
