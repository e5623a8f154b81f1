// 资源管理: reads the configuration workbook into records, sheet by sheet, and loads read-only
// resources by path into one process-wide cache (one path, one object, whatever kind was asked).
#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/assets.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "platform/ordered_map.h"
#include "platform/routine.h"
#include "platform/scene_object.h"
#include "platform/spreadsheet.h"
#include "services/反射赋值.h"
#include "services/方法.h"

class Excel页面配置;

// Any resource kind the cache holds.
using 已加载资源 = std::variant<std::shared_ptr<const engine::object_template>, std::shared_ptr<const engine::texture>,
                                std::shared_ptr<const engine::sprite>, std::shared_ptr<const engine::audio_clip>,
                                std::shared_ptr<const engine::text_asset>, std::shared_ptr<const engine::font>,
                                std::shared_ptr<const engine::animation_controller>,
                                std::shared_ptr<const engine::material>>;

// A cell or header of a sheet that did not reach its record.
struct 表格问题 {
    enum class 种类 { 缺少表头, 无此字段, 转换失败 };
    种类 类型 = 种类::转换失败;
    std::string 工作表;
    std::int32_t 行 = 0;  // 0-based; the header is row 0
    std::int32_t 列 = 0;  // 0-based
    std::string 表头;
    std::string 描述;     // for 转换失败: what did not convert, and why
};

class 资源管理 {
public:
    资源管理() = delete;

    using 页面配置表 = engine::ordered_map<std::string, Excel页面配置>;
    using 字节回调 = std::function<void(engine::file_bytes)>;
    using 问题回调 = std::function<void(const 表格问题&)>;

    // Every resource loaded through this class, by the path it was asked for.
    static inline engine::ordered_map<std::string, 已加载资源> 资源缓存;

    // Workbook. Reads 路径 (".xlsx" appended unless it ends in .xlsx or .xls), converts every
    // configured sheet in the table's order and then calls 完成回调. When the file cannot be read
    // or is no workbook, 完成回调 is not called: 失败回调 gets the reason instead. Problems of the
    // rows go to 报告 (by default the log).
    static void Excel(std::string 路径, 页面配置表 页面配置, std::function<void()> 完成回调,
                      std::function<void(const std::string&)> 失败回调 = {}, 问题回调 报告 = 记录表格问题);
    // Reads an application file, the writable data folder's copy first, on the next frame.
    static engine::routine 读取应用资源(std::string 路径, 字节回调 回调方法);
    // The file 读取应用资源 reads for this path.
    static std::filesystem::path 应用资源位置(std::string 路径);
    // Converts the bytes of a workbook as Excel does once they have arrived; false, with the reason,
    // when they are no workbook.
    static bool 处理工作簿(std::span<const std::uint8_t> 字节, const 页面配置表& 页面配置, std::string& 原因,
                           const 问题回调& 报告 = 记录表格问题);
    // One record per data row, in row order, fields set by header name; problems go to 报告 (by
    // default the log).
    template <engine::reflected T>
    static void 处理Excel数据(const engine::workbook_sheet* 数据页,
                              const std::function<void(std::shared_ptr<T>)>& 操作实例方法,
                              const 问题回调& 报告 = 记录表格问题);
    static void 记录表格问题(const 表格问题& 问题);

    // Resources, by path relative to the asset folder without extension.
    template <class T>
    static std::shared_ptr<const T> 同步加载资源(const std::string& 资源路径);
    template <class T>
    static std::shared_ptr<const T> 资源(const std::string& 资源路径) {
        return 同步加载资源<T>(资源路径);
    }
    // Failed loads stay in the list as empty entries.
    template <class T>
    static std::vector<std::shared_ptr<const T>> 批量同步加载资源(const std::vector<std::string>& 资源路径列表);
    template <class T>
    static void 异步加载资源(const std::string& 资源路径, std::function<void(std::shared_ptr<const T>)> 回调);
    template <class T>
    static void 异步资源(const std::string& 资源路径, std::function<void(std::shared_ptr<const T>)> 回调) {
        异步加载资源<T>(资源路径, std::move(回调));
    }

    // Instantiates "预制体/" + 资源路径 under 父级 with no rotation and unit scale, then calls 回调.
    static void 预制体(const std::string& 资源路径, engine::scene_object* 父级,
                       std::function<void(engine::scene_object*)> 回调);

    static std::shared_ptr<const engine::texture> 纹理(const std::string& 资源路径);
    static void 异步纹理(const std::string& 资源路径, std::function<void(std::shared_ptr<const engine::texture>)> 回调);
    static std::shared_ptr<const engine::sprite> 精灵(const std::string& 资源路径);
    static void 异步精灵(const std::string& 资源路径, std::function<void(std::shared_ptr<const engine::sprite>)> 回调);
    static std::shared_ptr<const engine::audio_clip> 音频(const std::string& 资源路径);
    static void 异步音频(const std::string& 资源路径, std::function<void(std::shared_ptr<const engine::audio_clip>)> 回调);
    static std::shared_ptr<const engine::material> 材质(const std::string& 资源路径);
    static void 异步材质(const std::string& 资源路径, std::function<void(std::shared_ptr<const engine::material>)> 回调);
    static std::shared_ptr<const engine::animation_controller> 动画控制器(const std::string& 资源路径);
    static void 异步动画控制器(const std::string& 资源路径,
                               std::function<void(std::shared_ptr<const engine::animation_controller>)> 回调);
    static std::shared_ptr<const engine::font> 字体(const std::string& 资源路径);
    static void 异步字体(const std::string& 资源路径, std::function<void(std::shared_ptr<const engine::font>)> 回调);
    static std::shared_ptr<const engine::text_asset> 文本(const std::string& 资源路径);
    static void 异步文本(const std::string& 资源路径, std::function<void(std::shared_ptr<const engine::text_asset>)> 回调);
    // 文本 / 异步文本 of "CSV/" + 资源路径.
    static std::shared_ptr<const engine::text_asset> CSV(const std::string& 资源路径);
    static void 异步CSV(const std::string& 资源路径, std::function<void(std::shared_ptr<const engine::text_asset>)> 回调);

