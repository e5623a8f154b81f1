// The settings record's defaults and the messages of its refused changes and failed lookups.
#include "services/游戏设置数据.h"

#include "services/方法.h"

// Builds the default record by sending each value through the typed setter in the header, so the
// C++ type of the argument picks the dictionary: 60 goes to int, 5.0f to float. The helpers below
// log refused names, refused types and failed lookups.
游戏设置数据::游戏设置数据(std::int32_t 存档类型, std::string_view 存档名称, std::int32_t 屏幕宽度, std::int32_t 屏幕高度)
    : 基础存档数据(存档类型, 存档名称) {
    存档ID = std::string(游戏设置ID);
    修改设置("主音量", 1.0f);
    修改设置("音乐主音量", 1.0f);
    修改设置("音效主音量", 1.0f);
    修改设置("全屏模式", true);
    修改设置("分辨率宽度", 屏幕宽度);
    修改设置("分辨率高度", 屏幕高度);
    修改设置("目标帧率", 60);
    修改设置("游戏语言", "简体中文");
    修改设置("字幕语言", "简体中文");
    修改设置("显示FPS", false);
    修改设置("自动保存", true);
    修改设置("自动保存间隔", 5.0f);
    修改设置("自动保存时间", 方法::当前时间());
}

void 游戏设置数据::修改设置(std::string_view 设置名字, std::nullptr_t) {
    if (名字可用(设置名字)) 拒绝(设置名字, "");
}

// Logs the error itself, so callers just stop on false.
bool 游戏设置数据::名字可用(std::string_view 设置名字) {
    if (设置名字.empty()) engine::log_error("配置项名称不能为空");
    return !设置名字.empty();
}

void 游戏设置数据::拒绝(std::string_view 设置名字, std::string_view 类型名) {
    engine::log_error("配置项更新失败：" + std::string(设置名字) + "\n错误信息：不支持的类型: " + std::string(类型名));
}

void 游戏设置数据::未找到(std::string_view 设置名字) {
    engine::log_warning("未找到设置项：" + std::string(设置名字) + "，或类型不匹配，返回默认值");
}
