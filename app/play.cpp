// `arcade play` (the default command): the game in a window, started the way every backend starts
// it; a game that cannot start shows why in the window and exits with status 1 once it is closed.
#include <cstdio>
#include <memory>
#include <string>

#include "app/commands.h"
#include "app/run_guards.h"
#include "panels/注册面板.h"
#include "platform/audio.h"
#include "platform/link_opener.h"
#include "platform/sdl/display.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/window_backend.h"
#include "platform/world.h"
#include "panels/注册面板.h"
#include "simulation/游戏启动.h"

namespace arcade {
namespace {

constexpr float load_frame_seconds = 1.0f / 60;
constexpr int load_frame_limit = 600;

bool start_game(std::string& error) {
    if (!载入游戏场景(注册面板组件, error)) return false;
    if (等待加载完成(load_frame_seconds, load_frame_limit, error)) return true;
    error = "the game cannot start: " + error;
    return false;
}

// Sound for as long as the window is open; without a device the game plays silently.
struct mixer_while_playing {
    mixer_while_playing() { engine::set_audio_backend(engine::sdl::open_mixer_backend()); }
    ~mixer_while_playing() { engine::set_audio_backend(nullptr); }
    mixer_while_playing(const mixer_while_playing&) = delete;
    mixer_while_playing& operator=(const mixer_while_playing&) = delete;
};

}  // namespace

int run_play(const options&) {
    std::string error = engine::sdl::why_no_display();
    std::unique_ptr<engine::sdl::window_backend> window;
    if (error.empty()) window = engine::sdl::window_backend::open(error);
    if (window) error = engine::sdl::why_no_display();
    if (!error.empty()) {
        std::fprintf(stderr, "arcade play: %s\n", error.c_str());
        return 1;
    }
    const mixer_while_playing sound;
    const advert_network_scope adverts(local_adverts());
    engine::allow_opening_links(true);
    const quit_at_exit quit;
    if (!start_game(error)) {
        std::fprintf(stderr, "arcade play: %s\n", error.c_str());
        window->show_until_closed(error);
        return 1;
    }
    window->run(engine::world::current());
    return 0;
}

}  // namespace arcade
