// 方法's general library beyond dates: math, colours and text, the two small records, the screen,
// cursor and application settings, time scale, diagnostics, screenshots and the vibration assistant.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <unordered_set>
#include <vector>

#include "framework/行为管理.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/folders.h"
#include "platform/log.h"
#include "platform/random.h"
#include "services/方法.h"
#include "services/状态类.h"
#include "services/索引类.h"
#include "services/资源管理.h"
#include "support/workbook_maker.h"
#include "support/world_fixture.h"

namespace {

using engine::log_level;

TEST(方法数学, RoundingGoesToTheEvenNeighbourAtHalves) {
    // Halves go to the even neighbour, so 1.5 and 2.5 both give 2 while 3.5 gives 4. Rounding
    // halves away from zero would fail at 0.5, 2.5 and -0.5.
    const std::pair<float, float> 表[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-1.5f, -2}, {-0.5f, 0}, {2.4f, 2}, {2.6f, 3}};
    for (const auto& [值, 结果] : 表) EXPECT_EQ(方法::四舍五入(值), 结果) << 值;
    EXPECT_EQ(方法::四舍五入(7), 7);
    EXPECT_EQ(方法::向上取整(1.2f), 2);
    // Negative values tell true ceiling and floor from truncation and rounding away from zero:
    // -1.2 goes up to -1 and down to -2.
    EXPECT_EQ(方法::向上取整(-1.2f), -1);
    EXPECT_EQ(方法::向下取整(-1.2f), -2);
    EXPECT_EQ(方法::向下取整(5), 5);
}

TEST(方法数学, ExtremesRangesAndRoots) {
    // Empty input answers 0 rather than failing, so a caller cannot tell it from a list whose
    // extreme really is 0.
    EXPECT_EQ(方法::最大值(std::vector<int>{}), 0);
    EXPECT_EQ(方法::最小值(std::span<const float>{}), 0);
    EXPECT_EQ(方法::最大值(std::vector<int>{3, -7, 5}), 5);
    EXPECT_EQ(方法::最小值(std::vector<int>{3, -7, 5}), -7);
    EXPECT_FLOAT_EQ(方法::最大值(std::vector<float>{-1.5f, -0.5f}), -0.5f);
    EXPECT_EQ(方法::最大值(2, 9), 9);
    EXPECT_FLOAT_EQ(方法::最小值(2.5f, -1.0f), -1.0f);
    EXPECT_EQ(方法::绝对值(-4), 4);
    EXPECT_FLOAT_EQ(方法::绝对值(-0.25f), 0.25f);
    // Both ends belong to the range: this line checks the lower one and the next the upper one.
    EXPECT_TRUE(方法::在范围内(1, 1, 3));
    EXPECT_TRUE(方法::在范围内(3.0, 1.0, 3.0));
    EXPECT_FALSE(方法::在范围内(3.5f, 1.0f, 3.0f));
    EXPECT_TRUE(方法::在范围内(2.5, 0, 3)) << "mixed kinds compare as double";
    EXPECT_FALSE(方法::在范围内(-0.5f, 0, 3));
    // The integer form gives a whole number: the root of 10 is about 3.16 and the answer is 3.
    EXPECT_EQ(方法::平方根(10), 3);
    EXPECT_EQ(方法::平方根(-4), 0) << "a negative number has no root";
    EXPECT_FLOAT_EQ(方法::平方根(2.25f), 1.5f);
    EXPECT_FLOAT_EQ(方法::角度转弧度(180), 3.14159262f);
    EXPECT_FLOAT_EQ(方法::弧度转角度(1), 57.29578f);
}

