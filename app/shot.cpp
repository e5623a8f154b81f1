// `arcade shot`: the game played headless for a while in fixed 1/60 s frames, moved to a hall,
// optionally with a panel open, then one frame drawn offscreen into a PNG.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "ads/gg.h"
#include "app/commands.h"
#include "app/run_guards.h"
#include "panels/注册面板.h"
#include "platform/clock.h"
#include "platform/sdl/offscreen.h"
#include "platform/world.h"
#include "simulation/游戏启动.h"
#include "simulation/面板.h"
#include "simulation/自动游玩.h"

namespace arcade {
namespace {

constexpr float frame_seconds = 1.0f / 60;
constexpr int load_frame_limit = 600;
// Long enough for the hall's slide to end.
constexpr double settle_seconds = 1.0;
// The name --open takes for the advert overlay, and how long a shot waits for an advert to load.
constexpr const char* advert_overlay = "广告画面";
constexpr double advert_wait_seconds = 30;
// A day of play is plenty for a picture; beyond it the run only takes long.
constexpr double longest_run = 86400;

int fail(const std::string& message) {
    std::fprintf(stderr, "arcade shot: %s\n", message.c_str());
    return 1;
}

// The clock moves with game time so timers that read it see the minutes pass.
void play_for(double seconds, const stop_on_signals& stop) {
    const auto frames = static_cast<std::uint64_t>(std::llround(seconds / frame_seconds));
    for (std::uint64_t frame = 0; frame < frames && !stop.requested(); ++frame) {
        engine::local_clock::advance(frame_seconds);
        engine::world::current().step(frame_seconds);
    }
}

// The halls lie side by side; the arrows slide to the neighbour.
const char* arrow_to(int room) { return room == 2 ? "向左" : room == 3 ? "向右" : nullptr; }

// The panel the entry opened (news or offline earnings) makes way for the one asked for.
void close_open_panels(engine::scene_object& object) {
    for (面板* panel : object.get_components<面板>())
        if (panel->已打开()) panel->关闭面板();
    for (engine::scene_object* child : object.children()) close_open_panels(*child);
}

// The desktop's advert over the game, a second into its countdown: from the lucky cat's coin advert
// once one has loaded.
bool open_advert(engine::scene_object& root, const stop_on_signals& stop) {
    gg* adverts = gg::单例();
    for (double waited = 0; adverts && !adverts->检测广告是否准备好() && waited < advert_wait_seconds;
         waited += settle_seconds)
        play_for(settle_seconds, stop);
    if (!按下按钮(root, "招财猫")) return false;
    engine::scene_object* lucky_cat = 所属对象(root, "招财猫广告");
    return lucky_cat && 按下按钮(*lucky_cat, "广告2");
}

// A panel opens through its menu button, a menu panel by its own opening, any other object by that
// name is shown on top.
bool open_panel(engine::scene_object& root, const std::string& name, const stop_on_signals& stop) {
    close_open_panels(root);
    if (name == advert_overlay) return open_advert(root, stop);
    if (按下按钮(root, name)) return true;
    engine::scene_object* panel = root.find_descendant(name);
    if (!panel) return false;
    if (auto* menu = panel->get_component<菜单面板>()) {
        menu->打开面板();
        return true;
    }
    panel->set_as_last_sibling();
    panel->set_active(true);
    return true;
}

}  // namespace

int run_shot(const options& common, const shot_options& shot) {
    if (shot.seconds > longest_run) {
        std::fprintf(stderr, "arcade shot: --seconds must be at most %.0f\n", longest_run);
        return 2;
    }
    const scratch_data_folder scratch(common);
    if (!scratch.ready()) return fail(scratch.error());
    const stop_on_signals stop;
    engine::local_clock::fake_scope clock(engine::local_clock::now());
    const advert_network_scope adverts(local_adverts(true));
    const quit_at_exit quit;
    std::string error;
    engine::scene_object* root = 载入游戏场景(注册面板组件, error);
    if (!root) return fail(error);
    if (!等待加载完成(frame_seconds, load_frame_limit, error)) return fail("the game cannot start: " + error);
    if (!按下按钮(*root, "开始游戏")) return fail("the start button cannot be pressed");
    play_for(shot.seconds, stop);
    if (const char* arrow = arrow_to(shot.room)) {
        if (!按下按钮(*root, arrow)) return fail(std::string("the hall cannot be changed: no button ") + arrow);
        play_for(settle_seconds, stop);
    }
    if (shot.open_panel) {
        if (!open_panel(*root, *shot.open_panel, stop)) {
            std::fprintf(stderr, "arcade shot: no panel or button named %s\n", shot.open_panel->c_str());
            return 2;
        }
        play_for(settle_seconds, stop);
    }
    if (stop.requested()) return stop.exit_status();
    if (!engine::sdl::save_frame_png(engine::world::current(), shot.file, error)) return fail(error);
    return 0;
}

}  // namespace arcade
