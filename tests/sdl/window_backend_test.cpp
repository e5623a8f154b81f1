// The real window under a virtual X display: mouse events pushed through SDL reach the game as a
// player's would — a click starts it, a drag moves the fee slider, a swipe changes halls (the same
// stretch of the canvas at every window size), Esc closes the fee panel, the wheel scrolls a list, a
// long press and a swipe reach a pointer component, F11 fills the screen, the advert overlay pays only
// when closed after its countdown — the window is sized for the display's density, the game's screen
// size, full-screen and cursor settings reach the window and the player's own changes read back, real
// mouse input answers 方法's pointer queries, `arcade play` opens the sound after its first frame is
// shown, and ending it by a close (SIGTERM or SIGINT) writes the save.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/replay.h"
#include "framework/UI组件.h"
#include "platform/display.h"
#include "platform/frame_driver.h"
#include "platform/local_advert_provider.h"
#include "platform/sdl/sprite_raster.h"
#include "platform/sdl/window_backend.h"
#include "platform/widgets.h"
#include "services/方法.h"
#include "simulation/游戏夹具.h"
#include "support/arcade_process.h"

// SDL's X11 video opens the session bus, and libdbus keeps a buffer to the end of the process; that
// is theirs, not a leak of ours, when the leak checker runs.
constexpr const char* 外部泄漏 = "leak:libdbus-1.so\n";
extern "C" const char* __lsan_default_suppressions() { return 外部泄漏; }

namespace {

namespace fs = std::filesystem;
using engine::vec2;

// A virtual X server of our own for the whole suite, large enough for a double-size window.
class virtual_display {
public:
    static virtual_display& get() {
        static virtual_display d;
        return d;
    }
    bool running() const { return pid_ > 0 && !name_.empty(); }
    const std::string& name() const { return name_; }
    const std::string& why_not() const { return why_not_; }
    ~virtual_display() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }

private:
    virtual_display() {
        int fds[2];
        if (::pipe(fds) != 0) {
            why_not_ = "no pipe for Xvfb";
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // the server goes with the test, however it ends
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "2400x2100x24", "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
        ::close(fds[0]);
        if (number.empty()) {
            why_not_ = "Xvfb did not start (is it installed?)";
            return;
        }
        name_ = ":" + number;
    }
    pid_t pid_ = -1;
    std::string name_;
    std::string why_not_;
};

// Writes down the gestures a pointer component reports.
struct 手势记录 : UI组件 {
    static constexpr std::string_view type_name = "手势记录";
    std::vector<std::string> 记录;
    void onCreated() override {
        UI组件::onCreated();
        开启所有接口();
    }
    void 当鼠标左键长按(const 事件数据*) override { 记录.push_back("左键长按"); }
    void 当鼠标离开(const 事件数据*) override { 记录.push_back("离开"); }
    void 当滑动结束(const 事件数据*, 滑动方向 方向) override {
        记录.push_back(方向 == 滑动方向::向右 ? "滑动结束:向右" : "滑动结束:其他");
    }
};

class 真实窗口 : public 游戏夹具 {
protected:
    std::unique_ptr<engine::sdl::window_backend> 窗口;
    vec2 上次{0, 0};
    bool 按着 = false;