TEST(方法数学, AnglesDirectionsAndDistancesInThePlane) {
    // The angle is that of the step from the first point to the second, in signed degrees: (0, 2)
    // gives 90, (-1, 0) gives 180 and (0, -2) gives -90 rather than 270.
    EXPECT_FLOAT_EQ(方法::计算角度(engine::vec2{1, 1}, engine::vec2{1, 3}), 90);
    EXPECT_FLOAT_EQ(方法::计算角度(engine::vec3{0, 0, 5}, engine::vec3{-1, 0, -5}), 180) << "z plays no part";
    EXPECT_FLOAT_EQ(方法::计算角度(engine::vec2{0, 0}, engine::vec2{0, -2}), -90);
    const engine::vec2 方向 = 方法::计算方向(engine::vec2{0, 0}, engine::vec2{3, 4});
    EXPECT_FLOAT_EQ(方向.x, 0.6f);
    EXPECT_FLOAT_EQ(方向.y, 0.8f);
    // Coinciding points have no direction; the answer must be the zero vector, not the result of
    // dividing by a zero length.
    EXPECT_EQ(方法::计算方向(engine::vec3{1, 1, 1}, engine::vec3{1, 1, 1}), (engine::vec3{}));
    EXPECT_FLOAT_EQ(方法::向量距离(engine::vec3{0, 0, 0}, engine::vec3{2, 3, 6}), 7);
    EXPECT_FLOAT_EQ(方法::向量距离(engine::vec2{1, 1}, engine::vec2{4, 5}), 5);
}

TEST(方法数学, RandomPointsStayInsideTheirRadius) {
    // A fixed seed makes the 2000 draws repeatable, so a failure can be reproduced.
    engine::seed_random(11);
    for (int i = 0; i < 2000; ++i) {
        const engine::vec3 p = 方法::获取随机点({10, 0, 0}, 2);
        // The small excess over the radius allows for float rounding, in the point itself and in
        // the distance computed from it.
        ASSERT_LE(方法::向量距离(p, engine::vec3{10, 0, 0}), 2.0001f);
        const engine::vec2 q = 方法::获取随机点2D({0, -5}, 0.5f);
        ASSERT_LE(方法::向量距离(q, engine::vec2{0, -5}), 0.50001f);
    }
}

TEST(方法数学, ARangeTextDrawsBetweenItsEnds) {
    engine::seed_random(3);
    // Both trackers start outside 1.5 to 3, on the far side, so the first draw replaces them.
    float 最小 = 10;
    float 最大 = 0;
    for (int i = 0; i < 5000; ++i) {
        const float v = 方法::在字符串区间生成随机数("1.5-3");
        ASSERT_GE(v, 1.5f);
        ASSERT_LE(v, 3.0f);
        最小 = std::min(最小, v);
        最大 = std::max(最大, v);
    }
    // With an even spread, each draw has about a 1 in 150 chance of landing within 0.01 of a given
    // end, so 5000 draws should reach both ends many times.
    EXPECT_LT(最小, 1.51f);
    EXPECT_GT(最大, 2.99f);
    // The dash is the separator, so a negative lower end cannot be written: "-1-3" is refused like
    // "1-2-3". Each refusal answers 0 and logs the offending text.
    for (const char* 坏 : {"-1-3", "5", "a-b", "1-", "1-2-3"}) {
        engine::log_capture 日志;
        EXPECT_EQ(方法::在字符串区间生成随机数(坏), 0) << 坏;
        EXPECT_TRUE(日志.contains(log_level::error, std::string("无效的区间字符串: ") + 坏)) << 坏;
    }
}

