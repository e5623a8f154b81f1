// One frame of the busy arcade as the window makes it: drawn by its scene renderer onto a canvas and
// copied onto a surface kept as an X11 window keeps its pixels, at the window's default size and at
// the full reference canvas.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/busy_arcade.h"
#include "platform/clock.h"
#include "platform/date_time.h"
#include "platform/log.h"
#include "platform/sdl/blit.h"
#include "platform/sdl/renderer.h"
#include "platform/world.h"

namespace {

void busy_frame_drawn(benchmark::State& state) {
    engine::set_log_level(engine::log_level::error);
    engine::local_clock::fake_scope clock(*engine::date_time::from_civil({2024, 1, 1, 9, 0, 0, 0}));
    if (TTF_Init() != 0) {
        state.SkipWithError("the font library cannot start");
        return;
    }
    std::string error;
    if (!bench::busy_arcade(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    engine::sdl::surface_ptr canvas(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    engine::sdl::surface_ptr window(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
    if (!canvas || !window) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    {
        engine::sdl::scene_renderer scene(canvas.get());
        if (!scene.ready()) {
            state.SkipWithError(SDL_GetError());
            return;
        }
        auto& world = engine::world::current();
        scene.draw(world);  // the first frame loads every sprite; the player pays it once
        for (auto _ : state) {
            state.PauseTiming();
            world.step(bench::frame_seconds);
            state.ResumeTiming();
            scene.draw(world);
            engine::sdl::blit::show(*canvas, *window);
        }
        world.reset();
    }
    TTF_Quit();
}
BENCHMARK(busy_frame_drawn)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
