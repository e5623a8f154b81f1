// Around the simulation on the real scene: moving between the halls by arrows and swipes, unlocking
// halls, the HUD texts, the network-fee panel, the sound toggle and the hall music.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/input.h"
#include "platform/preferences.h"
#include "platform/widgets.h"
#include "services/存档管理.h"
#include "support/workbook_maker.h"
#include "游戏夹具.h"

namespace {

using engine::log_level;

// Drives the real scene as a player would: the helpers write keys, touches or pointer events into
// the global input state, step the world and read the outcome back from HUD objects found by name.
// Halls are numbered 1 for the arcade in the middle, 2 for VR on its left and 3 for the consoles
// on its right.
class 界面 : public 游戏夹具 {
protected:
    void TearDown() override {
        // The input state outlives a test, so it is emptied here; a touch or key left over by a
        // failed check would otherwise reach the next test.
        engine::input() = {};
        游戏夹具::TearDown();
    }
    engine::scene_object& 对象(const std::string& 名称) {
        engine::scene_object* o = 所属对象(*根, 名称);
        EXPECT_NE(o, nullptr) << 名称;
        return *o;
    }
    std::string 文本(const std::string& 名称) { return 对象(名称).get_component<engine::text_label>()->text; }
    bool 显示中(const std::string& 名称) { return 对象(名称).active_self(); }
    engine::vec2 位置(const std::string& 名称) { return 对象(名称).rect()->anchored_position; }
    engine::audio_source* 音乐() { return 场景->音乐播放器.get(); }

    // One frame with a key pressed.
    void 按键(engine::key 键) {
        // The key counts as pressed for exactly one frame. Without the clearing, each later call
        // of 过 would press it again.
        engine::input().keys_pressed = {键};
        过(frame);
        engine::input().keys_pressed.clear();
    }

    // One frame of a finger on the screen.
    void 触摸(engine::touch_phase 阶段, float dx = 0) {
        // One touch whose horizontal value is dx. The list is emptied after the frame, so a press
        // spans several calls: began, then moved, then ended.
        engine::input().touches = {{阶段, {dx, 0}}};
        过(frame);
        engine::input().touches.clear();
    }
};

}  // namespace

// Esc peels off one layer per press. With the fee panel, the shop and the dialog stacked, the
// first press takes the dialog, the second the shop and the third the fee panel.
TEST_F(界面, EscClosesTheTopMostPanelOrTheFeePanelAsTheirCloseButtonsWould) {
    开始();
    ASSERT_TRUE(场景->有面板打开());  // a new game opens on the news
    按键(engine::key::escape);
    EXPECT_FALSE(场景->有面板打开());
    按键(engine::key::escape);  // nothing open: nothing happens
    EXPECT_EQ(场景->所在场景, 1);
    按("前台电脑");
    // The slider is moved but never confirmed, so the multiplier still has to be 1.0 at the end:
    // Esc cancels the change like the close button.
    对象("网费条").get_component<engine::slider>()->set_value(3);
    按("购买游戏");
    场景->显示确认弹窗({}, {}, "购买", "确定购买吗？");
    ASSERT_TRUE(显示中("确认弹窗"));
    按键(engine::key::escape);  // the dialog is drawn above everything else
    EXPECT_FALSE(显示中("确认弹窗"));
    EXPECT_TRUE(场景->有面板打开());  // the shop
    按键(engine::key::escape);
    EXPECT_FALSE(场景->有面板打开());
    // 有面板打开 is already false while the fee panel is still in view, so that panel is not counted
    // there and has to be recognised by its position.
    EXPECT_EQ(位置("调整网费面板"), (engine::vec2{0, 0}));
    按键(engine::key::escape);
    // The fee panel is hidden by being moved, not switched off: {0, 0} is in view and {1080, 3000}
    // is where it is parked.
    EXPECT_EQ(位置("调整网费面板"), (engine::vec2{1080, 3000}));
    EXPECT_DOUBLE_EQ(存档().当前网费倍率, 1.0);
    EXPECT_FALSE(场景->禁用滑动检测);
}