    void SetUp() override {
        virtual_display& 屏 = virtual_display::get();
        if (!屏.running()) GTEST_SKIP() << "no virtual X display, the window is not tried: " << 屏.why_not();
        ::setenv("DISPLAY", 屏.name().c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::setenv("GDK_SCALE", "2", 1);  // what a desktop at double density tells toolkits
        游戏夹具::SetUp();
        std::string 错误;
        窗口 = engine::sdl::window_backend::open(错误);
        ASSERT_TRUE(窗口) << 错误;
        // Fixed frames on the fake clock, as the rest of the fixture steps.
        窗口->set_clock(std::make_unique<engine::fixed_step_clock>(frame, true));
        帧(2);
    }
    void TearDown() override {
        窗口.reset();
        engine::input() = {};
        engine::display() = {};
        游戏夹具::TearDown();
    }

    bool 帧(int 数 = 1) {
        return engine::run_frames(*窗口, w, {.frames = static_cast<std::uint64_t>(数)}).end != engine::frames_end::closed;
    }
    void 秒(float 数) { 帧(static_cast<int>(数 * 60 + 0.5f)); }

    // The reference-canvas point at the centre of the named object.
    vec2 中心(const std::string& 名称) {
        engine::scene_object* 对象 = 所属对象(*根, 名称);
        EXPECT_NE(对象, nullptr) << 名称;
        return 对象 ? 中心(*对象) : vec2{};
    }
    vec2 中心(const engine::scene_object& 对象) {
        const engine::rect_transform& r = *对象.rect();
        const vec2 本地 = r.rect_min() + r.size() * 0.5f;
        const engine::vec3 世界 = r.local_to_world().transform_point({本地.x, 本地.y, 0});
        return engine::sdl::canvas_mapping::of(w).to_reference({世界.x, 世界.y});
    }

    SDL_Point 窗口点(vec2 参考) {
        int x = 0, y = 0;
        SDL_RenderLogicalToWindow(SDL_GetRenderer(窗口->window()), 参考.x, 参考.y, &x, &y);
        return {x, y};
    }
    void 推(SDL_Event& e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void 按钮事件(Uint32 类型, vec2 参考) {
        const SDL_Point p = 窗口点(参考);
        SDL_Event e{};
        e.type = 类型;
        e.button.windowID = SDL_GetWindowID(窗口->window());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = 类型 == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = p.x;
        e.button.y = p.y;
        推(e);
        按着 = 类型 == SDL_MOUSEBUTTONDOWN;
        上次 = 参考;
    }
    void 移到(vec2 参考) {
        const SDL_Point p = 窗口点(参考), 前 = 窗口点(上次);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(窗口->window());
        e.motion.state = 按着 ? SDL_BUTTON_LMASK : 0;
        e.motion.x = p.x;
        e.motion.y = p.y;
        e.motion.xrel = p.x - 前.x;
        e.motion.yrel = p.y - 前.y;
        推(e);
        上次 = 参考;
    }
    void 点(const std::string& 名称) {
        const vec2 p = 中心(名称);
        移到(p);
        帧();
        按钮事件(SDL_MOUSEBUTTONDOWN, p);
        帧();
        按钮事件(SDL_MOUSEBUTTONUP, p);
        帧();
    }
    void 键(SDL_Keycode 键码) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(窗口->window());
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = 键码;
        推(e);
        帧();
    }
    std::string 文本(const std::string& 名称) {
        return 所属对象(*根, 名称)->get_component<engine::text_label>()->text;
    }
};

TEST_F(真实窗口, TheWindowIsSizedForADenseDisplay) {
    int 宽 = 0, 高 = 0, 像素宽 = 0, 像素高 = 0;
    SDL_GetWindowSize(窗口->window(), &宽, &高);
    SDL_GetRendererOutputSize(SDL_GetRenderer(窗口->window()), &像素宽, &像素高);
    // Twice the desktop's standard density: the canvas is drawn pixel for pixel.
    EXPECT_EQ(像素宽, 1080);
    EXPECT_EQ(像素高, 1920);
}

// The window is drawn in memory by the renderer the screenshots use; no GL driver (tens of
// megabytes resident) is loaded to present it.
TEST_F(真实窗口, TheWindowIsDrawnWithoutAGraphicsDriver) {
    SDL_RendererInfo 信息{};
    ASSERT_EQ(SDL_GetRendererInfo(SDL_GetRenderer(窗口->window()), &信息), 0) << SDL_GetError();
    EXPECT_STREQ(信息.name, "software");
    std::ifstream 映射("/proc/self/maps");
    for (std::string 行; std::getline(映射, 行);)
        for (const char* 驱动 : {"libGL", "libEGL", "/dri/", "libLLVM"})
            EXPECT_EQ(行.find(驱动), std::string::npos) << 行;
}

// The pixels in which the window differs from a screenshot of the same moment at its size.
int 与截图不同的像素(SDL_Surface& 窗口画面, const engine::world& w) {
    engine::sdl::surface_ptr 截图(
        SDL_CreateRGBSurfaceWithFormat(0, 窗口画面.w, 窗口画面.h, 32, SDL_PIXELFORMAT_ARGB8888));
    engine::sdl::scene_renderer(截图.get()).draw(w);
    engine::sdl::surface_ptr 所见(SDL_ConvertSurfaceFormat(&窗口画面, SDL_PIXELFORMAT_ARGB8888, 0));
    int 不同 = 0;
    for (int y = 0; y < 截图->h; ++y) {
        const auto* 行一 = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(所见->pixels) + y * 所见->pitch);
        const auto* 行二 = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(截图->pixels) + y * 截图->pitch);
        for (int x = 0; x < 截图->w; ++x) 不同 += (行一[x] & 0xFFFFFF) != (行二[x] & 0xFFFFFF);
    }
    return 不同;
}

