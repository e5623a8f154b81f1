// The confirmation dialog: shown with its texts and actions, closed by either answer or the cross.
#include "panels/确认弹窗.h"

#include "simulation/当前场景.h"
#include "simulation/游戏场景.h"

确认弹窗::按钮处理 确认弹窗::按钮处理器(const std::string& 名称) {
    return 处理表<确认弹窗>(this, 名称,
                           {{"确定", &确认弹窗::确定}, {"取消", &确认弹窗::取消}, {"关闭面板", &确认弹窗::关闭面板}});
}

void 确认弹窗::onCreated() {
    确认面板::onCreated();
    g->set_active(false);
}

void 确认弹窗::显示(std::function<void()> 确定, std::function<void()> 取消, const std::string& 标题,
                    const std::string& 内容) {
    确认方法 = std::move(确定);
    取消方法 = std::move(取消);
    g->set_active(true);
    设置文本("弹出名字文本", 标题);
    设置文本("提示文本", 内容);
}

void 确认弹窗::确定() {
    if (游戏场景* 场景 = 当前场景()) 场景->播放音效("按钮点击");
    if (确认方法) 确认方法();
    收起();
}

void 确认弹窗::取消() {
    if (游戏场景* 场景 = 当前场景()) 场景->播放音效("按钮点击");
    if (取消方法) 取消方法();
    收起();
}

void 确认弹窗::关闭面板() {
    if (游戏场景* 场景 = 当前场景()) 场景->播放音效("按钮关闭后退");
    收起();
}

// A shop panel below the dialog is still open after a purchase: its swipe lock stays.
void 确认弹窗::收起() {
    g->set_active(false);
    if (游戏场景* 场景 = 当前场景(); 场景 && !场景->有面板打开()) 场景->禁用滑动(false);
}