TEST_F(界面, ArrowKeysMoveBetweenHallsAsTheShownArrowsDoButNotUnderAPanel) {
    开始();
    按键(engine::key::left);  // under the news panel a new game opens on
    EXPECT_EQ(场景->所在场景, 1);
    按键(engine::key::escape);
    按键(engine::key::left);
    EXPECT_EQ(场景->所在场景, 2);
    // The hall number changes at once but the picture slides, so positions are read only after 0.6
    // s.
    过(0.6f);
    EXPECT_EQ(位置("大厅"), (engine::vec2{1080, 0}));
    按键(engine::key::left);  // no arrow to the left of the VR hall
    EXPECT_EQ(场景->所在场景, 2);
    // Two presses in consecutive frames, with no wait for the slide, go from 2 through 1 to 3.
    按键(engine::key::right);
    按键(engine::key::right);
    EXPECT_EQ(场景->所在场景, 3);
    按("前台电脑");
    按键(engine::key::left);
    EXPECT_EQ(场景->所在场景, 3);
    按("关闭条网费面板");
    按键(engine::key::left);
    EXPECT_EQ(场景->所在场景, 1);
}

TEST_F(界面, ASaveThatCannotBeWrittenTellsThePlayerOnceWhyAndIsNotLoggedAsSaved) {
    开始();
    const std::filesystem::path 文件夹 = 存档管理::单例()->游戏存档路径();
    // A plain file takes the place of the save folder, which makes every write fail until it is
    // removed.
    std::filesystem::remove_all(文件夹);
    std::ofstream(文件夹) << "not a folder";
    // Counts the notices directly under the root, so it shows both that one appeared and that it
    // was not doubled.
    const auto 提示数 = [this] {
        std::size_t 数 = 0;
        for (engine::scene_object* 子 : 根->children()) 数 += 子->name() == "存档提示";
        return 数;
    };
    // Long enough for one automatic save, which comes about once a minute. The later waits of 60 s
    // each take in one more.
    过(61);
    EXPECT_EQ(日志次数(log_level::info, "存档成功"), 0u);
    EXPECT_EQ(日志次数(log_level::error, "[存档管理] 保存游戏存档失败"), 1u);
    ASSERT_EQ(提示数(), 1u);
    engine::scene_object* 提示 = 根->children().back();
    EXPECT_EQ(提示->name(), "存档提示");
    const std::string 文字 = 提示->find_descendant("存档提示文本")->get_component<engine::text_label>()->text;
    EXPECT_NE(文字.find("游戏进度没有保存"), std::string::npos) << 文字;
    EXPECT_NE(文字.find("存档文件夹的位置被一个文件占用"), std::string::npos) << 文字;
    过(60);
    // The second failure is logged again, though the player is not told a second time.
    EXPECT_EQ(日志次数(log_level::error, "[存档管理] 保存游戏存档失败"), 2u);
    EXPECT_EQ(提示数(), 0u);  // the first has faded away, and no second one came
    // Only the blocking file goes; the folder is not put back here, and the next save has to
    // succeed all the same.
    std::filesystem::remove(文件夹);
    过(60);
    EXPECT_EQ(日志次数(log_level::info, "存档成功"), 1u);
}

TEST_F(界面, ArrowsMoveBetweenTheThreeHalls) {
    开始();
    EXPECT_TRUE(显示中("向左"));
    EXPECT_TRUE(显示中("向右"));
    按("向左");
    EXPECT_EQ(场景->所在场景, 2);
    过(0.6f);
    // The container moves against the direction of travel: hall 2 shows at x = 1080, hall 1 at 0
    // and hall 3 at -1080, one screen width apart.
    EXPECT_EQ(位置("大厅"), (engine::vec2{1080, 0}));
    EXPECT_FALSE(显示中("向左"));
    EXPECT_TRUE(显示中("向右"));
    // Called directly because the arrow is hidden here; the method itself must also stop at the
    // end of the row.
    场景->向左();  // the VR hall is the leftmost
    EXPECT_EQ(场景->所在场景, 2);
    按("向右");
    过(0.6f);
    EXPECT_EQ(场景->所在场景, 1);
    EXPECT_EQ(位置("大厅"), (engine::vec2{0, 0}));
    按("向右");
    过(0.6f);
    EXPECT_EQ(场景->所在场景, 3);
    EXPECT_EQ(位置("大厅"), (engine::vec2{-1080, 0}));
    EXPECT_TRUE(显示中("向左"));
    EXPECT_FALSE(显示中("向右"));
}