TEST(方法颜色文本, HexColoursWithAndWithoutAlpha) {
    struct 例 {
        const char* 文本;
        engine::colour 颜色;
        bool 有错;
    };
    // Six digits mean full alpha; eight carry it last, so hex 80 gives 128 / 255. One leading # is
    // optional. Faulty text gives opaque white and an error, which is how it differs from a
    // genuine FFFFFF.
    const 例 表[] = {
        {"#FFFFFF", {1, 1, 1, 1}, false},
        {"ff0000", {1, 0, 0, 1}, false},
        {"#00FF0080", {0, 1, 0, 128 / 255.0f}, false},
        {"12345", {1, 1, 1, 1}, true},
        {"##FFFFFF", {1, 1, 1, 1}, true},
        {"GG0000", {1, 1, 1, 1}, true},
        {"", {1, 1, 1, 1}, true},
    };
    for (const 例& e : 表) {
        // A new capture for each row keeps an earlier row's error from satisfying a later check.
        engine::log_capture 日志;
        EXPECT_EQ(方法::颜色转换为RGB(e.文本), e.颜色) << e.文本;
        EXPECT_EQ(日志.contains(log_level::error, "无效的颜色字符串"), e.有错) << e.文本;
    }
    EXPECT_EQ(方法::随机颜色(0.1f, 0.2f, 0.3f, 0.4f), (engine::colour{0.1f, 0.2f, 0.3f, 0.4f}));
}

TEST(方法颜色文本, RandomTextsUseLettersAndDigits) {
    const std::string s = 方法::获取随机字符串(200);
    ASSERT_EQ(s.size(), 200u);
    // The cast is needed because isalnum is undefined for negative char values.
    for (char c : s) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
    // More than 30 different characters cannot come from digits alone or from the 26 letters of a
    // single case.
    EXPECT_GT(std::set<char>(s.begin(), s.end()).size(), 30u);
    EXPECT_EQ(方法::获取随机字符串(0), "");
    EXPECT_EQ(方法::获取随机字符串(-3), "");
}

TEST(方法记录, NamedStatesAndIndices) {
    const 状态类 跑步("跑步", true, 1.5f);
    EXPECT_EQ(跑步.文本(), "跑步：开启，计时：1.50秒");
    // 0.125 is an exact tie in binary; the expected 0.13 means it rounds upward, where rounding to
    // even would print 0.12.
    EXPECT_EQ(状态类("休息", false, 0.125f).文本(), "休息：关闭，计时：0.13秒");
    const 状态类 副本 = 跑步.创建副本();
    EXPECT_EQ(副本.状态名, "跑步");
    EXPECT_TRUE(副本.开启中);
    EXPECT_EQ(副本.状态计时, 1.5f);

    EXPECT_EQ(索引类(2, 3).文本(), "(2, 3)");
    EXPECT_EQ(索引类(2, 3), 索引类(2, 3));
    EXPECT_NE(索引类(2, 3), 索引类(3, 2));
    EXPECT_EQ(索引类(2, 3).哈希(), 索引类(2, 3).哈希());
    // The hash is the exclusive or of the pair, 5 for (6, 3), so swapped pairs collide and
    // equality has to separate them.
    EXPECT_EQ(索引类(6, 3).哈希(), static_cast<std::size_t>(6 ^ 3));
    // The extra field takes no part in the comparison; only the inherited pair does.
    struct 格子 : 索引类 {
        using 索引类::索引类;
        int 颜色 = 1;
    };
    EXPECT_EQ(格子(1, 4), 索引类(1, 4)) << "a derived record with the same pair is equal";
    // The repeated pair collapses into one entry, while (1, 2) and (2, 1) both stay although they
    // share the hash 3.
    const std::unordered_set<索引类> 集合{{1, 2}, {1, 2}, {2, 1}};
    EXPECT_EQ(集合.size(), 2u);
}

// A backend with a screen whose capture writes a stand-in file.
struct 截屏后端 final : engine::backend {
    截屏后端() : engine::backend(std::make_unique<engine::fixed_step_clock>(1.0f / 60)) {}
    const char* name() const override { return "截屏"; }
    bool poll_input(engine::world&) override { return true; }
    void present(engine::world&) override {}
    // An ofstream does not create folders, and this reports success without checking the stream.
    // The tests therefore look for the file itself, which exists only if the caller made the
    // folder first.
    bool capture_frame(const engine::world&, const std::filesystem::path& 文件, std::string&) override {
        std::ofstream(文件) << "png";
        return true;
    }
};

