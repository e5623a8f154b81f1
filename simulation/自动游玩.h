// The automatic player of `arcade sim --autoplay`: it looks at the arcade as a player does and taps
// what a player would — the customer waiting at the desk, broken and hacked machines, garbage, coins
// on the floor, the front-desk income and the recruit button; it reads the news and claims the
// sponsorship, doubles its offline earnings and takes the lucky cat's bonuses through adverts, and
// closes what it opened. It only ever presses buttons; it never
// writes game state.
#pragma once
#include <string_view>

#include "platform/handle.h"
#include "platform/scene_object.h"

class 游戏场景;

// The object a component on 根 knows by that name: its descendants, but not those of a child that
// carries a component of its own (they belong to that one), the last of equal names winning.
engine::scene_object* 所属对象(engine::scene_object& 根, std::string_view 名称);
// Clicks the first button on the object or below it; false when there is none or it cannot be pressed.
bool 点击(engine::scene_object& 对象);
// Clicks the button of 根's object with that name (see 所属对象); false when there is none.
bool 按下按钮(engine::scene_object& 根, std::string_view 名称);

class 自动游玩 {
public:
    // How often the player looks and taps: four times a second.
    static constexpr int 反应帧数 = 15;
    // Recruiting stops while this many customers are in the arcade.
    static constexpr int 招募上限 = 10;
    // Looks at the lucky cat this often (in looks: every 30 seconds).
    static constexpr int 招财猫间隔 = 120;
    // Tries the advert for the double offline earnings this many times before taking the single amount.
    static constexpr int 双倍尝试上限 = 12;

    explicit 自动游玩(游戏场景& 场景);

    // Called once before every frame.
    void 每帧();
    int 点击次数() const { return 点击次数_; }

private:
    // One tap, the most urgent first.
    bool 轻点一次();
    bool 点等待的顾客();
    bool 点出事的设备();
    bool 点垃圾();
    bool 点金币();
    bool 点前台收益();
    bool 点招募();
    bool 按(std::string_view 名称);

    // Panels and adverts.
    bool 处理打开的面板();
    bool 读新闻(engine::scene_object& 面板);
    bool 领离线收益(engine::scene_object& 面板);
    bool 关上(engine::scene_object& 面板);
    bool 看招财猫广告();
    // The lucky cat's advert worth watching now, or none.
    const char* 想看的招财猫广告() const;

    engine::ref<游戏场景> 场景_;
    int 帧数_ = 0;
    int 点击次数_ = 0;
    int 双倍尝试次数_ = 0;
    int 距招财猫_ = 0;
    // The month (year × 12 + month) whose 100000-coin advert was watched.
    int 金币广告月份_ = -1;
};