// What the window shows, pixel for pixel, is what a screenshot of the same moment shows.
TEST_F(真实窗口, TheWindowShowsTheFrameAScreenshotShows) {
    点("开始游戏");
    SDL_Surface* 窗口画面 = SDL_GetWindowSurface(窗口->window());
    ASSERT_NE(窗口画面, nullptr) << SDL_GetError();
    ASSERT_EQ(窗口画面->w, 1080);
    ASSERT_EQ(窗口画面->h, 1920);
    EXPECT_EQ(与截图不同的像素(*窗口画面, w), 0);
}

// A resize gives the window a new surface from SDL; the frame follows it at the new size, and once
// the new scale has held, shows what a screenshot of that size shows.
TEST_F(真实窗口, AResizedWindowShowsTheFrameDrawnForItsNewSize) {
    点("开始游戏");
    SDL_SetWindowSize(窗口->window(), 540, 960);
    帧(12);  // sprites are rasterized for a new scale after it has held for ten frames
    SDL_Surface* 窗口画面 = SDL_GetWindowSurface(窗口->window());
    ASSERT_NE(窗口画面, nullptr) << SDL_GetError();
    ASSERT_EQ(窗口画面->w, 540);
    ASSERT_EQ(窗口画面->h, 960);
    EXPECT_EQ(与截图不同的像素(*窗口画面, w), 0);
}

// The software renderer does not wait for the display; with vertical sync on, the window keeps its
// frames to the display's rate itself.
TEST_F(真实窗口, WithVerticalSyncOnAFrameLastsAtLeastOneRefresh) {
    SDL_DisplayMode 模式{};
    const int 刷新率 = SDL_GetCurrentDisplayMode(0, &模式) == 0 && 模式.refresh_rate > 0 ? 模式.refresh_rate : 60;
    方法::设置垂直同步(1);
    帧();
    const auto 开始 = std::chrono::steady_clock::now();
    帧(12);
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - 开始).count(), 11.0 / 刷新率);
}