// Home from another hall and in again: the arcade hall is where the player stands, so it is what
// shows, not the hall left behind (uncovered when locked, its machines open to taps).
TEST_F(界面, EnteringAgainShowsTheArcadeHallWhicheverHallWasLeft) {
    for (const char* 箭头 : {"向右", "向左"}) {
        SCOPED_TRACE(箭头);
        开始();
        // The second round enters a game that has already been played, so which panels greet the
        // player can differ. Either one would be in the way of the arrow.
        if (面板打开("新闻面板")) 关掉("新闻面板");
        if (面板打开("离线收益面板")) 关掉("离线收益面板");
        按(箭头);
        过(0.6f);
        // Makes sure the hall really was left. Otherwise the check after entering again would pass
        // without proving anything.
        ASSERT_NE(位置("大厅"), (engine::vec2{0, 0}));
        场景->返回首页();
        开始();
        过(0.6f);
        EXPECT_EQ(场景->所在场景, 1);
        EXPECT_EQ(位置("大厅"), (engine::vec2{0, 0}));
        场景->返回首页();
    }
}

TEST_F(界面, LockedHallsShowTheirCoverWithThePrice) {
    开始();
    // From the arcade, left is the VR hall and right the console hall. The arcade between them has
    // no cover, so the cover must go away and come back with the other price.
    场景->向左();
    EXPECT_TRUE(显示中("待解锁蒙版"));
    EXPECT_EQ(文本("解锁房间金币文本"), "100万解锁VR厅");
    场景->向右();
    EXPECT_FALSE(显示中("待解锁蒙版"));
    场景->向右();
    EXPECT_TRUE(显示中("待解锁蒙版"));
    EXPECT_EQ(文本("解锁房间金币文本"), "10万解锁主机厅");
}

// The money must exceed the price, not just equal it: 100000 leaves the console hall locked and
// the money untouched, while 100001 unlocks it and leaves 1.
TEST_F(界面, UnlockingAHallNeedsMoreThanItsPrice) {
    struct 例 {
        int 厅;
        int 钱;
        bool 解锁;
        int 剩下;
    };
    开始();
    // For each hall the refused case comes first, because all cases share one save and an unlocked
    // hall stays unlocked.
    for (const 例& c : {例{3, 100000, false, 100000}, 例{3, 100001, true, 1}, 例{2, 1000000, false, 1000000},
                        例{2, 1000001, true, 1}}) {
        if (c.厅 == 3) 场景->进入主机厅(); else 场景->进入vr厅();
        存档().钱 = c.钱;
        按("解锁房间按钮");
        EXPECT_EQ(c.厅 == 3 ? 存档().主机房已解锁 : 存档().vr房已解锁, c.解锁) << c.钱;
        EXPECT_EQ(存档().钱, c.剩下);
        EXPECT_EQ(显示中("待解锁蒙版"), !c.解锁);
    }
    for (int 厅 : {3, 2}) {
        // Passing through the arcade makes the hall be entered afresh, so this checks what
        // entering does with the cover, not what the unlocking tap left behind.
        场景->进入街机厅();
        if (厅 == 3) 场景->进入主机厅(); else 场景->进入vr厅();
        EXPECT_FALSE(显示中("待解锁蒙版")) << "an unlocked hall has no cover";
    }
}

