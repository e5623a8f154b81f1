// The dialog every purchase of the shop cards passes through: a title, a question, and the caller's
// confirm and cancel actions.
#pragma once
#include <functional>
#include <string>

#include "simulation/面板.h"

class 确认弹窗 : public 确认面板 {
public:
    static constexpr std::string_view type_name = "确认弹窗";

    // Fields, in this order; either may be none.
    std::function<void()> 确认方法;
    std::function<void()> 取消方法;

    void onCreated() override;
    void 显示(std::function<void()> 确定, std::function<void()> 取消, const std::string& 标题,
              const std::string& 内容) override;
    void 确定();
    void 取消();
    void 关闭面板() override;

protected:
    按钮处理 按钮处理器(const std::string& 名称) override;

private:
    // Hides the dialog; swipes come back only when no panel stays open below it.
    void 收起();
};
