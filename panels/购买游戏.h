// The game shop: every game of the save on its card, by kind, and the selected game's name, kind
// and whether it is owned.
#pragma once
#include <memory>

#include "panels/商店面板.h"
#include "platform/handle.h"

class 游戏类;

class 购买游戏 : public 商店面板 {
public:
    static constexpr std::string_view type_name = "购买游戏";

    // Fields, in this order.
    engine::ref<engine::scene_object> 选中图片;
    std::shared_ptr<游戏类> 选中游戏数据;

    购买游戏() : 商店面板(收起方式::隐藏) {}

    void onCreated() override;
    // A game card was tapped: selects its game, or clears the selection when it was selected.
    void 更新选中游戏(std::shared_ptr<游戏类> 游戏数据, engine::scene_object* 新选中图片);
    // After a purchase: the selected game's labels follow.
    void 更新选中游戏UI(const std::shared_ptr<游戏类>& 游戏数据);

protected:
    void 填充卡片() override;

private:
    void 显示选中游戏(const 游戏类& 游戏);
};
