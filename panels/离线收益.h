// The offline earnings: the time away (at most 12 hours) paid at the arcade's current earning
// speed, taken once, or doubled by watching a rewarded video.
#pragma once
#include "simulation/面板.h"

class 离线收益 : public 菜单面板 {
public:
    static constexpr std::string_view type_name = "离线收益";
    static constexpr double 最大离线秒数 = 43200;

    // Fields, in this order.
    int 离线收益1 = 0;
    int 离线收益2 = 0;

    void onCreated() override;
    void 打开面板() override;
    void 关闭面板() override;
    void 领取按钮();
    void 双倍领取按钮();
    void 更新收益属性();

protected:
    按钮处理 按钮处理器(const std::string& 名称) override;

private:
    // Pays 金额 from the panel and leaves nothing more to claim.
    void 领取(int 金额);
};