TEST_F(界面, ASwipeMovesOneHallPerPress) {
    开始();
    关掉("新闻面板");  // the news of a new save locks swipes until it is closed
    触摸(engine::touch_phase::began);
    触摸(engine::touch_phase::moved, 600);  // finger to the right: the hall to the left
    EXPECT_EQ(场景->所在场景, 2);
    // Far enough to swipe back, but the press has already been used. Only ended followed by began
    // allows another move.
    触摸(engine::touch_phase::moved, -600);
    EXPECT_EQ(场景->所在场景, 2) << "the same press moves only once";
    触摸(engine::touch_phase::ended);
    触摸(engine::touch_phase::began);
    // A movement that is too short does not use up the press: the 600 that follows in the same
    // press still changes the hall.
    触摸(engine::touch_phase::moved, -400);
    EXPECT_EQ(场景->所在场景, 2) << "too short";
    触摸(engine::touch_phase::moved, -600);
    EXPECT_EQ(场景->所在场景, 1);
}

// A swipe needs more than 1 on the axis within one frame. 30 pixels give 30 × 0.05 = 1.5 and move
// a hall, 20 give exactly 1.0 and do not, and the slow drag's 15 a frame give 0.75 each time,
// however far it goes in total.
TEST_F(界面, TheMouseSwipesWithItsHorizontalAxis) {
    开始();
    关掉("新闻面板");  // the news of a new save locks swipes until it is closed
    using engine::pointer_event_kind;
    // Each frame's left-button events as (kind, canvas x); the axis counts 0.05 per canvas pixel.
    struct 鼠标帧 {
        std::vector<std::pair<pointer_event_kind, float>> 事件;
    };
    // Plays the frames in order: all events of a frame are queued before the step, so press, move
    // and release can fall into the same frame, and begin_frame then readies the input for the
    // next one.
    const auto 放 = [this](const std::vector<鼠标帧>& 帧们) {
        for (const 鼠标帧& 这 : 帧们) {
            for (auto [种类, x] : 这.事件) {
                engine::pointer_event e;
                e.kind = 种类;
                e.screen = {x, 900};
                engine::input().pointer_events.push_back(e);
            }
            过(frame);
            engine::input().begin_frame();
        }
    };
    const auto 按下 = pointer_event_kind::pressed;
    const auto 移动 = pointer_event_kind::moved;
    const auto 抬起 = pointer_event_kind::released;
    struct 情形 {
        const char* 说明;
        std::vector<鼠标帧> 帧们;
        int 之后所在;
    };
    // Each case starts in the arcade, so a last column of 1 means no swipe. The last two cases
    // move 100 pixels, plenty for a swipe, but outside the time the button is down.
    const std::vector<情形> 情形们 = {
        {"a drag of 30 canvas pixels in a frame to the left", {{{{移动, 500}, {按下, 500}}}, {{{移动, 470}}}}, 3},
        {"to the right", {{{{移动, 500}, {按下, 500}}}, {{{移动, 530}}}}, 2},
        {"pressed and dragged within one frame", {{{{移动, 500}, {按下, 500}, {移动, 470}}}}, 3},
        {"20 canvas pixels is not more than 1", {{{{移动, 500}, {按下, 500}}}, {{{移动, 480}}}}, 1},
        {"a slow drag never swipes", {{{{移动, 500}, {按下, 500}}}, {{{移动, 485}}}, {{{移动, 470}}}, {{{移动, 455}}}}, 1},
        {"movement before the press in its frame is not part of it", {{{{移动, 500}}}, {{{移动, 400}, {按下, 400}}}}, 1},
        {"released before the movement ends", {{{{移动, 500}, {按下, 500}}}, {{{抬起, 500}, {移动, 400}}}}, 1},
    };
    for (const 情形& 这 : 情形们) {
        SCOPED_TRACE(这.说明);
        场景->进入街机厅();
        放(这.帧们);
        EXPECT_EQ(场景->所在场景, 这.之后所在);
        // The release gets a frame of its own, so the next case starts with a new press.
        放({{{{抬起, 500}}}});
        EXPECT_FALSE(场景->滑动已处理) << "a release ends the press";
        过(1);  // the hall's slide
    }

    场景->进入街机厅();
    // The first 30 pixels swipe to hall 3. The 70 that follow would be enough again but belong to
    // the same press.
    放({{{{移动, 500}, {按下, 500}}}, {{{移动, 470}}}, {{{移动, 400}}}});
    EXPECT_EQ(场景->所在场景, 3) << "one hall per press";
    // Release and new press, then 30 pixels to the right, which leads from hall 3 back to hall 1.
    放({{{{抬起, 400}}}, {{{按下, 400}}}, {{{移动, 430}}}});
    EXPECT_EQ(场景->所在场景, 1) << "the next press swipes again";
}

