// The workbook read and the non-template resource operations.
#include "services/资源管理.h"

#include <system_error>

#include "services/Excel页面配置.h"

namespace {

// The size test must come first: for a shorter text the subtraction would wrap round and substr
// would throw.
bool 以此结尾(std::string_view 文本, std::string_view 结尾) {
    return 文本.size() >= 结尾.size() && 文本.substr(文本.size() - 结尾.size()) == 结尾;
}

}  // namespace

// "a" becomes "a.xlsx" and "a.xls" stays as it is. The comparison is case-sensitive, so "a.XLS"
// becomes "a.XLS.xlsx".
std::filesystem::path 资源管理::应用资源位置(std::string 路径) {
    if (!以此结尾(路径, ".xlsx") && !以此结尾(路径, ".xls")) 路径 += ".xlsx";
    const std::filesystem::path 可写副本 = engine::data_folder() / 路径;
    std::error_code 错误;
    if (std::filesystem::exists(可写副本, 错误)) return 可写副本;
    return engine::asset_folder() / 路径;
}

// Path and callback are taken by value so that the coroutine owns them across the wait; references
// could outlive their targets.
engine::routine 资源管理::读取应用资源(std::string 路径, 字节回调 回调方法) {
    const std::filesystem::path 文件 = 应用资源位置(std::move(路径));
    co_await engine::wait_frame{};
    // Only the workbook is read this way; a file far larger than any workbook is refused unread.
    engine::file_bytes 结果 = engine::read_file(文件, engine::spreadsheet_limits::max_file_bytes);
    // A failure is logged here and still delivered, so the callback runs for both outcomes and
    // must check the bytes itself.
    if (!结果.bytes) engine::log_error("读取资源失败: " + 结果.error);
    if (回调方法) 回调方法(std::move(结果));
}

void 资源管理::Excel(std::string 路径, 页面配置表 页面配置, std::function<void()> 完成回调,
                     std::function<void(const std::string&)> 失败回调, 问题回调 报告) {
    // A read error names its file; bytes that are no workbook do not, so the file is added: a copy in
    // the data folder is read instead of the packaged one, and the player must learn which.
    auto 收到字节 = [文件 = 应用资源位置(路径), 页面配置 = std::move(页面配置), 完成回调 = std::move(完成回调),
                     失败回调 = std::move(失败回调), 报告 = std::move(报告)](engine::file_bytes 结果) {
        // One outcome is reported per read: either the completion callback runs and the lambda
        // returns, or 原因 is filled and goes to the failure callback. Either callback may be empty.
        std::string 原因;
        if (!结果.bytes) {
            原因 = "读取资源失败: " + 结果.error;
        } else if (处理工作簿(*结果.bytes, 页面配置, 原因, 报告)) {
            if (完成回调) 完成回调();
            return;
        } else {
            原因 += " (" + 文件.string() + ")";
        }
        if (失败回调) 失败回调(原因);
    };
    // The path is moved only here, after the lambda has worked out its file name from it. Moving
    // it earlier would leave the error message with the wrong file.
    方法::开启携程(读取应用资源(std::move(路径), std::move(收到字节)));
}

// Returns false when the workbook does not open or an exception is thrown, with 原因 filled. Pages
// handled before an exception keep their effects, as nothing is rolled back.
bool 资源管理::处理工作簿(std::span<const std::uint8_t> 字节, const 页面配置表& 页面配置, std::string& 原因,
                          const 问题回调& 报告) {
    engine::log_info(engine::spreadsheet_reader_version());
    // Covers the page handlers as well as the opening, so an exception from a page's configuration
    // also ends up in 原因 instead of leaving the routine.
    try {
        engine::workbook_result 打开 = engine::open_workbook(std::as_bytes(字节));
        if (!打开) {
            原因 = "工作簿无法读取: " + 打开.error;
            engine::log_error(原因);
            return false;
        }
        for (const auto& [页面名, 配置] : 页面配置) {
            const engine::workbook_sheet* 数据页 = 打开.book->find_sheet(页面名);
            if (!数据页) {
                engine::log_error("工作表 " + 页面名 + " 不存在");
                // A missing page is logged and skipped, and the rest are still handled. It does
                // not make the result false, so the completion callback can run with pages
                // missing.
                continue;
            }
            配置.处理(数据页, 报告);
        }
    } catch (const std::exception& 异常) {
        原因 = std::string("工作簿处理失败: ") + 异常.what();
        engine::log_error(原因);
        return false;
    }
    return true;
}

// Unknown fields and failed conversions are repacked as 赋值结果 and go through 记录赋值问题 with the column
// header as the name; a missing header row has no column, so it is logged by sheet name.
void 资源管理::记录表格问题(const 表格问题& 问题) {
    switch (问题.类型) {
        case 表格问题::种类::缺少表头:
            engine::log_error("工作表 " + 问题.工作表 + " 缺少表头行");
            break;
        case 表格问题::种类::无此字段:
            记录赋值问题(赋值结果{赋值结果::种类::无此字段, {}}, 问题.表头);
            break;
        case 表格问题::种类::转换失败:
            记录赋值问题(赋值结果{赋值结果::种类::转换失败, 问题.描述}, 问题.表头);
            break;
    }
}

void 资源管理::记录加载异常(const std::string& 资源路径, const std::exception& 异常) {
    engine::log_error("资源加载异常: " + 资源路径 + "\n" + 异常.what());
}

