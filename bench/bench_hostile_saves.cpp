// Crafted saves just under the 64 MiB a save may be, read as the game reads its save (the goal: each
// under 1 s and under 8x its size in memory): ids that collide under a fixed hash, objects of nine
// bytes each, thousands of classes of 1,024 members, arrays of a million booleans, arrays of a
// million one-byte nulls.
// Time is Google Benchmark's; peak_x is the growth of peak resident memory while reading, as a
// multiple of the stream's size, measured in a child process so the cases do not see each other.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "data/游戏存档数据.h"
#include "services/存档格式.h"
#include "tests/support/hostile_saves.h"

namespace {

constexpr std::size_t near_cap = (std::size_t{64} << 20) - 64;

using maker = std::vector<std::uint8_t> (*)(std::size_t);

bool read_once(const std::vector<std::uint8_t>& bytes) {
    std::string error;
    return 存档格式::读取<游戏存档数据>(bytes, error) != nullptr;
}

long resident_kib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Peak resident memory the read adds, in KiB, from a child that builds the stream and reads it once.
double peak_growth_kib(maker make) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        const std::vector<std::uint8_t> bytes = make(near_cap);
        const long before = resident_kib();
        read_once(bytes);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const double growth = static_cast<double>(usage.ru_maxrss - before);
        (void)!write(pipe_ends[1], &growth, sizeof growth);
        _exit(0);
    }
    close(pipe_ends[1]);
    double growth = -1;
    if (read(pipe_ends[0], &growth, sizeof growth) != static_cast<ssize_t>(sizeof growth)) growth = -1;
    close(pipe_ends[0]);
    waitpid(child, nullptr, 0);
    return growth;
}

void hostile(benchmark::State& state, maker make) {
    const std::vector<std::uint8_t> bytes = make(near_cap);
    bool accepted = false;
    for (auto _ : state) accepted = read_once(bytes);
    const double size_kib = static_cast<double>(bytes.size()) / 1024;
    const double growth = peak_growth_kib(make);
    state.counters["stream_MiB"] = size_kib / 1024;
    state.counters["peak_MiB"] = growth / 1024;
    state.counters["peak_x"] = growth / size_kib;
    state.counters["accepted"] = accepted ? 1 : 0;
}

void BM_CollidingIds(benchmark::State& state) { hostile(state, hostile_saves::colliding_ids); }
void BM_TinyObjects(benchmark::State& state) { hostile(state, hostile_saves::tiny_objects); }
void BM_WideClasses(benchmark::State& state) { hostile(state, hostile_saves::wide_classes); }
void BM_BooleanArrays(benchmark::State& state) { hostile(state, hostile_saves::primitive_arrays); }
void BM_NullSlots(benchmark::State& state) { hostile(state, hostile_saves::null_slots); }

BENCHMARK(BM_CollidingIds)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TinyObjects)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WideClasses)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BooleanArrays)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NullSlots)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