class 方法平台 : public world_test {
protected:
    void SetUp() override {
        world_test::SetUp();
        // Display settings are shared between tests, so the state found here is copied and put
        // back in TearDown.
        保存的显示 = engine::display();
        engine::set_data_folder(数据目录.path());
        engine::set_asset_folder(资源目录.path());
        // The cache is emptied here and in TearDown so that an asset loaded from one test's
        // temporary folder is not served to another.
        资源管理::资源缓存.clear();
    }
    void TearDown() override {
        engine::display() = 保存的显示;
        engine::forget_data_folder();
        engine::set_asset_folder(engine::default_asset_folder());
        资源管理::资源缓存.clear();
        world_test::TearDown();
    }
    engine::display_state 保存的显示;
    test_workbooks::temp_folder 数据目录;
    test_workbooks::temp_folder 资源目录;
    // Capturing starts when the fixture is constructed, so lines logged during SetUp count as
    // well.
    engine::log_capture 日志;
};

// After the quit notification the scheduler is gone: its forwards answer their failure values.
TEST_F(方法平台, TheSchedulerForwardsAnswerNothingOnceTheApplicationIsQuitting) {
    // A fresh scheduler is needed before the quit notification, and the restart at the end lifts
    // the quitting state for the tests that follow.
    行为管理::重新开始();
    行为管理::单例()->onQuitting();
    int 调用 = 0;
    const auto 记 = [&调用] { ++调用; };
    EXPECT_EQ(方法::延时调用(记, 0), "");
    EXPECT_EQ(方法::延时重复调用(记, 0, 1, -1), "");
    EXPECT_EQ(方法::添加每帧调用方法(记), "");
    // The lambda is called at once, so a routine is passed rather than a function. It captures
    // nothing, so the routine does not depend on the temporary closure.
    EXPECT_EQ(方法::开启携程([]() -> engine::routine { co_return; }()), "");
    EXPECT_FALSE(方法::关闭协程("自动协程_1"));
    EXPECT_FALSE(方法::协程是否运行中("自动协程_1"));
    方法::移除每帧调用("自动方法_1");
    方法::清理每帧调用();
    方法::关闭所有协程();
    // Stepping on would expose a callback that was registered although its answer was empty.
    step(3);
    EXPECT_EQ(调用, 0);
    EXPECT_TRUE(日志.contains(engine::log_level::warning, "[单例] 应用正在退出，不再创建新实例"));
    行为管理::重新开始();
}

TEST_F(方法平台, TimeScalePauseAndFrameRate) {
    EXPECT_EQ(方法::获取游戏帧率(), 0) << "no frame yet";
    step();
    EXPECT_NEAR(方法::获取游戏帧率(), 60, 0.01);
    方法::暂停游戏(true);
    EXPECT_EQ(w.time_scale(), 0);
    // Scaled time must stay at the single frame run before the pause, while unscaled time reaches
    // 1 + 30 = 31 frames.
    step(30);
    EXPECT_NEAR(方法::获取游戏运行时间(), frame, 1e-6);
    EXPECT_NEAR(方法::获取不受缩放影响的时间(), 31 * frame, 1e-4);
    方法::暂停游戏(false);
    EXPECT_EQ(w.time_scale(), 1);
    方法::设置时间缩放(2.5f);
    EXPECT_EQ(w.time_scale(), 2.5f);
}