// The callback runs before this returns, and only on success. UI管理::加载预制体 depends on that, since
// its callback writes to a local variable by reference. A failed load or instantiation returns
// without calling it.
void 资源管理::预制体(const std::string& 资源路径, engine::scene_object* 父级,
                      std::function<void(engine::scene_object*)> 回调) {
    const std::string 完整路径 = "预制体/" + 资源路径;
    const auto 模板 = 同步加载资源<engine::object_template>(完整路径);
    if (!模板) return;
    std::string 错误;
    engine::scene_object* 对象 = engine::instantiate(*模板, 父级, 错误);
    if (!对象) {
        engine::log_error("资源加载异常: " + 完整路径 + "\n" + 错误);
        return;
    }
    // Rotation and scale are overwritten after instantiation, whatever the template holds; the
    // position is not touched here.
    对象->get_transform().set_rotation(engine::quaternion{});
    对象->get_transform().set_local_scale({1, 1, 1});
    if (回调) 回调(对象);
}

// The typed pairs from here on differ only in the resource type: the plain form returns the
// resource, and the 异步 form hands it to a callback.
std::shared_ptr<const engine::texture> 资源管理::纹理(const std::string& 资源路径) {
    return 资源<engine::texture>(资源路径);
}
void 资源管理::异步纹理(const std::string& 资源路径, std::function<void(std::shared_ptr<const engine::texture>)> 回调) {
    异步资源<engine::texture>(资源路径, std::move(回调));
}
std::shared_ptr<const engine::sprite> 资源管理::精灵(const std::string& 资源路径) {
    return 资源<engine::sprite>(资源路径);
}
void 资源管理::异步精灵(const std::string& 资源路径, std::function<void(std::shared_ptr<const engine::sprite>)> 回调) {
    异步资源<engine::sprite>(资源路径, std::move(回调));
}
std::shared_ptr<const engine::audio_clip> 资源管理::音频(const std::string& 资源路径) {
    return 资源<engine::audio_clip>(资源路径);
}
void 资源管理::异步音频(const std::string& 资源路径,
                        std::function<void(std::shared_ptr<const engine::audio_clip>)> 回调) {
    异步资源<engine::audio_clip>(资源路径, std::move(回调));
}
std::shared_ptr<const engine::material> 资源管理::材质(const std::string& 资源路径) {
    return 资源<engine::material>(资源路径);
}
void 资源管理::异步材质(const std::string& 资源路径, std::function<void(std::shared_ptr<const engine::material>)> 回调) {
    异步资源<engine::material>(资源路径, std::move(回调));
}
std::shared_ptr<const engine::animation_controller> 资源管理::动画控制器(const std::string& 资源路径) {
    return 资源<engine::animation_controller>(资源路径);
}
void 资源管理::异步动画控制器(const std::string& 资源路径,
                              std::function<void(std::shared_ptr<const engine::animation_controller>)> 回调) {
    异步资源<engine::animation_controller>(资源路径, std::move(回调));
}
std::shared_ptr<const engine::font> 资源管理::字体(const std::string& 资源路径) { return 资源<engine::font>(资源路径); }
void 资源管理::异步字体(const std::string& 资源路径, std::function<void(std::shared_ptr<const engine::font>)> 回调) {
    异步资源<engine::font>(资源路径, std::move(回调));
}
std::shared_ptr<const engine::text_asset> 资源管理::文本(const std::string& 资源路径) {
    return 资源<engine::text_asset>(资源路径);
}
void 资源管理::异步文本(const std::string& 资源路径,
                        std::function<void(std::shared_ptr<const engine::text_asset>)> 回调) {
    异步资源<engine::text_asset>(资源路径, std::move(回调));
}
// Adds the folder and goes through 文本, so "a" is requested as "CSV/a", and a release must use that
// longer path.
std::shared_ptr<const engine::text_asset> 资源管理::CSV(const std::string& 资源路径) { return 文本("CSV/" + 资源路径); }
void 资源管理::异步CSV(const std::string& 资源路径, std::function<void(std::shared_ptr<const engine::text_asset>)> 回调) {
    异步文本("CSV/" + 资源路径, std::move(回调));
}

// Returns a copy, so the caller can release resources while walking the list without disturbing
// its own loop. The copied entries may keep resources alive for as long as the list exists.
std::vector<std::pair<std::string, 已加载资源>> 资源管理::获取所有已加载资源() {
    std::vector<std::pair<std::string, 已加载资源>> 快照;
    快照.reserve(资源缓存.size());
    for (const auto& [路径, 资源] : 资源缓存) 快照.emplace_back(路径, 资源);
    return 快照;
}

void 资源管理::释放资源(const std::string& 资源路径, bool 立即卸载) {
    // Both ways end the cache's hold; see the header for why unloading cannot free a shared resource.
    (void)立即卸载;
    资源缓存.erase(资源路径);
}

// Picks the paths first and erases afterwards, because erasing inside the first loop could
// invalidate its iterator. The condition runs during that loop, so it must not add or release
// cache entries itself. An empty condition selects nothing.
void 资源管理::按条件释放资源(const std::function<bool(const std::string&, const 已加载资源&)>& 条件) {
    std::vector<std::string> 选中;
    for (const auto& [路径, 资源] : 资源缓存)
        if (条件 && 条件(路径, 资源)) 选中.push_back(路径);
    for (const auto& 路径 : 选中) 资源缓存.erase(路径);
}

void 资源管理::接管精灵来源() {
    // The lambda captures nothing, so it has no lifetime to manage. Sprites the engine asks for by
    // path then come through 精灵, the same route callers use.
    engine::set_sprite_source([](const std::string& 路径) { return 精灵(路径); });
}
