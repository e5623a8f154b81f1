// The shop cards: the buying pattern shared by games, facilities, staff and activities, what each
// kind shows and does after a purchase, and the customer catalogue card.
#include "panels/商店卡片.h"

#include <cmath>

#include "data/员工类.h"
#include "data/数值.h"
#include "data/数据.h"
#include "data/活动类.h"
#include "data/游戏存档数据.h"
#include "data/游戏类.h"
#include "data/设施类.h"
#include "data/顾客类.h"
#include "panels/购买游戏.h"
#include "simulation/当前场景.h"
#include "simulation/游戏场景.h"

namespace {

::购买游戏* 游戏商店() {
    // The table can be null, and callers then skip the step that concerns the game shop.
    数据* 表 = 数据::单例();
    return 表 ? 表->购买游戏.get() : nullptr;
}

}  // namespace

// The buying pattern.

购买卡片::按钮处理 购买卡片::按钮处理器(const std::string& 名称) {
    return 处理表<购买卡片>(this, 名称, {{"解锁按钮", &购买卡片::解锁按钮}});
}

// The getters used below dereference the card's record, so the record test has to come first.
// Button and gain text are mutually exclusive: one is shown exactly when the other is hidden.
void 购买卡片::更新解锁状态() {
    if (!有记录()) return;
    const bool 拥有 = 已拥有();
    设置对象显隐("解锁按钮", !拥有);
    设置对象显隐("人气文本", 拥有);
    if (!拥有) 设置文本("价格文本", std::to_string(价格()));
    // An activity card returns nothing here, because its "人气文本" holds the countdown that onFrame
    // writes.
    if (const auto 文本 = 拥有后文本(); 拥有 && 文本) 设置文本("人气文本", *文本);
}

void 购买卡片::解锁按钮() {
    // Having exactly the price is enough: 500 coins buy a card costing 500, 499 do not.
    if (!有记录() || 已拥有() || cd()->钱 < 价格()) return;
    游戏场景* 场景 = 当前场景();
    if (!场景) return;
    // The dialog keeps the action until the player answers, so it holds a handle that is tested
    // then rather than a bare this.
    const engine::ref<购买卡片> 自己(this);
    场景->显示确认弹窗(
        [自己] {
            if (自己) 自己->确定解锁();
        },
        {}, "温馨提示", "确定要进行此次操作吗");
}

void 购买卡片::确定解锁() {
    if (!有记录() || 已拥有() || cd()->钱 < 价格()) return;
    // Coins are taken before 完成购买, whose 更新UI call then runs with the reduced amount.
    cd()->钱 -= 价格();
    完成购买();
}

void 购买卡片::完成购买() {
    // Ownership must be set before the refresh, which reads 已拥有 and would otherwise leave the buy
    // button showing.
    标记拥有();
    更新解锁状态();
    if (游戏场景* 场景 = 当前场景()) 场景->更新UI();
    购买之后();
}

// Games.

void 游戏商品卡片::更新(std::shared_ptr<游戏类> 记录) {
    游戏数据 = std::move(记录);
    更新解锁状态();
}

bool 游戏商品卡片::已拥有() const { return 游戏数据->已解锁; }
int 游戏商品卡片::价格() const { return 游戏数据->游戏价格; }
std::optional<std::string> 游戏商品卡片::拥有后文本() const { return "人气+" + std::to_string(游戏数据->人气值); }
void 游戏商品卡片::标记拥有() { 游戏数据->已解锁 = true; }

void 游戏商品卡片::购买之后() {
    if (::购买游戏* 商店 = 游戏商店()) 商店->更新选中游戏UI(游戏数据);
}

void 游戏商品卡片::按钮点击事件(const std::string& 按钮名称) {
    // The buy button has its own handler in 购买卡片, so tapping it must not also change the
    // selection.
    if (按钮名称 == "解锁按钮" || !游戏数据) return;
    if (::购买游戏* 商店 = 游戏商店()) 商店->更新选中游戏(游戏数据, 获取对象("选中图片"));
}

// Facilities.

void 设施卡片::更新(std::shared_ptr<设施类> 记录) {
    设施数据 = std::move(记录);
    // The record is read at once, so unlike the game and staff cards this one needs a record that
    // is not null.
    设置文本("活动介绍", "赚速+" + std::to_string(设施数据->设施赚速));
    更新解锁状态();
}