TEST_F(方法平台, ScreenQualityAndCursorSettingsReachThePlatform) {
    方法::设置屏幕分辨率(720, 1280, true);
    EXPECT_EQ(方法::获取屏幕分辨率(), (engine::screen_size{720, 1280}));
    EXPECT_TRUE(engine::display().fullscreen);
    方法::设置全屏模式(false);
    EXPECT_FALSE(engine::display().fullscreen);
    方法::设置目标帧率(30);
    方法::设置垂直同步(0);
    方法::设置抗锯齿级别(4);
    方法::设置屏幕休眠模式(-1);
    EXPECT_EQ(engine::display().target_frame_rate, 30);
    EXPECT_EQ(engine::display().vsync_count, 0);
    EXPECT_EQ(engine::display().antialiasing, 4);
    EXPECT_EQ(engine::display().sleep_timeout, -1);
    const auto 名称 = 方法::获取质量等级名称();
    // The check below subtracts one from the size, so an empty list has to stop the test here.
    ASSERT_FALSE(名称.empty());
    // Out-of-range levels are clamped: 99 selects the last level and -1 the first.
    方法::设置质量等级(99);
    EXPECT_EQ(方法::获取质量等级(), static_cast<int>(名称.size()) - 1);
    方法::设置质量等级(-1);
    EXPECT_EQ(方法::获取质量等级(), 0);

    方法::设置鼠标可见性(false);
    EXPECT_FALSE(engine::display().cursor_visible);
    方法::设置鼠标锁定(true);
    EXPECT_EQ(方法::获取鼠标锁定状态(), engine::cursor_lock::locked);
    // The enum form reaches confined, a state the boolean form is not asked for.
    方法::设置鼠标锁定状态(engine::cursor_lock::confined);
    EXPECT_EQ(方法::获取鼠标锁定状态(), engine::cursor_lock::confined);
    方法::设置多点触控(false);
    EXPECT_FALSE(engine::display().multi_touch);
    方法::设置鼠标位置(3, 4);
    EXPECT_TRUE(日志.contains(log_level::warning, "当前平台不支持设置鼠标位置"));

    // The file has to exist before the cursor is set. It is then found by its bare name, and the
    // recorded path has the folder but no extension.
    test_workbooks::write_text(资源目录.path() / "鼠标光标" / "手.svg",
                               R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32"/>)");
    方法::设置鼠标光标("手", {4, 2});
    ASSERT_TRUE(engine::display().cursor_image);
    EXPECT_EQ(engine::display().cursor_image->path, "鼠标光标/手");
    EXPECT_EQ(engine::display().cursor_hot_spot, (engine::vec2{4, 2}));
    方法::重置鼠标光标();
    EXPECT_FALSE(engine::display().cursor_image);
}

TEST_F(方法平台, TheDesktopAnswersPlainly) {
    EXPECT_FALSE(方法::是否为移动设备());
    方法::触发振动(0.5f, 1);
    EXPECT_EQ(方法::获取平台名称(), "Linux");
    EXPECT_FALSE(方法::获取设备名称().empty());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(方法::获取操作系统信息().rfind("Linux ", 0), 0u);
    EXPECT_FALSE(方法::获取应用程序版本().empty());
    EXPECT_FALSE(方法::获取引擎版本().empty());
    EXPECT_FALSE(方法::获取静音状态());
    // No line at all may be logged, so the vibration request above has to pass silently on this
    // platform.
    EXPECT_TRUE(日志.lines().empty());
}

TEST_F(方法平台, DiagnosticsWriteTheirLevelAndTheStack) {
    方法::打印警告("小心");
    方法::打印错误("坏了");
    EXPECT_TRUE(日志.contains(log_level::warning, "小心"));
    EXPECT_TRUE(日志.contains(log_level::error, "坏了"));
    日志.clear();
    // The exception is never thrown and carries no stack of its own, so the trace has to be taken
    // where it is reported.
    方法::打印异常(std::runtime_error("读不到"));
    ASSERT_EQ(日志.count(log_level::error), 1u);
    EXPECT_NE(日志.lines()[0].text.find("读不到\n"), std::string::npos);
    EXPECT_GT(std::count(日志.lines()[0].text.begin(), 日志.lines()[0].text.end(), '\n'), 2) << "with the stack";
    日志.clear();
    方法::打印堆栈信息();
    ASSERT_EQ(日志.count(log_level::error), 1u);
    EXPECT_FALSE(日志.lines()[0].text.empty());
}

