// One frame of the busy arcade stepped by the world, directly and through the frame loop.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench/support/busy_arcade.h"
#include "platform/clock.h"
#include "platform/date_time.h"
#include "platform/frame_driver.h"
#include "platform/headless_backend.h"
#include "platform/log.h"
#include "platform/world.h"
#include "simulation/游戏场景.h"

namespace {

// The busy arcade stepped one frame per iteration by `step_one`.
template <class Step>
void measure_busy_frames(benchmark::State& state, Step step_one) {
    engine::set_log_level(engine::log_level::error);  // the lines are still written, just not printed
    engine::local_clock::fake_scope clock(*engine::date_time::from_civil({2024, 1, 1, 9, 0, 0, 0}));
    std::string error;
    游戏场景* scene = bench::busy_arcade(error);
    if (!scene) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto& world = engine::world::current();
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (++frames % 60 == 0) {
            state.PauseTiming();
            bench::keep_busy(*scene);
            state.ResumeTiming();
        }
        step_one(world);
    }
    state.counters["customers"] = scene->当前存在顾客数量;
    state.counters["coins_on_floor"] = static_cast<double>(bench::coins_on_floor(*scene));
    world.reset();
}

void busy_arcade_frame(benchmark::State& state) {
    measure_busy_frames(state, [](engine::world& world) { world.step(bench::frame_seconds); });
}
BENCHMARK(busy_arcade_frame)->Unit(benchmark::kMicrosecond);

// The same frame through the frame loop on the headless backend: what the loop adds to a frame.
void busy_arcade_frame_driven(benchmark::State& state) {
    engine::headless_backend headless(std::make_unique<engine::fixed_step_clock>(bench::frame_seconds));
    measure_busy_frames(state, [&headless](engine::world& world) { engine::run_frames(headless, world, {.frames = 1}); });
}
BENCHMARK(busy_arcade_frame_driven)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
