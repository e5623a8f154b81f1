// The confirmation dialog on the real scene: its three buttons, a second showing replacing the first,
// and the swipe lock it leaves to a panel still open below it.
#include <string>

#include "panels/确认弹窗.h"
#include "platform/input.h"
#include "面板夹具.h"

namespace {

// Counts how often each action runs, so a test can tell an action not run from one run twice.
class 弹窗测试 : public 面板夹具 {
protected:
    engine::scene_object& 弹窗() { return 对象("确认弹窗"); }
    int 确认次数 = 0;
    int 取消次数 = 0;
    void 显示(const std::string& 标题 = "标题", const std::string& 内容 = "内容") {
        // The actions capture the fixture, so they are valid only while the test runs.
        场景->显示确认弹窗([this] { ++确认次数; }, [this] { ++取消次数; }, 标题, 内容);
    }
};

}  // namespace

TEST_F(弹窗测试, HiddenAtStartAndShownWithItsTexts) {
    EXPECT_FALSE(弹窗().active_self());
    显示("温馨提示", "确定要进行此次操作吗");
    EXPECT_TRUE(弹窗().active_self());
    EXPECT_TRUE(场景->禁用滑动检测);
    EXPECT_EQ(文本(弹窗(), "弹出名字文本"), "温馨提示");
    EXPECT_EQ(文本(弹窗(), "提示文本"), "确定要进行此次操作吗");
}

TEST_F(弹窗测试, EachButtonHidesTheDialogAndRunsOnlyItsOwnAction) {
    struct 例 {
        const char* 按钮;
        int 确认;
        int 取消;
        const char* 音效;
    };
    for (const 例& c : {例{"确定", 1, 0, "音效/按钮点击"}, 例{"取消", 0, 1, "音效/按钮点击"},
                        例{"关闭面板", 0, 0, "音效/按钮关闭后退"}}) {
        SCOPED_TRACE(c.按钮);
        // The counters add up over showings, so each round starts them from 0.
        确认次数 = 取消次数 = 0;
        显示();
        ASSERT_TRUE(点(弹窗(), c.按钮));
        EXPECT_EQ(确认次数, c.确认);
        // 关闭面板 counts as no answer: it runs neither action, not even the cancel one.
        EXPECT_EQ(取消次数, c.取消);
        EXPECT_FALSE(弹窗().active_self());
        EXPECT_FALSE(场景->禁用滑动检测) << "no panel below: the swipes come back";
        EXPECT_EQ(最后音效(), c.音效);
    }
}

TEST_F(弹窗测试, ACancelWithoutAnActionOnlyCloses) {
    // An empty cancel action must be skipped rather than called; the dialog still has to close.
    场景->显示确认弹窗([this] { ++确认次数; }, {}, "t", "c");
    ASSERT_TRUE(点(弹窗(), "取消"));
    EXPECT_EQ(确认次数, 0);
    EXPECT_FALSE(弹窗().active_self());
}

TEST_F(弹窗测试, ASecondShowingReplacesBothActionsAndBothTexts) {
    int 第二确认 = 0, 第二取消 = 0;
    显示("一", "第一问");
    场景->显示确认弹窗([&] { ++第二确认; }, [&] { ++第二取消; }, "二", "第二问");
    EXPECT_EQ(文本(弹窗(), "弹出名字文本"), "二");
    EXPECT_EQ(文本(弹窗(), "提示文本"), "第二问");
    ASSERT_TRUE(点(弹窗(), "确定"));
    EXPECT_EQ(第二确认, 1);
    // The first showing is replaced, not queued: its action does not run, and no dialog comes back
    // after the answer.
    EXPECT_EQ(确认次数, 0);
    // One answer ends a showing, so the cancel side needs a second pair of showings.
    显示();
    场景->显示确认弹窗([&] { ++第二确认; }, [&] { ++第二取消; }, "二", "第二问");
    ASSERT_TRUE(点(弹窗(), "取消"));
    EXPECT_EQ(第二取消, 1);
    EXPECT_EQ(取消次数, 0);
}

TEST_F(弹窗测试, AnswersOverAnOpenPanelLeaveItsSwipeLockAndASwipeDoesNothing) {
    for (const char* 按钮 : {"确定", "取消", "关闭面板"}) {
        SCOPED_TRACE(按钮);
        ASSERT_TRUE(点(*根, "雇佣员工"));
        显示();
        ASSERT_TRUE(点(弹窗(), 按钮));
        EXPECT_TRUE(场景->禁用滑动检测) << "the staff panel is still open";
        // The lock flag alone is not trusted to prove the point; a real swipe over two frames is
        // sent as well.
        engine::input().touches = {{engine::touch_phase::began, {0, 0}}};
        过(frame);
        engine::input().touches = {{engine::touch_phase::moved, {600, 0}}};
        过(frame);
        engine::input() = {};
        EXPECT_EQ(场景->所在场景, 1) << "the halls stay behind the open panel";
        // Closing the last open panel lifts the lock, which also readies the next round.
        ASSERT_TRUE(点(对象("雇佣员工面板"), "关闭面板"));
        EXPECT_FALSE(场景->禁用滑动检测);
    }
}
