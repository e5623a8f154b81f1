// 数据's start-up: the sheet registry, the workbook read, the contract check, the save read or a new
// game, and the hand-over to the scene controller; the ranking bonus text; and the component base's
// way to the current save.
#include "data/数据.h"

#include "data/全表检查.h"
#include "data/全表约定.h"
#include "data/数值.h"
#include "data/游戏存档数据.h"
#include "platform/log.h"
#include "services/存档管理.h"

游戏存档数据* 基础组件::cd() const {
    数据* 实例 = 数据::单例();
    return 实例 ? 实例->存档数据.get() : nullptr;
}

void 数据::onCreated() {
    单例基类<数据>::onCreated();
    if (object().marked_for_destroy()) return;  // a duplicate, already on its way out
    注册表格();
    读取表格();
}

void 数据::注册表格() {
    遍历表格注册([this](auto 类型, std::string_view 表名, auto 键) {
        using T = typename decltype(类型)::type;
        const engine::ref<数据> 自己(this);
        Excel数据配置字典.insert_or_assign(std::string(表名), Excel页面配置::创建<T>([自己, 键](std::shared_ptr<T> 记录) {
            if (!自己) return;
            const std::int32_t ID = (*记录).*键;
            自己->字典<T>().insert_or_assign(ID, std::move(记录));
        }));
    });
}

void 数据::读取表格() {
    全表位置 = 资源管理::应用资源位置(std::string(全表文件名));
    const engine::ref<数据> 自己(this);
    资源管理::Excel(
        std::string(全表文件名), Excel数据配置字典,
        [自己] {
            if (自己) 自己->表格读取完成();
        },
        [自己](const std::string& 原因) {
            if (自己) 自己->加载失败(原因);
        },
        [自己](const 表格问题& 问题) {
            资源管理::记录表格问题(问题);
            if (自己 && 问题.类型 == 表格问题::种类::转换失败 && 自己->首个转换问题.empty())
                自己->首个转换问题 = "工作表 " + 问题.工作表 + " 第" + std::to_string(问题.行 + 1) + "行 " +
                                     列名(问题.列) + "列: " + 问题.描述;
        });
}

void 数据::表格读取完成() {
    // Tables the game cannot run on stop here, before a save is built from them. A cell that does not
    // convert would put a made-up default into the save, so it stops the start as it fails the check.
    std::string 首个致命问题 = 首个转换问题;
    for (const 约定问题& 问题 : 检查表格约定(配置表())) {
        const std::string 位置 = 问题.记录ID ? " ID " + std::to_string(*问题.记录ID) : "";
        const std::string 文本 = "工作表 " + 问题.工作表 + 位置 + ": " + 问题.描述;
        if (!问题.致命) {
            engine::log_warning(文本);
            continue;
        }
        engine::log_error(文本);
        if (首个致命问题.empty()) 首个致命问题 = 文本;
    }
    if (!首个致命问题.empty()) {
        加载失败("配置表无法使用: " + 首个致命问题 + " (" + 全表位置.string() + ")");
        return;
    }
    const engine::ref<数据> 自己(this);
    存档管理* 管理 = 存档管理::单例();
    if (!管理) return;  // the application is quitting
    // A save that is there but cannot be read stops the start: a new game would be saved over it.
    start_routine(管理->读取存档<游戏存档数据>(
        std::string(游戏存档数据::游戏存档ID),
        [自己](std::shared_ptr<游戏存档数据> 存档) {
            if (自己) 自己->存档读取完成(std::move(存档));
        },
        [自己](const std::string& 原因) {
            if (自己) 自己->加载失败(原因);
        }));
}

void 数据::存档读取完成(std::shared_ptr<游戏存档数据> 存档) {
    // Left as it is on disk: the player's progress is all still there, only one record is missing.
    if (const std::string 位置 = 存档 ? 存档->空记录位置() : ""; !位置.empty()) {
        const 存档管理* 管理 = 存档管理::单例();
        const std::string 文件 = 管理 ? 管理->存档文件(游戏存档数据::游戏存档ID).string() : std::string(游戏存档数据::游戏存档ID);
        加载失败("存档 " + 文件 + " 的 " + 位置 + " 没有记录，无法使用");
        return;
    }
    if (存档) {
        存档->补全设备词条();
        存档->校正网费倍率();
        存档数据 = std::move(存档);
        engine::log_info("成功读取存档");
    } else {
        // Not written here: the first save is the auto-save's or the settings panel's.
        存档数据 = std::make_shared<游戏存档数据>(1, "游戏存档");
        engine::log_info("未找到存档，创建新存档");
    }
    加载状态 = 数据加载状态::完成;
    if (启动游戏) 启动游戏();
    else engine::log_warning("游戏场景尚未登记，无法初始化游戏");
    engine::log_info("加载完毕");
}

void 数据::加载失败(const std::string& 原因) {
    加载状态 = 数据加载状态::失败;
    加载错误 = 原因;
    engine::log_error("游戏无法开始: " + 原因);
}

配置表引用 数据::配置表() const {
    return {设施字典, 顾客字典, 活动字典, 游戏字典, 设备字典, 员工字典, 游戏厅排名字典};
}

std::string 数据::游戏厅排名加成(int v) const {
    const auto 行 = 游戏厅排名字典.find(v);
    if (行 == 游戏厅排名字典.end()) {
        engine::log_warning("游戏厅排行榜中没有排名 " + std::to_string(v));
        return "";
    }
    return 百分比文本(行->second->顾客收益加成);
}