bool 设施卡片::已拥有() const { return 设施数据->已解锁; }
int 设施卡片::价格() const { return 设施数据->设施价格; }
std::optional<std::string> 设施卡片::拥有后文本() const { return 设施数据->增益文本(); }
void 设施卡片::标记拥有() { 设施数据->解锁设施(); }

// Staff.

void 雇佣员工卡片::更新(std::shared_ptr<员工类> 记录) {
    员工数据 = std::move(记录);
    更新解锁状态();
}

bool 雇佣员工卡片::已拥有() const { return 员工数据->已解锁; }
int 雇佣员工卡片::价格() const { return 员工数据->雇佣价格; }
std::optional<std::string> 雇佣员工卡片::拥有后文本() const { return "人气+" + std::to_string(员工数据->员工人气); }
void 雇佣员工卡片::标记拥有() { 员工数据->已解锁 = true; }

void 雇佣员工卡片::购买之后() {
    游戏场景* 场景 = 当前场景();
    if (!场景) return;
    const std::string& 名称 = 员工数据->员工名称;
    // Staff are told apart by name, so these strings must match 员工名称 in the save; another name is
    // still bought but updates nobody in the scene.
    if (名称 == "前台") 场景->更新前台();
    else if (名称 == "清洁工") 场景->更新保洁();
    else if (名称 == "网管") 场景->更新网管();
    else if (名称 == "保安") 场景->更新保安();
}

// Activities.

void 活动卡片::更新(std::shared_ptr<活动类> 记录) {
    活动数据 = std::move(记录);
    // Copies the state at filling time, so a run already under way is noticed by onFrame when it
    // ends.
    已解锁 = 活动数据->已解锁;
    设置文本("活动介绍", "赚速+" + 百分比文本(活动数据->活动赚速增益) + "\n人气+" +
                             std::to_string(活动数据->活动临时人气));
    更新解锁状态();
}

bool 活动卡片::已拥有() const { return 活动数据->已解锁; }
int 活动卡片::价格() const { return 活动数据->举办价格; }
void 活动卡片::标记拥有() { 活动数据->开启活动(); }

// Replaces the shared version: it also raises the card's own flag and announces the activity in
// the scene, and it does not call 购买之后.
void 活动卡片::完成购买() {
    已解锁 = true;
    标记拥有();
    更新解锁状态();
    游戏场景* 场景 = 当前场景();
    if (!场景) return;
    场景->创建活动提示文本("举办活动:" + 活动数据->活动名称 + "\n临时人气+" +
                           std::to_string(活动数据->活动临时人气) + "\n临时赚速+" +
                           常规文本(活动数据->活动赚速增益));
    场景->更新UI();
}

void 活动卡片::onFrame() {
    if (!活动数据) return;
    if (活动数据->已解锁) {
        // Remaining times of 12.7 and 12.1 both floor to 12, so the text is written once for that
        // second.
        const double 整秒 = std::floor(static_cast<double>(活动数据->倒计时));
        if (显示的整秒 != 整秒) {
            显示的整秒 = 整秒;
            设置文本("人气文本", 活动数据->倒计时文本());
        }
    }
    // The card still says running while the record says ended. Clearing the flag makes this switch
    // back to the buy button happen once per run.
    if (已解锁 && !活动数据->已解锁) {
        已解锁 = false;
        设置对象显隐("解锁按钮", true);
        设置对象显隐("人气文本", false);
    }
}

// The customer catalogue.

void 顾客图鉴卡片::更新(std::shared_ptr<顾客类> 记录) {
    顾客数据 = std::move(记录);
    设置对象显隐("未解锁图标", !顾客数据->已解锁());
    更新解锁状态();
}

void 顾客图鉴卡片::更新解锁状态() {
    if (!顾客数据) return;
    设置文本("名称文本", 顾客数据->顾客名称);
    设置文本("解锁人气文本", "解锁：" + std::to_string(顾客数据->解锁人气) + "人气");
    设置文本("介绍文本", 顾客数据->顾客介绍);
    设置文本("收益文本", "单次收益：" + std::to_string(顾客数据->单次收益));
}