TEST_F(界面, SwipesDoNothingWhileAPanelIsOpen) {
    开始();
    关掉("新闻面板");  // the lock alone, with no panel showing
    场景->禁用滑动(true);
    触摸(engine::touch_phase::began);
    // 800 is more than the 600 that swipes elsewhere, so only the lock can be what holds the hall.
    触摸(engine::touch_phase::moved, 800);
    EXPECT_EQ(场景->所在场景, 1);
    场景->禁用滑动(false);
    // The press made under the lock is ended first; the swipe after unlocking is a new one.
    触摸(engine::touch_phase::ended);
    触摸(engine::touch_phase::began);
    触摸(engine::touch_phase::moved, 800);
    EXPECT_EQ(场景->所在场景, 2);
}

// The month's news opens over the fee panel too, which is no panel of its own: closing the news must
// not let a swipe, an arrow key or a fast drag of the fee slider change halls under it.
TEST_F(界面, ClosingAMonthsNewsOverTheFeePanelKeepsTheHallsStill) {
    开始();
    关掉("新闻面板");
    按("前台电脑");
    // One frame of a sixtieth of a second takes the timer from 179.99 past 180, where the month
    // turns and its news opens by itself.
    存档().月份计时器 = 179.99f;
    过(frame);
    ASSERT_TRUE(面板打开("新闻面板"));
    关掉("新闻面板");
    触摸(engine::touch_phase::began);
    触摸(engine::touch_phase::moved, 800);
    EXPECT_EQ(场景->所在场景, 1) << "a swipe under the fee panel";
    // Ends the blocked press, so that the later swipe is judged as a new one.
    触摸(engine::touch_phase::ended);
    按键(engine::key::left);
    EXPECT_EQ(场景->所在场景, 1) << "an arrow key under the fee panel";
    按("关闭条网费面板");
    触摸(engine::touch_phase::began);
    触摸(engine::touch_phase::moved, 800);
    EXPECT_EQ(场景->所在场景, 2) << "swipes work again once nothing shows";
}

TEST_F(界面, TheNewsIconNamesTheMonth) {
    开始();
    const char* 名称[] = {"一月新闻", "二月新闻", "三月新闻", "四月新闻", "五月新闻", "六月新闻",
                          "七月新闻", "八月新闻", "九月新闻", "十月新闻", "十一月新闻", "十二月新闻"};
    for (int 月 = 1; 月 <= 12; ++月) {
        存档().当前月份 = 月;
        场景->更新新闻图标();
        EXPECT_EQ(文本("新闻图标文本"), 名称[月 - 1]);
    }
    // Months outside 1 to 12, on either side, fall back to January instead of reading past the
    // names.
    for (int 月 : {0, 13, -1}) {
        存档().当前月份 = 月;
        场景->更新新闻图标();
        EXPECT_EQ(文本("新闻图标文本"), "一月新闻");
    }
}

TEST_F(界面, TheVendingMachineShowsOnceTheFirstFacilityIsOwned) {
    开始();
    ASSERT_FALSE(存档().设施列表.empty());
    场景->更新UI();
    EXPECT_FALSE(显示中("贩卖机"));
    // The facility is unlocked directly in the save, without a purchase, so 更新UI has to be called
    // for the HUD to follow.
    存档().设施列表.front()->已解锁 = true;
    场景->更新UI();
    EXPECT_TRUE(显示中("贩卖机"));
}

