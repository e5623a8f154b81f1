// `arcade play` (the default command): the game in a window, started the way every backend starts
// it; a game that cannot start shows why in the window and exits with status 1 once it is closed.
// Every way out of a running game (closing the window, SIGINT or SIGTERM, which SDL turns into a
// close, the game's own quit button) saves first, so a desktop player never loses the last minute.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <memory>
#include <string>
#include <utility>

#include "app/commands.h"
#include "app/replay.h"
#include "app/run_guards.h"
#include "panels/注册面板.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/frame_driver.h"
#include "platform/sdl/display.h"
#include "platform/sdl/window_backend.h"
#include "platform/world.h"
#include "simulation/游戏启动.h"
#include "simulation/游戏场景.h"

namespace arcade {
namespace {

constexpr float load_frame_seconds = 1.0f / 60;
constexpr int load_frame_limit = 600;

// The scene controller of the started game, or nothing with the reason.
游戏场景* start_game(std::string& error) {
    engine::scene_object* root = 载入游戏场景(注册面板组件, error);
    if (!root) return nullptr;
    if (!等待加载完成(load_frame_seconds, load_frame_limit, error)) {
        error = "the game cannot start: " + error;
        return nullptr;
    }
    if (auto* scene = root->get_component<游戏场景>()) return scene;
    error = std::string("the scene ") + 游戏场景资源路径 + " has no 游戏场景";
    return nullptr;
}

// Sound from the first shown frame for as long as the window is open; without a device the game
// plays silently. SDL may probe a device for a tenth of a second, and the player should see the game
// meanwhile; what started sounding before is taken over when the sound opens.
class mixer_while_playing {
public:
    explicit mixer_while_playing(engine::backend& window) : window_(window) {}
    ~mixer_while_playing() {
        if (opened_) engine::set_audio_backend(nullptr);
    }
    mixer_while_playing(const mixer_while_playing&) = delete;
    mixer_while_playing& operator=(const mixer_while_playing&) = delete;

    void open() {
        if (std::exchange(opened_, true)) return;
        engine::set_audio_backend(window_.open_audio());
    }

private:
    engine::backend& window_;
    bool opened_ = false;
};

}  // namespace

int run_play(const options& common, const play_options& play) {
    std::string error = engine::sdl::why_no_display();
    std::unique_ptr<engine::sdl::window_backend> window;
    if (error.empty()) window = engine::sdl::window_backend::open(error);
    if (window) error = engine::sdl::why_no_display();
    if (!error.empty()) {
        std::fprintf(stderr, "arcade play: %s\n", error.c_str());
        return 1;
    }
    mixer_while_playing sound(*window);
    const advert_network_scope adverts(local_adverts());
    const quit_at_exit quit;
    const engine::ref<游戏场景> scene = start_game(error);
    if (!scene) {
        std::fprintf(stderr, "arcade play: %s\n", error.c_str());
        window->show_until_closed(error);
        return 1;
    }
    std::optional<replay_recorder> recorder;
    if (play.record) {
        replay_header header;
        header.player = replay_player_kind::window;
        header.seed = common.seed;
        recorder.emplace(*play.record, header);
        if (!recorder->ready()) {
            std::fprintf(stderr, "arcade play: %s\n", recorder->error().c_str());
            return 1;
        }
        recorder->after_frame(0);
    }
    // Until the window closes or the game asks to quit.
    const std::uint64_t frames =
        engine::run_frames(*window, engine::world::current(),
                           {.stop = engine::quit_requested,
                            .after_frame = [&recorder, &sound](std::uint64_t frame) {
                                sound.open();
                                if (recorder) recorder->after_frame(frame + 1);
                            }})
            .frames;
    if (scene) scene->保存游戏();
    if (recorder && !recorder->finish(frames, current_state_hash())) {
        std::fprintf(stderr, "arcade play: %s\n", recorder->error().c_str());
        return 1;
    }
    return 0;
}

}  // namespace arcade
