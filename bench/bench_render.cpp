// One frame of the busy arcade drawn by the window's scene renderer into a software target, at the
// window's default size and at the full reference canvas.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/busy_arcade.h"
#include "platform/clock.h"
#include "platform/date_time.h"
#include "platform/log.h"
#include "platform/sdl/renderer.h"
#include "platform/world.h"

namespace {

struct surface_closer {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct renderer_closer {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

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
    std::unique_ptr<SDL_Surface, surface_closer> target(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    std::unique_ptr<SDL_Renderer, renderer_closer> renderer(SDL_CreateSoftwareRenderer(target.get()));
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    // The window letterboxes the reference canvas the same way.
    SDL_RenderSetLogicalSize(renderer.get(), engine::sdl::reference_width, engine::sdl::reference_height);
    {
        engine::sdl::scene_renderer scene(renderer.get());
        auto& world = engine::world::current();
        scene.draw(world);  // the first frame loads every sprite; the player pays it once
        for (auto _ : state) {
            state.PauseTiming();
            world.step(bench::frame_seconds);
            state.ResumeTiming();
            scene.draw(world);
            SDL_RenderPresent(renderer.get());
        }
        world.reset();
    }
    TTF_Quit();
}
BENCHMARK(busy_frame_drawn)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
