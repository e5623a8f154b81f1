// The developer panel; its texts are authored in the scene.
#include "panels/开发者.h"

#include "simulation/当前场景.h"
#include "simulation/游戏场景.h"

开发者::按钮处理 开发者::按钮处理器(const std::string& 名称) {
    return 处理表<开发者>(this, 名称, {{"关闭按钮", &开发者::关闭按钮}, {"关闭面板", &开发者::关闭面板}});
}

void 开发者::onCreated() {
    菜单面板::onCreated();
    g->set_active(false);
}

void 开发者::打开面板() {
    g->set_active(true);
    g->set_as_last_sibling();
}

void 开发者::关闭按钮() { 关闭面板(); }

// This one leaves the swipe lock alone: opening it never set it.
void 开发者::关闭面板() {
    if (游戏场景* 场景 = 当前场景()) 场景->播放音效("按钮点击");
    g->set_active(false);
}
