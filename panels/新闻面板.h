// The monthly newspaper: this month's hot games, the national arcade ranking with the player's place
// in it, the event of the month and, in the months that have one, the sponsorship to claim.
#pragma once
#include "simulation/面板.h"

class 新闻面板 : public 菜单面板 {
public:
    static constexpr std::string_view type_name = "新闻面板";
    static constexpr int 赞助金额 = 10000;

    void onCreated() override;
    void 打开面板() override;
    void 关闭面板() override { 关闭(); }
    void 领取收益按钮();
    void 关闭();

    void 更新热门游戏();
    void 更新游戏厅排行榜();
    void 更新本月事件();

protected:
    按钮处理 按钮处理器(const std::string& 名称) override;
};
