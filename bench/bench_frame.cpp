// One frame of the busy arcade stepped by the world.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/support/busy_arcade.h"
#include "platform/clock.h"
#include "platform/date_time.h"
#include "platform/log.h"
#include "platform/world.h"
#include "simulation/游戏场景.h"

namespace {

void busy_arcade_frame(benchmark::State& state) {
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
        world.step(bench::frame_seconds);
    }
    state.counters["customers"] = scene->当前存在顾客数量;
    state.counters["coins_on_floor"] = static_cast<double>(bench::coins_on_floor(*scene));
    world.reset();
}
BENCHMARK(busy_arcade_frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
