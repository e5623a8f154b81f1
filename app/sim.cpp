// `arcade sim`: the real game loop headless, in fixed 1/60 s frames on a fake local clock, with or
// without the automatic player, reported as one line of JSON.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>

#include "app/commands.h"
#include "app/progress_bar.h"
#include "app/replay.h"
#include "app/run_guards.h"
#include "app/sim_report.h"
#include "data/数据.h"
#include "data/游戏存档数据.h"
#include "framework/行为管理.h"
#include "panels/注册面板.h"
#include "panels/离线收益.h"
#include "platform/clock.h"
#include "platform/folder_lock.h"
#include "platform/folders.h"
#include "platform/frame_driver.h"
#include "platform/headless_backend.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/world.h"
#include "services/存档管理.h"
#include "simulation/游戏启动.h"
#include "simulation/游戏场景.h"
#include "simulation/自动游玩.h"

namespace arcade {
namespace {

constexpr int frames_per_second = 60;
constexpr float frame_seconds = 1.0f / frames_per_second;
constexpr int load_frame_limit = 600;

// A new game starts at the same local instant every time, so the same seed gives the same game; a
// save left by an earlier run goes on from the moment that run last ran.
engine::date_time sim_start() {
    engine::date_time start = *engine::date_time::from_civil({2024, 1, 1, 9, 0, 0, 0}, engine::date_kind::local);
    存档管理* saves = 存档管理::单例();
    const std::string id(游戏存档数据::游戏存档ID);
    if (!saves || !std::filesystem::exists(saves->存档文件(id))) return start;
    // The read completes at once; the record is cached, so the game's own read gets this very object.
    auto last_ran = std::make_shared<engine::date_time>(start);
    行为管理::单例()->开启协程(saves->读取存档<游戏存档数据>(id, [last_ran](std::shared_ptr<游戏存档数据> save) {
        if (save && save->离线时间.ticks() > last_ran->ticks()) *last_ran = save->离线时间.with_kind(engine::date_kind::local);
    }));
    return *last_ran;
}

// The amount the offline panel shows at the single rate; 0 when it did not open (a new game).
int offered_offline_earnings(engine::scene_object& root) {
    engine::scene_object* panel = root.find_descendant("离线收益面板");
    const 离线收益* offline = panel ? panel->get_component<离线收益>() : nullptr;
    return offline && offline->已打开() ? offline->离线收益1 : 0;
}

// Status 1 for a run that failed, 2 for a recording that cannot be played back (a bad command line).
int fail(const std::string& message, int status = 1) {
    std::fprintf(stderr, "arcade sim: %s\n", message.c_str());
    return status;
}

// The run a recording asks for: its length and offline time, with nobody pressing but the replay.
sim_options replayed_run(const replay_header& header, bool quiet) {
    sim_options run;
    run.seconds = *header.seconds;
    run.offline_hours = header.offline_hours;
    run.quiet = quiet;
    return run;
}

// What a recording writes down of this run.
replay_header recorded_run(const options& common, const sim_options& sim) {
    replay_header header;
    header.player = !sim.autoplay ? replay_player_kind::nobody
                    : sim.strategy == 游玩策略::放置 ? replay_player_kind::idle
                                                    : replay_player_kind::greedy;
    header.seed = common.seed;
    header.seconds = sim.seconds;
    header.offline_hours = sim.offline_hours;
    return header;
}

// The run ends with a save, as quitting the game does, so the file holds the state the line reports.
void save_at_end() {
    行为管理::单例()->开启协程(存档管理::单例()->保存存档<游戏存档数据>(数据::单例()->存档数据));
}

}  // namespace

int run_sim(const options& common, const sim_options& asked) {
    replay_session replay;
    sim_options sim = asked;
    if (asked.replay) {
        std::string error;
        std::optional<replay_file> recorded = read_replay(*asked.replay, error);
        if (!recorded) return fail(error, 2);
        if (recorded->header.player == replay_player_kind::window)
            return fail(asked.replay->string() + " was recorded in the window, whose frames follow the wall clock; "
                                                 "only recordings of arcade sim play back",
                        2);
        sim = replayed_run(recorded->header, asked.quiet);
        engine::seed_random(*recorded->header.seed);
        replay.player.emplace(std::move(*recorded));
    }
    const scratch_data_folder scratch(common);
    if (!scratch.ready()) return fail(scratch.error());
    std::string lock_error;
    const auto lock = engine::folder_lock::take(engine::data_folder(), lock_error);
    if (!lock) return fail(lock_error);
    const stop_on_signals stop;
    engine::local_clock::fake_scope clock(sim_start());
    const advert_network_scope adverts(std::make_unique<engine::scripted_advert_provider>());
    const quit_at_exit quit;
    if (sim.offline_hours) engine::local_clock::advance(*sim.offline_hours * 3600.0);
    auto& world = engine::world::current();
    std::string error;
    engine::scene_object* root = 载入游戏场景(注册面板组件, error);
    if (!root) return fail(error);
    if (!等待加载完成(frame_seconds, load_frame_limit, error)) return fail("the game cannot start: " + error);
    游戏场景* scene = root->get_component<游戏场景>();
    if (!scene) return fail(std::string("the scene ") + 游戏场景资源路径 + " has no 游戏场景");
    if (!按下按钮(*root, "开始游戏")) return fail("the start button cannot be pressed");
    std::optional<int> offline_earnings;
    if (sim.offline_hours) offline_earnings = offered_offline_earnings(*root);

    // The recorder hears the presses from here on; the start press above is the run's own.
    if (sim.record) {
        replay.recorder.emplace(*sim.record, recorded_run(common, sim));
        if (!replay.recorder->ready()) return fail(replay.recorder->error());
    }
    const auto frames = replay.player ? replay.player->frames()
                                      : static_cast<std::uint64_t>(std::llround(sim.seconds * frames_per_second));
    自动游玩 player(*scene, sim.strategy);
    visit_counter visits;
    purchase_counter bought;
    bought.look(*scene->cd(), 0);
    const auto wall_start = std::chrono::steady_clock::now();
    std::uint64_t played = 0;
    bool as_recorded = replay.after_frame(0);
    {
        progress_bar progress("sim", static_cast<double>(frames) / frames_per_second, !sim.quiet);
        engine::headless_backend headless(std::make_unique<engine::fixed_step_clock>(frame_seconds, true));
        played = engine::run_frames(headless, world,
                                    {.frames = frames,
                                     .stop = [&stop, &as_recorded] { return stop.requested() || !as_recorded; },
                                     .before_step = [&](std::uint64_t) {
                                         if (sim.autoplay) player.每帧();
                                     },
                                     .after_frame = [&](std::uint64_t frame) {
                                         visits.look(*scene);
                                         const double done = static_cast<double>(frame + 1) / frames_per_second;
                                         bought.look(*scene->cd(), done);
                                         progress.update(done);
                                         as_recorded = replay.after_frame(frame + 1);
                                     }})
                     .frames;
    }
    if (!as_recorded) return fail(replay.player->difference());
    save_at_end();
    const std::string end_hash = current_state_hash();
    if (replay.player && !stop.requested() && !replay.player->finish(played, end_hash))
        return fail(replay.player->difference());
    const auto wall = std::chrono::steady_clock::now() - wall_start;

    const sim_result result{
        .game_seconds = static_cast<double>(played) / frames_per_second,
        .frames = played,
        .wall_ms = std::chrono::duration<double, std::milli>(wall).count(),
        .customers_served = visits.served(),
        .customers_angry = visits.angry(),
        .bought = bought,
        .offline_earnings = offline_earnings,
    };
    std::printf("%s\n", report_line(result, *scene->cd()).c_str());
    std::fflush(stdout);
    if (replay.recorder && !replay.recorder->finish(played, end_hash)) return fail(replay.recorder->error());
    if (stop.requested()) return stop.exit_status();
    if (const std::uint64_t failed = 存档管理::单例()->最近保存().失败次数; failed > 0)
        return fail(std::to_string(failed) + (failed == 1 ? " save" : " saves") + " could not be written");
    return 0;
}

}  // namespace arcade
