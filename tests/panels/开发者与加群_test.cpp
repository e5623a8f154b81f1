// The two "about" buttons of the HUD: the developer page, and 一键加群, which a run without a
// browser declines after logging the configured link.
#include <string>

#include "services/构建设置.h"
#include "单个面板夹具.h"

namespace {

class 关于 : public 单个面板夹具 {
protected:
    void SetUp() override {
        单个面板夹具::SetUp();
        所在面板 = "开发者面板";
    }
};

TEST_F(关于, TheDeveloperPageOpensOnTopAndBothCloseButtonsHideIt) {
    for (const char* 关 : {"关闭按钮", "关闭面板"}) {
        按("开发者");
        EXPECT_TRUE(面板打开("开发者面板"));
        engine::scene_object* 面板 = 所属对象(*根, "开发者面板");
        EXPECT_EQ(面板->sibling_index() + 1, static_cast<int>(面板->parent()->child_count()));
        EXPECT_EQ(文本("游戏名称"), "梦想游戏厅");
        点(关);
        EXPECT_FALSE(面板打开("开发者面板")) << 关;
    }
}

TEST_F(关于, TheDeveloperPageLeavesTheSwipeLockAlone) {
    场景->禁用滑动(true);
    按("开发者");
    点("关闭按钮");
    EXPECT_TRUE(场景->禁用滑动检测);
    场景->禁用滑动(false);
    按("开发者");
    EXPECT_FALSE(场景->禁用滑动检测);
}

TEST_F(关于, JoiningTheGroupHeadlessLogsTheLinkAndDeclines) {
    ASSERT_TRUE(构建设置::当前().加群可用);
    按("一键加群");
    EXPECT_TRUE(日志.contains(engine::log_level::info, "没有可用的浏览器，不打开链接: " + 构建设置::当前().加群链接));
    EXPECT_EQ(日志.count(engine::log_level::error), 0u);
}

}  // namespace