TEST_F(界面, TheFeePanelSetsTheMultiplierOnlyWhenConfirmed) {
    开始();
    EXPECT_TRUE(显示中("调整网费提示"));
    按("前台电脑");
    EXPECT_TRUE(场景->禁用滑动检测);
    EXPECT_EQ(位置("调整网费面板"), (engine::vec2{0, 0}));
    EXPECT_EQ(文本("当前网费倍率"), "100.00%");
    EXPECT_FALSE(显示中("调整网费提示"));
    // Opening the panel once is enough to retire the hint, and the preference remembers it beyond
    // this scene.
    EXPECT_EQ(engine::preferences().get("网费提示"), 1);
    auto* 网费条 = 对象("网费条").get_component<engine::slider>();
    ASSERT_NE(网费条, nullptr);
    EXPECT_FLOAT_EQ(网费条->min_value, 1);
    EXPECT_FLOAT_EQ(网费条->max_value, 5);
    // The text follows the slider at once, 2.5 giving 250.00%, while the save keeps its old
    // multiplier until the confirm button.
    网费条->set_value(2.5f);
    EXPECT_EQ(文本("当前网费倍率"), "250.00%");
    按("关闭条网费面板");
    EXPECT_DOUBLE_EQ(存档().当前网费倍率, 1.0);
    EXPECT_EQ(位置("调整网费面板"), (engine::vec2{1080, 3000}));
    EXPECT_FALSE(场景->禁用滑动检测);
    按("前台电脑");
    // Opening again sets the slider from the save, so the abandoned 2.5 does not come back.
    EXPECT_FLOAT_EQ(网费条->value(), 1);
    网费条->set_value(1.5f);
    按("调整网费按钮");
    EXPECT_DOUBLE_EQ(存档().当前网费倍率, 1.5);
    EXPECT_FALSE(场景->禁用滑动检测);
}

TEST_F(界面, TheFeeHintStaysHiddenAfterARestart) {
    开始();
    按("前台电脑");
    // Resetting the world and loading again stands for a restart: the scene is new, and only the
    // stored preference can keep the hint hidden.
    w.reset();
    载入();
    EXPECT_FALSE(显示中("调整网费提示"));
}

TEST_F(界面, TheSoundToggleSilencesBothAndBack) {
    EXPECT_TRUE(显示中("声音开"));
    EXPECT_FALSE(显示中("声音关"));
    开始();
    ASSERT_NE(音乐(), nullptr);
    EXPECT_TRUE(音乐()->playing());
    按("声音开关");
    EXPECT_EQ(engine::preferences().get("音乐"), 0);
    EXPECT_EQ(engine::preferences().get("音效"), 0);
    EXPECT_FALSE(音乐()->playing());
    EXPECT_FALSE(显示中("声音开"));
    EXPECT_TRUE(显示中("声音关"));
    按("声音开关");
    EXPECT_EQ(engine::preferences().get("音乐"), 1);
    EXPECT_EQ(engine::preferences().get("音效"), 1);
    EXPECT_TRUE(显示中("声音开"));
    EXPECT_FALSE(显示中("声音关"));
}

// A stored switch other than 0 and 1 (a hand-edited preferences file) is on, as the sound and the
// settings dialog take it: the HUD icon shows what is heard, and a tap silences it.
TEST_F(界面, TheSoundIconShowsWhatIsHeardWhateverNumberASwitchHolds) {
    struct 情形 {
        int 音乐, 音效;
        bool 有声;
    };
    // Only two zeros are silent. The negative numbers and the 2 would catch a test for "greater
    // than 0" or "equal to 1".
    const 情形 情形们[] = {{0, -5, true}, {-5, 0, true}, {0, 2, true}, {1, 0, true}, {0, 0, false}};
    for (const 情形& 这 : 情形们) {
        SCOPED_TRACE("音乐 " + std::to_string(这.音乐) + ", 音效 " + std::to_string(这.音效));
        w.reset();
        // The switches are set after the old world is gone and before loading, so the new scene
        // starts with them.
        engine::preferences().set("音乐", 这.音乐);
        engine::preferences().set("音效", 这.音效);
        载入();
        开始();
        auto* 音效 = 对象("音效").get_component<engine::audio_source>();
        ASSERT_NE(音效, nullptr);
        // Silences whatever entering the game may have started, so the effect source plays
        // afterwards only if this click was let through.
        音效->stop();
        场景->播放音效("按钮点击");
        const bool 听得到 = 音效->playing() || 音乐()->playing();
        EXPECT_EQ(听得到, 这.有声);
        EXPECT_EQ(显示中("声音开"), 听得到);
        EXPECT_EQ(显示中("声音关"), !听得到);
        // In the silent case a tap would turn the sound on, so the rest applies only to the
        // audible ones.
        if (!听得到) continue;
        按("声音开关");
        EXPECT_EQ(engine::preferences().get("音乐"), 0);
        EXPECT_EQ(engine::preferences().get("音效"), 0);
        音效->stop();
        场景->播放音效("按钮点击");
        EXPECT_FALSE(音效->playing() || 音乐()->playing());
        EXPECT_TRUE(显示中("声音关"));
    }
}

