// The lucky cat: four rewarded videos — coins picked up by themselves, 100000 coins, five more
// minutes of the temporary spawn boost (as often as wanted), and the permanent spawn boost.
#pragma once
#include "simulation/面板.h"

class 招财猫广告 : public 菜单面板 {
public:
    static constexpr std::string_view type_name = "招财猫广告";
    static constexpr int 广告2金币 = 100000;
    static constexpr float 广告3秒数 = 300;

    void onCreated() override;
    void onFrame() override;
    void 打开面板() override;
    void 关闭面板() override;
    void 广告1();
    void 广告2();
    void 广告3();
    void 广告4();
    void 关闭按钮();

protected:
    按钮处理 按钮处理器(const std::string& 名称) override;

private:
    void 播放(void (招财猫广告::*奖励)());
    void 奖励自动拾取();
    void 奖励金币();
    void 奖励临时加速();
    void 奖励永久加速();
};