TEST_F(方法平台, ScreenshotsGoToTheDataFolderUnderTheirTimeStamp) {
    // The fixed local time makes the file name predictable; each part is zero-padded, giving
    // 20240609_050708.
    engine::local_clock::fake_scope 时钟(*engine::date_time::from_civil({2024, 6, 9, 5, 7, 8, 0}));
    // No backend able to capture is current yet, so this first call covers the failure path.
    EXPECT_FALSE(方法::截屏("首页", 0, 0, ""));
    EXPECT_TRUE(日志.contains(log_level::error, "截图失败: "));
    截屏后端 后端;
    // Declared after the backend, the scope ends before it, so the current backend never refers to
    // a destroyed object.
    const engine::current_backend_scope 当前(后端);
    EXPECT_TRUE(方法::截屏("首页", 100, 100, ""));
    const auto 文件 = 数据目录.path() / "截图" / "首页_20240609_050708.png";
    EXPECT_TRUE(std::filesystem::exists(文件));
    EXPECT_TRUE(日志.contains(log_level::info, "截图已保存至: " + 文件.string()));
    // Neither folder level exists yet, so the call has to create both.
    const auto 别处 = 数据目录.path() / "别处" / "更深";
    EXPECT_TRUE(方法::截屏("大厅", 0, 0, 别处.string()));
    EXPECT_TRUE(std::filesystem::exists(别处 / "大厅_20240609_050708.png"));
}

TEST_F(方法平台, TheVibrationAssistantEndsAfterRealTimeEvenWhenPaused) {
    auto* 对象 = w.create_object("振动");
    auto* 助手 = 对象->add_component<方法::振动助手>();
    助手->初始化(0.5f);
    EXPECT_TRUE(对象->survives_scene_change());
    方法::暂停游戏(true);
    // The reference turns empty when the object is destroyed, which a raw pointer could not show.
    const engine::ref<engine::scene_object> 引用(对象);
    // Half a second is 30 frames at 60 per second: after 20 the object must still live, after 40
    // it must be gone. Game time stands still, so only unscaled time can end it.
    step(20);
    EXPECT_TRUE(引用);
    w.unload_scene();
    EXPECT_TRUE(引用) << "it outlives a scene change";
    step(20);
    EXPECT_FALSE(引用);
}

TEST_F(方法平台, ClearingChildrenKeepsOnlyThoseTheConditionKeeps) {
    auto* 父 = w.create_object("父");
    for (const char* 名 : {"留1", "去", "留2", "去"}) w.create_object(名, 父);
    // The condition names the children to keep; an empty condition, as used further down, keeps
    // none.
    方法::清理子集(父, [](engine::scene_object* 子) { return 子->name().starts_with("留"); });
    // The count is read only after a frame, which gives the removals time to take effect.
    step();
    ASSERT_EQ(父->child_count(), 2u);
    EXPECT_EQ(父->child(0)->name(), "留1");
    EXPECT_EQ(父->child(1)->name(), "留2");
    方法::清理子集(父, {});
    step();
    EXPECT_EQ(父->child_count(), 0u);
    方法::清理子集(nullptr, {});
}

}  // namespace

namespace {

TEST_F(方法平台, ShowingTheDataFolderWithoutAnOpenerSaysWhy) {
    // The value is copied into a string because setenv may invalidate the pointer getenv returned.
    const std::string 原PATH = std::getenv("PATH") ? std::getenv("PATH") : "";
    // PATH names only an empty temporary folder, so the opener cannot be found and no window
    // appears. It is restored before the expectation.
    setenv("PATH", 资源目录.path().c_str(), 1);
    方法::打开游戏根目录();
    setenv("PATH", 原PATH.c_str(), 1);
    EXPECT_TRUE(日志.contains(log_level::warning, "无法打开游戏根目录: cannot start xdg-open: "));
}

}  // namespace
