// The about page: the game's name, its version and who made it, by role.
#pragma once
#include "simulation/面板.h"

class 开发者 : public 菜单面板 {
public:
    static constexpr std::string_view type_name = "开发者";

    void onCreated() override;
    void 打开面板() override;
    void 关闭面板() override;
    void 关闭按钮();

protected:
    按钮处理 按钮处理器(const std::string& 名称) override;
};
