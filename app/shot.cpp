// `arcade shot`: the game played headless for a while in fixed 1/60 s frames, on the home screen or
// in a hall, optionally by the automatic player and with a panel open, then one frame drawn
// offscreen into a PNG.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "ads/gg.h"
#include "app/commands.h"
#include "app/progress_bar.h"
#include "app/run_guards.h"
#include "panels/注册面板.h"
#include "platform/clock.h"
#include "platform/frame_driver.h"
#include "platform/sdl/offscreen.h"
#include "platform/world.h"
#include "simulation/场景设备.h"
#include "simulation/游戏启动.h"
#include "simulation/游戏场景.h"
#include "simulation/自动游玩.h"
#include "simulation/面板.h"

namespace arcade {
namespace {

constexpr float frame_seconds = 1.0f / 60;
constexpr int load_frame_limit = 600;
// Long enough for the hall's slide and a panel's opening to end.
constexpr double settle_seconds = 1.0;
// The name --open takes for the advert overlay, and how long a shot waits for an advert to load.
constexpr const char* advert_overlay = "广告画面";
constexpr double advert_wait_seconds = 30;

int fail(const std::string& message) {
    std::fprintf(stderr, "arcade shot: %s\n", message.c_str());
    return 1;
}

// The frames of a shot and what ends them early.
struct shot_frames {
    engine::sdl::offscreen_backend& backend;
    const stop_on_signals& stop;
};

void play_for(const shot_frames& run, double seconds, 自动游玩* player = nullptr, progress_bar* progress = nullptr) {
    engine::run_frames(run.backend, engine::world::current(),
                       {.frames = static_cast<std::uint64_t>(std::llround(seconds / frame_seconds)),
                        .stop = [&run] { return run.stop.requested(); },
                        .before_step = [player](std::uint64_t) {
                            if (player) player->每帧();
                        },
                        .after_frame = [progress](std::uint64_t frame) {
                            if (progress) progress->update(static_cast<double>(frame + 1) * frame_seconds);
                        }});
}

// The halls lie VR, arcade, console from left to right; the arrows slide to the neighbour.
int hall_place(int room) { return room == 2 ? 0 : room == 1 ? 1 : 2; }

// Slides from whichever hall is showing (the automatic player may have left any) to the asked one.
// Empty when it shows.
std::string go_to_hall(engine::scene_object& root, const 游戏场景& scene, int room, const shot_frames& run) {
    for (int slides = 0; slides < 2 && scene.所在场景 != room; ++slides) {
        const char* arrow = hall_place(room) < hall_place(scene.所在场景) ? "向左" : "向右";
        if (!按下按钮(root, arrow)) return std::string("the hall cannot be changed: no button ") + arrow;
        play_for(run, settle_seconds);
    }
    return scene.所在场景 == room ? std::string() : "hall " + std::to_string(room) + " cannot be reached";
}

// The panel the entry opened (news or offline earnings), or a month's news that opened while the asked
// one did, makes way for the one asked for. True when one closed.
bool close_open_panels(engine::scene_object& object, const 面板* keep = nullptr) {
    bool closed = false;
    for (面板* panel : object.get_components<面板>())
        if (panel != keep && panel->已打开()) {
            panel->关闭面板();
            closed = true;
        }
    for (engine::scene_object* child : object.children()) closed = close_open_panels(*child, keep) || closed;
    return closed;
}

bool advert_showing() {
    for (engine::scene_object* root : engine::world::current().roots())
        if (root->name() == advert_overlay && root->active_in_hierarchy()) return true;
    return false;
}

// The desktop's advert over the game, a second into its countdown: from the lucky cat's coin advert
// once one has loaded.
bool open_advert(engine::scene_object& root, const shot_frames& run) {
    gg* adverts = gg::单例();
    for (double waited = 0; adverts && !adverts->检测广告是否准备好() && waited < advert_wait_seconds;
         waited += settle_seconds)
        play_for(run, settle_seconds);
    if (!按下按钮(root, "招财猫")) return false;
    engine::scene_object* lucky_cat = 所属对象(root, "招财猫广告");
    return lucky_cat && 按下按钮(*lucky_cat, "广告2");
}

bool in_room(const 场景设备& machine, int room) {
    switch (room) {
        case 2: return dynamic_cast<const 场景设备_vr*>(&machine) != nullptr;
        case 3: return dynamic_cast<const 场景设备_主机*>(&machine) != nullptr;
        default: return dynamic_cast<const 场景设备_街机*>(&machine) != nullptr;
    }
}

场景设备* first_machine(游戏场景& scene, int room) {
    for (const auto& [id, machine] : scene.设备字典)
        if (machine && in_room(*machine, room)) return machine.get();
    return nullptr;
}

// Opens the panel as the game does, in place of any the entry opened: a menu panel as its button would,
// the machine panel for the hall's first machine as a tap on it would, the dialog as a purchase shows
// it, the advert as the lucky cat starts one. Empty when it opened.
std::string open_panel(游戏场景& scene, const std::string& name, int room, const shot_frames& run) {
    close_open_panels(*scene.g);
    if (name == advert_overlay) return open_advert(*scene.g, run) ? std::string() : "the advert did not open";
    engine::scene_object* object = scene.g->find_descendant(name);
    面板* panel = object ? object->get_component<面板>() : nullptr;
    if (!panel) return "the scene's " + name + " has no panel in this build";
    if (auto* menu = dynamic_cast<菜单面板*>(panel)) {
        scene.禁用滑动检测 = true;
        menu->打开面板();
    } else if (dynamic_cast<设备面板*>(panel)) {
        场景设备* machine = first_machine(scene, room);
        if (!machine) return "no machine in hall " + std::to_string(room) + " to open " + name + " for";
        scene.打开升级设备面板(machine);
    } else if (dynamic_cast<确认面板*>(panel)) {
        scene.显示确认弹窗(nullptr, nullptr, "温馨提示", "确定要进行此次操作吗");
    }
    play_for(run, settle_seconds);
    if (close_open_panels(*scene.g, panel)) play_for(run, settle_seconds);
    return panel->已打开() ? std::string() : name + " did not open";
}

}  // namespace

std::string panel_names() {
    std::string names;
    for (const char* name : 游戏场景::面板对象()) names.append(name).append(", ");
    return names + advert_overlay;
}

bool is_panel_name(const std::string& name) {
    for (const char* panel : 游戏场景::面板对象())
        if (name == panel) return true;
    return name == advert_overlay;
}

int run_shot(const options& common, const shot_options& shot) {
    if (shot.open_panel && !is_panel_name(*shot.open_panel))
        return fail("there is no panel " + *shot.open_panel + "; --open takes " + panel_names());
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
    游戏场景* scene = root->get_component<游戏场景>();
    if (!scene) return fail(std::string("the scene ") + 游戏场景资源路径 + " has no 游戏场景");
    if (!shot.home && !按下按钮(*root, "开始游戏")) return fail("the start button cannot be pressed");
    // The clock moves with game time so timers that read it see the minutes pass.
    engine::sdl::offscreen_backend offscreen(std::make_unique<engine::fixed_step_clock>(frame_seconds, true));
    const shot_frames run{offscreen, stop};
    自动游玩 player(*scene);
    {
        progress_bar progress("shot", shot.seconds, !shot.quiet);
        play_for(run, shot.seconds, shot.autoplay ? &player : nullptr, &progress);
    }
    // An advert the automatic player is watching covers every panel: it watches it to the end first.
    if (shot.open_panel && shot.autoplay)
        for (double waited = 0; advert_showing() && waited < advert_wait_seconds; waited += settle_seconds)
            play_for(run, settle_seconds, &player);
    if (!shot.home)
        if (const std::string why = go_to_hall(*root, *scene, shot.room, run); !why.empty()) return fail(why);
    if (shot.open_panel) {
        const std::string why = open_panel(*scene, *shot.open_panel, shot.room, run);
        if (!why.empty()) return fail(why);
    }
    if (stop.requested()) return stop.exit_status();
    if (!offscreen.capture_frame(engine::world::current(), shot.file, error)) return fail(error);
    return 0;
}

}  // namespace arcade