    // A copy of the cache taken now.
    static std::vector<std::pair<std::string, 已加载资源>> 获取所有已加载资源();
    // Forgets a cached path. Resources are shared: unloading drops the cache's hold, and the memory
    // goes when the last user lets go, so nobody is left holding a freed resource.
    static void 释放资源(const std::string& 资源路径, bool 立即卸载);
    static void 按条件释放资源(const std::function<bool(const std::string&, const 已加载资源&)>& 条件);

    // Image widgets of templates get their sprites through the cache from now on.
    static void 接管精灵来源();

private:
    template <class T>
    static std::shared_ptr<const T> 取出(const 已加载资源& 资源) {
        const auto* 有 = std::get_if<std::shared_ptr<const T>>(&资源);
        return 有 ? *有 : nullptr;
    }
    template <class T>
    static engine::routine 异步加载携程(std::string 资源路径, std::function<void(std::shared_ptr<const T>)> 回调);
    static void 记录加载异常(const std::string& 资源路径, const std::exception& 异常);
};

template <engine::reflected T>
void 资源管理::处理Excel数据(const engine::workbook_sheet* 数据页,
                             const std::function<void(std::shared_ptr<T>)>& 操作实例方法, const 问题回调& 报告) {
    if (!数据页 || 数据页->last_row_index() <= 0) return;
    const std::string 工作表(数据页->name());
    const engine::workbook_row* 表头行 = 数据页->row(0);
    if (!表头行) {
        报告(表格问题{表格问题::种类::缺少表头, 工作表, 0, 0, {}, {}});
        return;
    }
    std::vector<std::string> 表头;
    for (std::int32_t 列 = 0; 列 < 表头行->cell_count(); ++列) 表头.emplace_back(表头行->cell_text(列));
    for (const engine::workbook_row& 行 : 数据页->rows()) {
        if (行.index() == 0) continue;
        auto 记录 = std::make_shared<T>();
        for (std::int32_t 列 = 0; 列 < static_cast<std::int32_t>(表头.size()); ++列) {
            if (表头[列].empty()) continue;
            const 赋值结果 结果 = 尝试反射赋值(*记录, 表头[列], 行.cell_text(列));
            if (结果) continue;
            const auto 类型 = 结果.结果 == 赋值结果::种类::无此字段 ? 表格问题::种类::无此字段 : 表格问题::种类::转换失败;
            报告(表格问题{类型, 工作表, 行.index(), 列, 表头[列], 结果.描述});
        }
        if (操作实例方法) 操作实例方法(std::move(记录));
    }
}

template <class T>
std::shared_ptr<const T> 资源管理::同步加载资源(const std::string& 资源路径) {
    if (资源路径.empty()) {
        engine::log_error("资源路径不能为空");
        return nullptr;
    }
    if (auto 已有 = 资源缓存.find(资源路径); 已有 != 资源缓存.end()) return 取出<T>(已有->second);
    try {
        auto 加载 = engine::load_asset<T>(资源路径);
        if (!加载) {
            engine::log_error("资源加载失败: " + 资源路径);
            return nullptr;
        }
        资源缓存.insert_or_assign(资源路径, 已加载资源(加载));
        return 加载;
    } catch (const std::exception& 异常) {
        记录加载异常(资源路径, 异常);
        return nullptr;
    }
}

template <class T>
std::vector<std::shared_ptr<const T>> 资源管理::批量同步加载资源(const std::vector<std::string>& 资源路径列表) {
    std::vector<std::shared_ptr<const T>> 结果;
    结果.reserve(资源路径列表.size());
    for (const auto& 路径 : 资源路径列表) 结果.push_back(同步加载资源<T>(路径));
    return 结果;
}

template <class T>
void 资源管理::异步加载资源(const std::string& 资源路径, std::function<void(std::shared_ptr<const T>)> 回调) {
    if (资源路径.empty()) {
        if (回调) 回调(nullptr);
        return;
    }
    if (auto 已有 = 资源缓存.find(资源路径); 已有 != 资源缓存.end()) {
        if (回调) 回调(取出<T>(已有->second));
        return;
    }
    方法::开启携程(异步加载携程<T>(资源路径, std::move(回调)));
}

// The load finishes on the next frame; a missing file gives nothing without a message.
template <class T>
engine::routine 资源管理::异步加载携程(std::string 资源路径, std::function<void(std::shared_ptr<const T>)> 回调) {
    co_await engine::wait_frame{};
    std::shared_ptr<const T> 加载;
    try {
        加载 = engine::load_asset<T>(资源路径);
    } catch (const std::exception& 异常) {
        记录加载异常(资源路径, 异常);
    }
    if (加载) 资源缓存.insert_or_assign(资源路径, 已加载资源(加载));
    if (回调) 回调(加载);
}
