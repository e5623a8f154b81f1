// The settings dialog: the music and sound-effect switches, and saving before going back to the
// home screen.
#pragma once
#include "simulation/面板.h"

class 设置 : public 菜单面板 {
public:
    static constexpr std::string_view type_name = "设置";

    void onCreated() override;
    void 打开面板() override;
    void 关闭面板() override;
    void 音乐();
    void 音效();
    void 保存回主页();
    void 关闭按钮();

protected:
    按钮处理 按钮处理器(const std::string& 名称) override;
};