TEST_F(真实窗口, F11TogglesFullScreen) {
    const auto 全屏 = [this] { return (SDL_GetWindowFlags(窗口->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };
    EXPECT_FALSE(全屏());
    键(SDLK_F11);
    EXPECT_TRUE(全屏());
    键(SDLK_F11);
    EXPECT_FALSE(全屏());
}

TEST_F(真实窗口, AClickOnStartEntersTheArcade) {
    EXPECT_EQ(场景->所在场景, 0);
    点("开始游戏");
    EXPECT_EQ(场景->所在场景, 1);
}

// What `play --record` writes: the person's click with the frame it came in, and the save's hash after it.
TEST_F(真实窗口, ARecordingWritesDownAClickWithItsFrameAndTheHashAfterIt) {
    const fs::path 文件 = 数据目录 / "window.replay";
    {
        arcade::replay_header 头;
        头.player = arcade::replay_player_kind::window;
        arcade::replay_recorder 记录(文件, 头);
        ASSERT_TRUE(记录.ready()) << 记录.error();
        // The frames step as `arcade play` steps them, the recorder told after each.
        std::uint64_t 帧数 = 0;
        记录.after_frame(0);
        const auto 记着走一帧 = [&] {
            engine::run_frames(*窗口, w, {.frames = 1, .after_frame = [&](std::uint64_t) { 记录.after_frame(++帧数); }});
        };
        const vec2 开始 = 中心("开始游戏");
        移到(开始);
        记着走一帧();
        按钮事件(SDL_MOUSEBUTTONDOWN, 开始);
        记着走一帧();
        按钮事件(SDL_MOUSEBUTTONUP, 开始);  // the click comes in the third frame
        记着走一帧();
        ASSERT_TRUE(记录.finish(帧数, arcade::current_state_hash())) << 记录.error();
    }
    EXPECT_EQ(场景->所在场景, 1);
    std::string 错误;
    const std::optional<arcade::replay_file> 读回 = arcade::read_replay(文件, 错误);
    ASSERT_TRUE(读回) << 错误;
    EXPECT_EQ(读回->header.player, arcade::replay_player_kind::window);
    ASSERT_EQ(读回->presses.size(), 1u);
    EXPECT_EQ(读回->presses[0].frame, 3u);
    EXPECT_TRUE(arcade::path_text(读回->presses[0].path).ends_with("/开始游戏")) << arcade::path_text(读回->presses[0].path);
    EXPECT_NE(arcade::button_at(读回->presses[0].path), nullptr);
    ASSERT_EQ(读回->hashes.size(), 1u);
    EXPECT_EQ(读回->hashes[0].frame, 3u);
    EXPECT_EQ(读回->frames, 3u);
    EXPECT_EQ(读回->end_hash, arcade::current_state_hash());
}

TEST_F(真实窗口, DraggingTheFeeSliderChangesTheShownPercentageAndEscClosesThePanel) {
    点("开始游戏");
    键(SDLK_ESCAPE);  // the news a new game opens on
    点("前台电脑");
    ASSERT_EQ(所属对象(*根, "调整网费面板")->rect()->anchored_position, (vec2{0, 0}));
    EXPECT_EQ(文本("当前网费倍率"), "100.00%");
    const vec2 把手 = 中心("网费条把手");
    移到(把手);
    按钮事件(SDL_MOUSEBUTTONDOWN, 把手);
    帧();
    for (int i = 1; i <= 8; ++i) {
        移到(把手 + vec2{40.0f * i, 3});
        帧();
    }
    按钮事件(SDL_MOUSEBUTTONUP, 上次);
    帧();
    // 320 of the slider's 640 pixels: halfway from 1 to 5.
    EXPECT_EQ(文本("当前网费倍率"), "300.00%");
    EXPECT_NEAR(中心("网费条把手").x, 把手.x + 320, 2);
    键(SDLK_ESCAPE);
    EXPECT_EQ(所属对象(*根, "调整网费面板")->rect()->anchored_position, (vec2{1080, 3000}));
    EXPECT_DOUBLE_EQ(存档().当前网费倍率, 1.0);  // as the close button: the fee stays
    EXPECT_FALSE(场景->禁用滑动检测);
}

TEST_F(真实窗口, AMouseSwipeAndTheArrowKeysSwitchHalls) {
    点("开始游戏");
    键(SDLK_ESCAPE);  // the news a new game opens on
    const vec2 起{300, 1250};
    移到(起);
    帧();
    按钮事件(SDL_MOUSEBUTTONDOWN, 起);
    帧();
    移到(起 + vec2{120, 0});
    帧();
    移到(起 + vec2{400, 0});
    帧();
    按钮事件(SDL_MOUSEBUTTONUP, 上次);
    帧();
    EXPECT_EQ(场景->所在场景, 2);  // a swipe to the right shows the hall to the left
    秒(0.6f);
    键(SDLK_RIGHT);
    EXPECT_EQ(场景->所在场景, 1);
    键(SDLK_RIGHT);
    EXPECT_EQ(场景->所在场景, 3);
}

// The mouse axis counts canvas pixels: the same stretch of the picture swipes in a small window and
// in a large one, and a slow drag swipes in neither.
TEST_F(真实窗口, ASwipeIsTheSameStretchOfTheCanvasAtEveryWindowSize) {
    点("开始游戏");
    键(SDLK_ESCAPE);  // the news a new game opens on
    const vec2 起{300, 1250};
    const auto 拖 = [&](float 每帧, int 帧数) {
        // A release over a machine is a tap on it, and the panel it opens locks swipes.
        for (int i = 0; i < 3 && (场景->禁用滑动检测 || 场景->有面板打开()); ++i) 键(SDLK_ESCAPE);
        场景->进入街机厅();
        移到(起);
        帧();
        按钮事件(SDL_MOUSEBUTTONDOWN, 起);
        帧();
        for (int i = 1; i <= 帧数; ++i) {
            移到(起 + vec2{每帧 * float(i), 0});
            帧();
        }
        按钮事件(SDL_MOUSEBUTTONUP, 上次);
        帧();
        return 场景->所在场景;
    };
    for (const SDL_Point 大小 : {SDL_Point{540, 960}, SDL_Point{810, 1440}, SDL_Point{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(大小.x) + "x" + std::to_string(大小.y));
        SDL_SetWindowSize(窗口->window(), 大小.x, 大小.y);
        帧();
        int 宽 = 0, 高 = 0;
        SDL_GetWindowSize(窗口->window(), &宽, &高);
        ASSERT_EQ(宽, 大小.x);
        EXPECT_EQ(拖(30, 1), 2) << "30 canvas pixels in a frame swipe (more than 20)";
        EXPECT_EQ(拖(-30, 1), 3);
        EXPECT_EQ(拖(15, 8), 1) << "15 canvas pixels a frame never do";
    }
}

// The desktop's advert network in the window: the overlay stands over the game and takes the
// player's real clicks; closing it after the countdown pays, skipping it before does not.
class 真实窗口广告 : public 真实窗口 {
protected:
    void SetUp() override {
        真实窗口::SetUp();
        if (IsSkipped()) return;
        engine::local_advert_settings 本地;
        本地.load_seconds = 0.1f;
        本地.watch_seconds = 0.25f;
        本地.overlay_template = "预制体/广告画面";
        engine::set_advert_network(std::make_unique<engine::local_advert_provider>(本地, 1));
        广告网络 = nullptr;  // the fixture's scripted network is gone
        gg::单例()->初始化广告();
        点("开始游戏");
        键(SDLK_ESCAPE);  // the news a new game opens on
        点("招财猫");
        秒(0.2f);  // the advert loads
    }
    // The centre of a button of the overlay, which sits on a canvas of its own.
    vec2 广告按钮(const char* 名称) {
        for (engine::scene_object* 顶 : w.roots())
            if (engine::scene_object* 对象 = 顶->name() == 名称 ? 顶 : 顶->find_descendant(名称))
                if (对象->active_in_hierarchy()) return 中心(*对象);
        ADD_FAILURE() << "no shown " << 名称;
        return {};
    }
    // The lucky-cat panel's advert button.
    void 点招财猫(const char* 名称) {
        engine::scene_object* 面板 = 所属对象(*根, "招财猫广告");
        engine::scene_object* 按钮 = 面板 ? 所属对象(*面板, 名称) : nullptr;
        ASSERT_NE(按钮, nullptr) << 名称;
        点在(中心(*按钮));
    }
    void 点广告(const char* 名称) { 点在(广告按钮(名称)); }
    void 点在(vec2 p) {
        移到(p);
        帧();
        按钮事件(SDL_MOUSEBUTTONDOWN, p);
        帧();
        按钮事件(SDL_MOUSEBUTTONUP, p);
        帧(3);  // the network's events, then the reward a frame later
    }
};

TEST_F(真实窗口广告, ClosingTheOverlayAfterItsCountdownPays) {
    ASSERT_TRUE(gg::单例()->检测广告是否准备好());
    点招财猫("广告1");
    秒(0.4f);
    EXPECT_FALSE(存档().自动拾取网费) << "nothing before the overlay is closed";
    点广告(engine::local_advert_provider::close_button);
    EXPECT_TRUE(存档().自动拾取网费);
}

TEST_F(真实窗口广告, SkippingTheOverlayBeforeItsEndPaysNothing) {
    点招财猫("广告1");
    点广告(engine::local_advert_provider::skip_button);
    秒(0.4f);
    EXPECT_FALSE(存档().自动拾取网费);
    EXPECT_TRUE(日志.contains(engine::log_level::info, "广告播放结束，开始预加载下一个广告"));
}

TEST_F(真实窗口, TheWheelScrollsAListUnderThePointer) {
    engine::scene_object* 列表 = w.create_object("测试列表", 根, true);
    列表->rect()->size_delta = {600, 400};
    列表->add_component<engine::image>();
    列表->add_component<engine::scroll_view>()->content = "测试内容";
    engine::scene_object* 内容 = w.create_object("测试内容", 列表, true);
    engine::rect_transform& 内容框 = *内容->rect();
    内容框.anchor_min = 内容框.anchor_max = 内容框.pivot = {0.5f, 1};
    内容框.size_delta = {560, 1200};
    移到(中心(*列表));
    帧();
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = SDL_GetWindowID(窗口->window());
    e.wheel.y = -2;
    e.wheel.preciseY = -2;
    推(e);
    帧();
    EXPECT_FLOAT_EQ(内容框.anchored_position.y, 2 * engine::scroll_view::wheel_step);
}

TEST_F(真实窗口, ALongPressAndASwipeReachAPointerComponentAndLeavingTheWindowEndsItsHover) {
    engine::scene_object* 区 = w.create_object("手势区", 根, true);
    区->rect()->size_delta = {600, 600};
    区->add_component<engine::image>()->tint = {1, 1, 1, 0.2f};
    auto* 记 = 区->add_component<手势记录>();
    const vec2 心 = 中心("手势区");
    移到(心);
    按钮事件(SDL_MOUSEBUTTONDOWN, 心);
    秒(0.9f);
    按钮事件(SDL_MOUSEBUTTONUP, 心);
    帧();
    EXPECT_EQ(记->记录, (std::vector<std::string>{"左键长按"}));
    按钮事件(SDL_MOUSEBUTTONDOWN, 心);
    帧();
    for (int i = 1; i <= 4; ++i) {
        移到(心 + vec2{50.0f * i, 0});
        帧();
    }
    按钮事件(SDL_MOUSEBUTTONUP, 上次);
    帧();
    EXPECT_EQ(记->记录, (std::vector<std::string>{"左键长按", "滑动结束:向右"}));
    SDL_Event 离开{};
    离开.type = SDL_WINDOWEVENT;
    离开.window.windowID = SDL_GetWindowID(窗口->window());
    离开.window.event = SDL_WINDOWEVENT_LEAVE;
    推(离开);
    帧();
    EXPECT_EQ(记->记录, (std::vector<std::string>{"左键长按", "滑动结束:向右", "离开"}));
}

TEST_F(真实窗口, TheGamesScreenSizeFullScreenAndVerticalSyncReachTheWindowAndThePlayersChangesReadBack) {
    const auto 像素 = [this] {
        int 宽 = 0, 高 = 0;
        SDL_GetWindowSizeInPixels(窗口->window(), &宽, &高);
        return engine::screen_size{宽, 高};
    };
    const auto 全屏 = [this] { return (SDL_GetWindowFlags(窗口->window()) & SDL_WINDOW_FULLSCREEN) != 0; };
    EXPECT_EQ(方法::获取屏幕分辨率(), (engine::screen_size{1080, 1920})) << "the window as it opened";
    方法::设置屏幕分辨率(720, 1280, false);
    帧();
    EXPECT_EQ(像素(), (engine::screen_size{720, 1280}));
    EXPECT_EQ(方法::获取屏幕分辨率(), (engine::screen_size{720, 1280}));
    SDL_SetWindowSize(窗口->window(), 600, 1000);
    帧();
    EXPECT_EQ(方法::获取屏幕分辨率(), (engine::screen_size{600, 1000})) << "a window the player resized reads back";
    方法::设置屏幕分辨率(0, 1280, false);
    帧();
    EXPECT_EQ(像素(), (engine::screen_size{600, 1000})) << "a size without pixels is refused";
    EXPECT_EQ(方法::获取屏幕分辨率(), (engine::screen_size{600, 1000}));
    方法::设置全屏模式(true);
    帧();
    EXPECT_TRUE(全屏());
    EXPECT_TRUE(engine::display().fullscreen);
    EXPECT_EQ(方法::获取屏幕分辨率(), 像素()) << "full screen is as large as the screen";
    键(SDLK_F11);
    EXPECT_FALSE(全屏());
    EXPECT_FALSE(engine::display().fullscreen) << "the player's F11 reads back";
    方法::设置屏幕分辨率(720, 1280, true);
    帧();
    EXPECT_TRUE(全屏());

    const auto 等待消隐 = [this] {
        SDL_RendererInfo 信息{};
        SDL_GetRendererInfo(SDL_GetRenderer(窗口->window()), &信息);
        return (信息.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    };
    方法::设置垂直同步(0);
    帧();
    EXPECT_FALSE(等待消隐());
    方法::设置垂直同步(2);
    帧();
    EXPECT_TRUE(等待消隐());
}

TEST_F(真实窗口, TheCursorIsShownLockedAndDrawnAsTheGameAsks) {
    方法::设置鼠标可见(false);
    帧();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    方法::设置鼠标可见性(true);
    帧();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

    方法::设置鼠标锁定(true);
    帧();
    EXPECT_TRUE(SDL_GetRelativeMouseMode());
    EXPECT_EQ(方法::获取鼠标锁定状态(), engine::cursor_lock::locked);
    方法::设置鼠标锁定状态(engine::cursor_lock::confined);
    帧();
    EXPECT_FALSE(SDL_GetRelativeMouseMode());
    EXPECT_TRUE(SDL_GetWindowMouseGrab(窗口->window()));
    EXPECT_EQ(方法::获取鼠标锁定状态(), engine::cursor_lock::confined);
    方法::设置鼠标锁定(false);
    帧();
    EXPECT_FALSE(SDL_GetWindowMouseGrab(窗口->window()));

    SDL_Surface* 图 = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(图, nullptr);
    SDL_FillRect(图, nullptr, SDL_MapRGBA(图->format, 255, 0, 0, 255));
    const fs::path 文件 = fs::temp_directory_path() / ("arcade_cursor_" + std::to_string(::getpid()) + ".png");
    ASSERT_EQ(IMG_SavePNG(图, 文件.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(图);
    auto 贴图 = std::make_shared<engine::texture>(engine::texture{"鼠标光标/箭头", file_text(文件), {16, 16}});
    fs::remove(文件);
    engine::display().cursor_image = 贴图;
    engine::display().cursor_hot_spot = {40, 3};  // beyond the image: kept on its edge
    帧();
    EXPECT_NE(SDL_GetCursor(), SDL_GetDefaultCursor());
    方法::重置鼠标光标();
    帧();
    EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor());
    engine::display().cursor_image = std::make_shared<engine::texture>(engine::texture{"鼠标光标/坏", "not a picture", {}});
    帧();
    EXPECT_EQ(SDL_GetCursor(), SDL_GetDefaultCursor()) << "an image that does not decode leaves the arrow";
}

TEST_F(真实窗口, RealMouseInputAnswersThePointerQueries) {
    engine::scene_object* 区 = w.create_object("悬停区", 根, true);
    区->rect()->size_delta = {300, 300};
    区->add_component<engine::image>();
    const vec2 心 = 中心(*区);
    移到(心);
    帧();
    EXPECT_EQ(方法::获取鼠标位置(), (vec2{心.x, 1920 - 心.y})) << "canvas pixels from the lower-left corner";
    EXPECT_EQ(方法::获取鼠标悬停对象2D(-1), 区);
    EXPECT_FALSE(方法::获取鼠标按下(0));
    按钮事件(SDL_MOUSEBUTTONDOWN, 心);
    帧();
    EXPECT_TRUE(方法::检测点击输入(0));
    EXPECT_EQ(方法::获取鼠标点击对象2D(0, -1), 区);
    帧();
    EXPECT_TRUE(方法::获取鼠标按下(0));
    EXPECT_FALSE(方法::检测点击输入(0));
    按钮事件(SDL_MOUSEBUTTONUP, 心);
    帧();
    EXPECT_TRUE(方法::获取鼠标抬起(0));
    EXPECT_FALSE(方法::获取鼠标按下(0));
    区->set_active(false);
    EXPECT_NE(方法::获取鼠标悬停对象2D(-1), 区) << "what is shown now is hit";
}

// `arcade play` itself, as a process on the virtual display with its stderr in a file.
class 游戏进程 {
public:
    explicit 游戏进程(const std::string& 名) : 目录(fs::temp_directory_path() / ("arcade_" + 名 + "_" + std::to_string(::getpid()))) {
        fs::remove_all(目录);
        fs::create_directories(目录);
        const fs::path 泄漏规则 = 目录 / "lsan.supp";
        std::FILE* 规则 = std::fopen(泄漏规则.c_str(), "w");
        if (!规则) return;
        std::fputs(外部泄漏, 规则);
        std::fclose(规则);
        进程 = ::fork();
        if (进程 == 0) {
            const char* 已有 = std::getenv("LSAN_OPTIONS");
            ::setenv("LSAN_OPTIONS", ((已有 ? std::string(已有) + ":" : "") + "suppressions=" + 泄漏规则.string()).c_str(), 1);
            ::setenv("DISPLAY", virtual_display::get().name().c_str(), 1);
            ::setenv("SDL_VIDEODRIVER", "x11", 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            std::freopen(错误输出().c_str(), "w", stderr);
            const std::string 数据 = (目录 / "data").string();
            ::execl(ARCADE_BINARY_DIR "/arcade", "arcade", "play", "--data-dir", 数据.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~游戏进程() {
        if (进程 > 0 && !已结束) 结束(SIGTERM);
        fs::remove_all(目录);
    }
    bool 已开始() const { return 进程 > 0; }
    fs::path 错误输出() const { return 目录 / "err"; }
    std::string 日志() const { return file_text(错误输出()); }
    // Whether the log shows the text within fifteen seconds.
    bool 等到(const std::string& 文字) const {
        for (int i = 0; i < 300; ++i) {
            if (日志().find(文字) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // The exit status after the signal.
    int 结束(int 信号) {
        ::kill(进程, 信号);
        int 状态 = 0;
        if (::waitpid(进程, &状态, 0) != 进程) return -1;
        已结束 = true;
        return 状态;
    }

    const fs::path 目录;

private:
    pid_t 进程 = -1;
    bool 已结束 = false;
};

// SDL turns SIGINT and SIGTERM into a close of the window, and the way out saves.
class 关闭窗口 : public ::testing::TestWithParam<int> {};

TEST_P(关闭窗口, EndingThePlayWritesTheSave) {
    virtual_display& 屏 = virtual_display::get();
    if (!屏.running()) GTEST_SKIP() << "no virtual X display, the window is not tried: " << 屏.why_not();
    游戏进程 游戏("close_" + std::to_string(GetParam()));
    ASSERT_TRUE(游戏.已开始());
    const bool 已加载 = 游戏.等到("加载完毕");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const int 状态 = 游戏.结束(GetParam());
    EXPECT_TRUE(已加载) << 游戏.日志();
    EXPECT_TRUE(WIFEXITED(状态) && WEXITSTATUS(状态) == 0) << 游戏.日志();
    const fs::path 存档 = 游戏.目录 / "data" / "存档" / "游戏存档" / "游戏存档.save";
    ASSERT_TRUE(fs::exists(存档)) << 游戏.日志();
    const arcade_run 检查 = run_arcade_process({"save", "check", 存档.string()});
    EXPECT_EQ(检查.status, 0) << 检查.out << 检查.err;
}

// Opening the sound may stall while SDL probes a device: the player sees the first frame before.
TEST(游戏窗口, TheSoundOpensAfterTheFirstFrameIsShown) {
    virtual_display& 屏 = virtual_display::get();
    if (!屏.running()) GTEST_SKIP() << "no virtual X display, the window is not tried: " << 屏.why_not();
    游戏进程 游戏("sound_order");
    ASSERT_TRUE(游戏.已开始());
    ASSERT_TRUE(游戏.等到("sound output opened")) << 游戏.日志();
    const std::string 日志 = 游戏.日志();
    const std::size_t 首帧 = 日志.find("first frame presented");
    ASSERT_NE(首帧, std::string::npos) << 日志;
    EXPECT_LT(首帧, 日志.find("sound output opened")) << 日志;
}

INSTANTIATE_TEST_SUITE_P(信号, 关闭窗口, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGTERM ? "SIGTERM" : "SIGINT"; });

}  // namespace