TEST_F(界面, TurningTheSoundBackOnBringsTheHallsMusicBack) {
    开始();
    ASSERT_NE(音乐(), nullptr);
    按("声音开关");
    按("声音开关");
    EXPECT_TRUE(音乐()->playing());
    // rfind with position 0 tests for a prefix. The arcade has several tracks, so only the start
    // of the path is certain.
    EXPECT_EQ(音乐()->clip->path.rfind("配乐/街机厅", 0), 0u) << 音乐()->clip->path;
    EXPECT_TRUE(场景->当前音乐协程) << "the next arcade track still follows";
    场景->向左();
    // Off in the VR hall, three seconds of silence, then on: the music must be that hall's looping
    // track, not an arcade one.
    按("声音开关");
    过(3);
    按("声音开关");
    EXPECT_TRUE(音乐()->playing());
    EXPECT_EQ(音乐()->clip->path, "配乐/vr厅1");
    EXPECT_TRUE(音乐()->loop);
}

TEST_F(界面, EachHallPlaysItsOwnMusic) {
    开始();
    ASSERT_NE(音乐(), nullptr);
    ASSERT_TRUE(音乐()->clip);
    EXPECT_EQ(音乐()->clip->path.rfind("配乐/街机厅", 0), 0u) << 音乐()->clip->path;
    EXPECT_FALSE(音乐()->loop);
    // The length is taken before leaving, to wait past the moment when the arcade's follow-up
    // would have been due.
    const float 长度 = 音乐()->clip_length();
    场景->向左();
    EXPECT_EQ(音乐()->clip->path, "配乐/vr厅1");
    EXPECT_TRUE(音乐()->loop);
    过(长度 + 1);
    EXPECT_EQ(音乐()->clip->path, "配乐/vr厅1") << "no arcade track follows once the hall changed";
    场景->向右();
    场景->向右();
    EXPECT_EQ(音乐()->clip->path, "配乐/主机厅1");
    EXPECT_EQ(日志.count(log_level::error), 0u);
}

TEST_F(界面, AnArcadeTrackIsFollowedByAnotherWhenItEnds) {
    开始();
    ASSERT_NE(音乐(), nullptr);
    const float 长度 = 音乐()->clip_length();
    ASSERT_GT(长度, 0);
    // Just past the end of the track. Any arcade track may follow, and the coroutine must be
    // waiting again for the one after it.
    过(长度 + 0.1f);
    EXPECT_TRUE(音乐()->playing());
    EXPECT_EQ(音乐()->clip->path.rfind("配乐/街机厅", 0), 0u);
    EXPECT_TRUE(场景->当前音乐协程);
}

TEST_F(界面, WhenEveryArcadeTrackIsMissingTheFollowUpsStopAfterAFewTries) {
    // The clips are gone: none cached, and an asset folder without them.
    test_workbooks::temp_folder 空;
    engine::set_asset_folder(空.path());
    // An empty folder alone is not enough: clips loaded earlier would still come from the cache.
    资源管理::按条件释放资源([](const std::string& 路径, const auto&) { return 路径.starts_with("配乐/"); });
    开始();
    EXPECT_EQ(日志次数(log_level::error, "找不到音乐: 配乐/街机厅"), 4u);  // the track and three follow-ups
    过(1);
    EXPECT_EQ(日志次数(log_level::error, "找不到音乐: 配乐/街机厅"), 4u);
    // The asset folder is a global setting, so it is put back for the tests that follow.
    engine::set_asset_folder(测试资源目录());
}
