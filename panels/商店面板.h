// The shop panels opened from the menu: each lists the save's own records of one kind on the cards
// authored for them, named by the record's key. Some hide by their visibility, some by moving away
// (their cards keep running meanwhile: the activity countdowns).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "simulation/面板.h"

class 商店面板 : public 菜单面板 {
public:
    static constexpr std::string_view type_name = "商店面板";

    void onCreated() override;
    void 打开面板() override;
    void 关闭面板() override;

protected:
    enum class 收起方式 { 隐藏, 移开 };
    explicit 商店面板(收起方式 方式) : 方式_(方式) {}

    按钮处理 按钮处理器(const std::string& 名称) override;
    // Gives every record of the panel's list to its card, in list order.
    virtual void 填充卡片() = 0;
    // The card named by a record's key; a missing one is the lookup's warning and is skipped.
    template <class 卡片, class 记录, class 键函数>
    void 填充(const std::vector<std::shared_ptr<记录>>& 列表, 键函数 键) {
        for (const auto& 条目 : 列表)
            if (卡片* 牌 = 组件<卡片>(键(*条目))) 牌->更新(条目);
    }

private:
    void 显示(bool 打开);
    收起方式 方式_;
};

class 购买设施 : public 商店面板 {
public:
    static constexpr std::string_view type_name = "购买设施";
    购买设施() : 商店面板(收起方式::移开) {}

protected:
    void 填充卡片() override;
};

class 雇佣员工 : public 商店面板 {
public:
    static constexpr std::string_view type_name = "雇佣员工";
    雇佣员工() : 商店面板(收起方式::隐藏) {}

protected:
    void 填充卡片() override;
};

class 举办活动 : public 商店面板 {
public:
    static constexpr std::string_view type_name = "举办活动";
    举办活动() : 商店面板(收起方式::移开) {}

protected:
    void 填充卡片() override;
};

class 顾客图鉴 : public 商店面板 {
public:
    static constexpr std::string_view type_name = "顾客图鉴";
    顾客图鉴() : 商店面板(收起方式::隐藏) {}

protected:
    void 填充卡片() override;
};
