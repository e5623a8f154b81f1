// Opening, filling and closing the shop panels.
#include "panels/商店面板.h"

#include "data/员工类.h"
#include "data/活动类.h"
#include "data/游戏存档数据.h"
#include "data/设施类.h"
#include "data/顾客类.h"
#include "panels/商店卡片.h"
#include "panels/面板位置.h"
#include "simulation/当前场景.h"
#include "simulation/游戏场景.h"

商店面板::按钮处理 商店面板::按钮处理器(const std::string& 名称) {
    return 处理表<商店面板>(this, 名称, {{"关闭面板", &商店面板::关闭面板}});
}

void 商店面板::onCreated() {
    菜单面板::onCreated();
    显示(false);
}

void 商店面板::打开面板() {
    显示(true);
    // Cards are filled again at every opening, so they show the records as they are now.
    填充卡片();
}

void 商店面板::关闭面板() {
    if (游戏场景* 场景 = 当前场景()) {
        场景->禁用滑动(false);
        场景->播放音效("按钮关闭后退");
    }
    显示(false);
}

// Every change of visibility goes through here, so the opening and closing code need not know
// which way the panel is put away.
void 商店面板::显示(bool 打开) {
    if (方式_ == 收起方式::隐藏)
        g->set_active(打开);
    else
        移动面板(*g, 打开 ? 面板展开位置 : 面板收起位置);
}

void 购买设施::填充卡片() {
    填充<设施卡片>(cd()->设施列表, [](const 设施类& 记录) { return std::to_string(记录.设施ID); });
}

void 雇佣员工::填充卡片() {
    // Staff cards are found by name, the other kinds by number; renaming a member of staff means
    // renaming its card object too.
    填充<雇佣员工卡片>(cd()->员工列表, [](const 员工类& 记录) { return 记录.员工名称; });
}

void 举办活动::填充卡片() {
    填充<活动卡片>(cd()->活动列表, [](const 活动类& 记录) { return std::to_string(记录.活动ID); });
}

void 顾客图鉴::填充卡片() {
    填充<顾客图鉴卡片>(cd()->顾客列表, [](const 顾客类& 记录) { return std::to_string(记录.顾客id); });
}
