// Engine costs: one frame of 1,000 active components with a frame hook and 1,000 running routines,
// and a named-object lookup through the component base's cache.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/基础组件.h"
#include "platform/world.h"

namespace {

// Times two engine paths on the shared world. Each benchmark resets the world before building its
// objects and again at the end, so neither measures the other's leftovers, and setup stays outside
// the timed loop.
struct ticking : engine::component {
    float total = 0;
    void onFrame() override { total += engine::world::current().delta_time(); }
};

// Holds a reference to the caller's counter across suspensions, so the counter must outlive the
// routine; the benchmark resets the world while it is still in scope.
engine::routine waiting_forever(int& resumed) {
    for (;;) {
        co_await engine::wait_frame{};
        ++resumed;
    }
}

void frame_with_components_and_routines(benchmark::State& state) {
    auto& w = engine::world::current();
    w.reset();
    auto* root = w.create_object("root");
    int resumed = 0;
    for (int i = 0; i < 1000; ++i) {
        auto* c = w.create_object(std::string("o").append(std::to_string(i)), root)->add_component<ticking>();
        c->start_routine(waiting_forever(resumed));
    }
    for (auto _ : state) w.step(1.0f / 60.0f);
    benchmark::DoNotOptimize(resumed);
    w.reset();
}
BENCHMARK(frame_with_components_and_routines)->Unit(benchmark::kMicrosecond);

// Makes the inherited lookup public so the benchmark can call it directly.
struct looking_up : 基础组件 {
    using 基础组件::获取对象;
};

void named_object_lookup(benchmark::State& state) {
    auto& w = engine::world::current();
    w.reset();
    auto* root = w.create_object("面板");
    for (int i = 0; i < 500; ++i) w.create_object(std::string("子对象").append(std::to_string(i)), root);
    auto* c = root->add_component<looking_up>();
    const std::string name = "子对象250";
    for (auto _ : state) benchmark::DoNotOptimize(c->获取对象(name));
    w.reset();
}
BENCHMARK(named_object_lookup);

}  // namespace

BENCHMARK_MAIN();
