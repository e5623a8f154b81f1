// The automatic player of `arcade sim --autoplay`: it looks at the arcade as a player does and taps
// what a thoughtful player would — the customer at the desk once a machine for its wish is free,
// broken and hacked machines, garbage, coins on the floor, the front-desk income, the recruit button
// while a machine stands free — and spends its coins on the cheapest useful purchase through the
// panels, the dialog and the hall covers. It reads the news and claims the sponsorship, doubles its
// offline earnings and takes the lucky cat's bonuses through adverts. It taps only what is on screen
// (the hall it stands in, the HUD, the panel on top) and only ever presses buttons; it never writes
// game state.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/handle.h"
#include "platform/scene_object.h"

class 游戏场景;
class 游戏存档数据;
class 设备类;

// The object a component on 根 knows by that name: its descendants, but not those of a child that
// carries a component of its own (they belong to that one), the last of equal names winning.
engine::scene_object* 所属对象(engine::scene_object& 根, std::string_view 名称);
// The same for several names in one walk of the tree: 结果[k] for 名称[k].
void 所属对象(engine::scene_object& 根, std::span<const std::string_view> 名称, std::span<engine::scene_object*> 结果);
// Clicks the first button on the object or below it; false when there is none or it cannot be pressed.
bool 点击(engine::scene_object& 对象);
// Clicks the button of 根's object with that name (see 所属对象); false when there is none.
bool 按下按钮(engine::scene_object& 根, std::string_view 名称);

enum class 游玩策略 {
    贪心,  // plays and buys the cheapest useful thing it can afford
    放置,  // taps nothing
};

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

    explicit 自动游玩(游戏场景& 场景, 游玩策略 策略 = 游玩策略::贪心);

    // Called once before every frame.
    void 每帧();
    int 点击次数() const { return 点击次数_; }

    // Something to buy: what it is, its price, and where the player buys it.
    struct 购买 {
        enum class 种类 { 设备, 词条, 商店, 房间 };
        种类 类别 = 种类::设备;
        int 价格 = 0;
        int 厅 = 1;              // the hall to stand in (machines, hall covers); 0: anywhere
        std::string 设备名;      // the machine to tap
        std::string 菜单按钮;    // the HUD button that opens the shop panel
        std::string 面板名;      // the shop panel
        std::string 卡片名;      // the card inside it
    };

private:
    // One tap, the most urgent first.
    bool 轻点一次();

    // Around the halls.
    bool 点等待的顾客();
    bool 点出事的设备();
    bool 点垃圾();
    bool 点金币();
    bool 点前台收益();
    bool 点招募();
    bool 按(std::string_view 名称);
    // Taps the object when the player stands in its hall; otherwise walks towards that hall.
    bool 去点(engine::scene_object& 对象);
    // One arrow towards the hall; false when already there.
    bool 前往(int 厅);

    // The panels the player acts in, all found in one walk of the arcade: the dialog, the machine
    // panel and the shops first, then the news, the offline earnings and those it only closes.
    static constexpr std::size_t 购买面板数 = 7;
    static constexpr std::array<std::string_view, 12> 面板顺序 = {
        "确认弹窗",     "升级解锁设备面板", "购买游戏面板", "设施面板",   "雇佣员工面板", "举办活动面板",
        "顾客图鉴面板", "新闻面板",         "离线收益面板", "招财猫广告", "设置面板",     "开发者面板"};
    bool 处理打开的面板();

    // Spending.
    // Acts inside the panel or dialog on top: answers, buys on, takes an offer, or closes it.
    bool 处理购买面板(std::span<engine::scene_object* const, 购买面板数> 找到);
    bool 处理升级面板(engine::scene_object& 面板);
    bool 处理商店面板(engine::scene_object& 面板, std::string_view 面板名);
    // Opens the way to the cheapest useful purchase when the coins suffice.
    bool 花钱();
    std::optional<购买> 最便宜的购买() const;
    bool 买得起(const 购买& 目标) const;

    engine::scene_object* 盖着的广告() const;

    // News, offline earnings and adverts.
    // Acts inside the news, offline-earnings, lucky-cat, settings or developer panel on top.
    bool 处理新闻与广告面板(std::span<engine::scene_object* const, 面板顺序.size() - 购买面板数> 找到);
    bool 读新闻(engine::scene_object& 面板);
    bool 领离线收益(engine::scene_object& 面板);
    // Opens the lucky cat and starts the advert worth watching; the reward comes after the video.
    bool 看招财猫广告();
    // The lucky cat's advert worth watching now, or none.
    const char* 想看的招财猫广告() const;

    engine::ref<游戏场景> 场景_;
    游玩策略 策略_;
    int 帧数_ = 0;
    int 点击次数_ = 0;
    // The machine whose panel the bot opened last.
    std::string 打开的设备_;
    int 双倍尝试次数_ = 0;
    int 距招财猫_ = 0;
    // The month (year × 12 + month) whose 100000-coin advert was watched.
    int 金币广告月份_ = -1;
};
