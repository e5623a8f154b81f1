// The settings dialog. The switches live in the preferences, outside the save.
#include "panels/设置.h"

#include "data/数据.h"
#include "data/游戏存档数据.h"
#include "framework/行为管理.h"
#include "platform/preferences.h"
#include "services/存档管理.h"
#include "simulation/当前场景.h"
#include "simulation/游戏场景.h"

namespace {

std::string 开关文本(const char* 名, int 值) { return std::string(名) + "：" + (值 != 0 ? "开" : "关"); }

}  // namespace

设置::按钮处理 设置::按钮处理器(const std::string& 名称) {
    return 处理表<设置>(this, 名称,
                       {{"音乐", &设置::音乐},
                        {"音效", &设置::音效},
                        {"保存回主页", &设置::保存回主页},
                        {"关闭按钮", &设置::关闭按钮},
                        {"关闭面板", &设置::关闭面板}});
}

void 设置::onCreated() {
    菜单面板::onCreated();
    g->set_active(false);
}

void 设置::打开面板() {
    if (游戏场景* 场景 = 当前场景()) 场景->禁用滑动(true);
    g->set_active(true);
    g->set_as_last_sibling();
    const auto& 偏好 = engine::preferences();
    设置文本("音乐文本", 开关文本("音乐", 偏好.get("音乐", 1)));
    设置文本("音效文本", 开关文本("音效", 偏好.get("音效", 1)));
}

void 设置::音乐() {
    游戏场景* 场景 = 当前场景();
    if (场景) 场景->播放音效("按钮点击");
    auto& 偏好 = engine::preferences();
    const bool 打开 = 偏好.get("音乐", 1) == 0;
    偏好.set("音乐", 打开 ? 1 : 0);
    设置文本("音乐文本", 开关文本("音乐", 打开 ? 1 : 0));
    if (!场景) return;
    // Playing starts the hall's music afresh, whether it was stopped or only paused before.
    if (打开)
        场景->播放音乐();
    else
        场景->停止音乐();
    场景->更新声音状态();
}

void 设置::音效() {
    游戏场景* 场景 = 当前场景();
    if (场景) 场景->播放音效("按钮点击");
    auto& 偏好 = engine::preferences();
    const bool 打开 = 偏好.get("音效", 1) == 0;
    偏好.set("音效", 打开 ? 1 : 0);
    设置文本("音效文本", 开关文本("音效", 打开 ? 1 : 0));
    if (场景) 场景->更新声音状态();
}

// Whatever the save's outcome, the player gets back to the home screen; a failure is the save
// manager's to report.
void 设置::保存回主页() {
    if (游戏场景* 场景 = 当前场景()) 场景->播放音效("按钮点击");
    const engine::ref<设置> 自己(this);
    行为管理::单例()->开启协程(存档管理::单例()->保存存档<游戏存档数据>(数据::单例()->存档数据, [自己](bool) {
        if (游戏场景* 场景 = 当前场景()) 场景->返回首页();
        if (自己) 自己->object().set_active(false);
    }));
}

void 设置::关闭按钮() { 关闭面板(); }

void 设置::关闭面板() {
    if (游戏场景* 场景 = 当前场景()) {
        场景->禁用滑动(false);
        场景->播放音效("按钮点击");
    }
    g->set_active(false);
}
