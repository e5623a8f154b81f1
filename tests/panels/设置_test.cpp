// The settings dialog: the two switches with their stored values, labels and effects, and saving
// before going back to the home screen, also when the save cannot be written.
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio.h"
#include "platform/preferences.h"
#include "单个面板夹具.h"

namespace {

// Drives the settings dialog by pressing its buttons in a running game, then checks where a press
// shows: the stored preferences, the label texts, the HUD icons and the hall's music player. SetUp
// names the panel only after the base fixture has prepared the scene, and each test opens the
// dialog itself. A preference that was never stored reads as -1, so it cannot pass for either
// switch position.
class 设置面板 : public 单个面板夹具 {
protected:
    void SetUp() override {
        单个面板夹具::SetUp();
        所在面板 = "设置面板";
    }
    int 偏好(const char* 键) { return engine::preferences().get(键, -1); }
    bool 音乐在放() {
        engine::audio_source* 播放器 = 场景->音乐播放器.get();
        return 播放器 && 播放器->playing();
    }
};

TEST_F(设置面板, OpensWithTheStoredSwitchesAndLocksSwipes) {
    engine::preferences().set("音效", 0);
    按("设置");
    EXPECT_TRUE(面板打开("设置面板"));
    EXPECT_TRUE(场景->禁用滑动检测);
    EXPECT_EQ(文本("音乐文本"), "音乐：开");
    EXPECT_EQ(文本("音效文本"), "音效：关");
}

TEST_F(设置面板, TheMusicSwitchStoresLabelsAndStopsOrRestartsTheHallsMusic) {
    按("设置");
    // Music has to be sounding first, or the first step's expected silence would prove nothing
    // about the switch.
    ASSERT_TRUE(音乐在放());
    struct 步 {
        int 存下;
        const char* 标签;
        bool 在放;
    };
    // Off, on, off again covers a restart and a second stop. It also leaves music off with effects
    // on, which the icon check after the loop needs.
    for (const 步& s : {步{0, "音乐：关", false}, 步{1, "音乐：开", true}, 步{0, "音乐：关", false}}) {
        点("音乐");
        EXPECT_EQ(偏好("音乐"), s.存下);
        EXPECT_EQ(文本("音乐文本"), s.标签);
        EXPECT_EQ(音乐在放(), s.在放) << s.标签;
        EXPECT_TRUE(显示中("音乐文本"));
    }
    EXPECT_TRUE(所属对象(*根, "声音开")->active_self()) << "sound effects are still on";
}

TEST_F(设置面板, TheSoundSwitchStoresLabelsAndTheHudIconFollowsBoth) {
    按("设置");
    点("音效");
    EXPECT_EQ(偏好("音效"), 0);
    EXPECT_EQ(文本("音效文本"), "音效：关");
    点("音乐");
    EXPECT_FALSE(所属对象(*根, "声音开")->active_self());
    EXPECT_TRUE(所属对象(*根, "声音关")->active_self());
    // Music stays off here, so the icon coming back shows that one switch being on is enough.
    点("音效");
    EXPECT_EQ(偏好("音效"), 1);
    EXPECT_EQ(文本("音效文本"), "音效：开");
    EXPECT_TRUE(所属对象(*根, "声音开")->active_self());
}

TEST_F(设置面板, BothCloseButtonsHideTheDialogAndFreeSwipes) {
    // The second round also shows that a closed dialog can be opened again.
    for (const char* 关 : {"关闭按钮", "关闭面板"}) {
        按("设置");
        点(关);
        EXPECT_FALSE(面板打开("设置面板")) << 关;
        EXPECT_FALSE(场景->禁用滑动检测) << 关;
    }
}

TEST_F(设置面板, SaveAndReturnWritesTheSaveThenShowsTheHomeScreen) {
    按("设置");
    存档().钱 = 4321;
    点("保存回主页");
    过(frame * 3);
    EXPECT_EQ(场景->所在场景, 0);
    EXPECT_FALSE(面板打开("设置面板"));
    EXPECT_TRUE(所属对象(*根, "开始游戏场景")->active_self());
    EXPECT_TRUE(日志.contains(engine::log_level::info, "[存档管理] 成功保存游戏存档"));
    EXPECT_TRUE(std::filesystem::exists(数据目录 / "存档" / "游戏存档" / "游戏存档.save"));
}

TEST_F(设置面板, AFailedSaveStillReturnsToTheHomeScreen) {
    // A file where the save folder should be: the write cannot succeed.
    std::filesystem::remove_all(数据目录 / "存档");
    // The folder must be gone first, since a file cannot be created under a name a directory
    // holds. The unnamed stream closes at the end of the statement, so the file is in place before
    // the save.
    std::ofstream(数据目录 / "存档") << "not a folder";
    按("设置");
    点("保存回主页");
    过(frame * 3);
    EXPECT_TRUE(日志.contains(engine::log_level::error, "[存档管理] 保存游戏存档失败"));
    EXPECT_EQ(场景->所在场景, 0);
    EXPECT_FALSE(面板打开("设置面板"));
}

}  // namespace
