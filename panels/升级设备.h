// The machine panel: level, earning speed and popularity of the tapped machine, its unlock or
// upgrade for coins, the eight installed affixes with a description on demand, and the affix offer
// waiting after every second upgrade — take one of three, or pay to reroll them.
#pragma once
#include <memory>
#include <string>

#include "data/设备词条.h"
#include "platform/handle.h"
#include "platform/widgets.h"
#include "simulation/面板.h"

class 设备类;

class 升级设备 : public 设备面板 {
public:
    static constexpr std::string_view type_name = "升级设备";
    static constexpr const char* 普通词条颜色 = "0a1755";
    static constexpr const char* 选中词条颜色 = "BE6C41";

    // Fields, in this order.
    engine::ref<场景设备> 设备;
    engine::ref<engine::button> 当前点击词条按钮;
    engine::ref<engine::text_label> 当前点击词条文本;

    void onCreated() override;
    void 打开面板(场景设备* 设备) override;

    // Button handlers.
    void 升级按钮();
    void 刷新可选词条();
    void 可选词条1();
    void 可选词条2();
    void 可选词条3();
    void 设备词条介绍蒙版();
    void 关闭面板() override;

    void 更新属性文本();
    void 更新升级按钮();
    void 更新词条列表();
    void 检测是否有而可选词条();
    void 更新可选词条UI();
    void 选择词条(int v);
    void 更新词条按钮UI(const 设备词条& r);

protected:
    按钮处理 按钮处理器(const std::string& 名称) override;

private:
    std::shared_ptr<设备类> 设备数据() const;
    // The label under an affix button: its first child's text.
    engine::text_label* 词条标签(const std::string& 类型名);
    // Opens the description of the installed affix of that type under its button.
    void 显示词条介绍(词条类型 类型, engine::button& 按钮, engine::text_label* 标签);
    void 还原当前词条按钮();
};
