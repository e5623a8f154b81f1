// The cards of the shop panels. A buying card shows one record of the save — a game, a facility, a
// member of staff or an activity — with its price until it is owned and its gain after; buying goes
// through the confirmation dialog. The catalogue card only shows a customer kind.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "framework/基础组件.h"

class 游戏类;
class 设施类;
class 员工类;
class 活动类;
class 顾客类;

class 购买卡片 : public 基础组件 {
public:
    static constexpr std::string_view type_name = "购买卡片";

    void 更新解锁状态();
    // Asks for confirmation when the coins suffice; nothing otherwise.
    void 解锁按钮();
    // The confirmation's action: coins and ownership are tested again, so a second confirmation of
    // the same card buys nothing.
    void 确定解锁();

protected:
    按钮处理 按钮处理器(const std::string& 名称) override;

    virtual bool 有记录() const = 0;
    virtual bool 已拥有() const = 0;
    virtual int 价格() const = 0;
    // What "人气文本" shows once owned; none when the card writes it elsewhere.
    virtual std::optional<std::string> 拥有后文本() const = 0;
    virtual void 标记拥有() = 0;
    // The card's own step after a purchase.
    virtual void 购买之后() {}
    // Everything after the coins were taken: owned, refreshed, the HUD, the card's own step.
    virtual void 完成购买();
};

class 游戏商品卡片 : public 购买卡片 {
public:
    static constexpr std::string_view type_name = "游戏商品卡片";

    std::shared_ptr<游戏类> 游戏数据;

    void 更新(std::shared_ptr<游戏类> 记录);
    // A tap on the card's face selects the game in the shop.
    void 按钮点击事件(const std::string& 按钮名称) override;

protected:
    bool 有记录() const override { return 游戏数据 != nullptr; }
    bool 已拥有() const override;
    int 价格() const override;
    std::optional<std::string> 拥有后文本() const override;
    void 标记拥有() override;
    void 购买之后() override;
};

class 设施卡片 : public 购买卡片 {
public:
    static constexpr std::string_view type_name = "设施卡片";

    std::shared_ptr<设施类> 设施数据;

    void 更新(std::shared_ptr<设施类> 记录);

protected:
    bool 有记录() const override { return 设施数据 != nullptr; }
    bool 已拥有() const override;
    int 价格() const override;
    std::optional<std::string> 拥有后文本() const override;
    void 标记拥有() override;
};

class 雇佣员工卡片 : public 购买卡片 {
public:
    static constexpr std::string_view type_name = "雇佣员工卡片";

    std::shared_ptr<员工类> 员工数据;

    void 更新(std::shared_ptr<员工类> 记录);

protected:
    bool 有记录() const override { return 员工数据 != nullptr; }
    bool 已拥有() const override;
    int 价格() const override;
    std::optional<std::string> 拥有后文本() const override;
    void 标记拥有() override;
    // The new member of staff appears and starts work.
    void 购买之后() override;
};

class 活动卡片 : public 购买卡片 {
public:
    static constexpr std::string_view type_name = "活动卡片";

    // Fields, in this order.
    std::shared_ptr<活动类> 活动数据;
    // Whether the card last showed the activity running.
    bool 已解锁 = false;

    void 更新(std::shared_ptr<活动类> 记录);
    // The countdown of a run, and the buy button back once it ended, also while the panel is away.
    void onFrame() override;

protected:
    bool 有记录() const override { return 活动数据 != nullptr; }
    bool 已拥有() const override;
    int 价格() const override;
    std::optional<std::string> 拥有后文本() const override { return std::nullopt; }
    void 标记拥有() override;
    void 完成购买() override;

private:
    // The countdown shows whole seconds, so its text is written only when the second changes.
    std::optional<double> 显示的整秒;
};

class 顾客图鉴卡片 : public 基础组件 {
public:
    static constexpr std::string_view type_name = "顾客图鉴卡片";

    std::shared_ptr<顾客类> 顾客数据;

    void 更新(std::shared_ptr<顾客类> 记录);
    void 更新解锁状态();
};
