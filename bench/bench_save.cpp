// Saves in the game's own records through the save format, in memory: a late-game save written,
// read, and both (the goal: a round trip under 150 us), and the NRBF oracle's sample graph, the one
// its bench mode times with .NET's BinaryFormatter (bench/save_vs_oracle.sh compares the two).
// Reading takes the quick way on our own streams; the bounded way, which decides every other
// stream, is timed on its own too, and on the stream .NET itself wrote for the sample.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

#include "services/存档格式.h"
#include "tests/services/存档样本.h"

namespace {

void 写(benchmark::State& state, const 游戏存档数据& 存档) {
    std::size_t 字节数 = 0;
    for (auto _ : state) {
        const auto w = 存档格式::写入(存档);
        字节数 = w.字节.size();
        benchmark::DoNotOptimize(w.字节.data());
    }
    state.counters["stream_bytes"] = static_cast<double>(字节数);
}

void 读(benchmark::State& state, const 游戏存档数据& 存档) {
    const auto w = 存档格式::写入(存档);
    std::string 错误;
    for (auto _ : state) {
        const auto r = 存档格式::读取<游戏存档数据>(w.字节, 错误);
        if (!r) state.SkipWithError(错误.c_str());
        benchmark::DoNotOptimize(r.get());
    }
    state.counters["stream_bytes"] = static_cast<double>(w.字节.size());
}

void 经图读(benchmark::State& state, const std::vector<std::uint8_t>& 字节) {
    std::string 错误;
    for (auto _ : state) {
        const auto r = 存档格式::经图读取<游戏存档数据>(字节, 错误);
        if (!r) state.SkipWithError(错误.c_str());
        benchmark::DoNotOptimize(r.get());
    }
}

void 往返(benchmark::State& state, const 游戏存档数据& 存档) {
    std::string 错误;
    for (auto _ : state) {
        const auto w = 存档格式::写入(存档);
        const auto r = 存档格式::读取<游戏存档数据>(w.字节, 错误);
        if (!r) state.SkipWithError(错误.c_str());
        benchmark::DoNotOptimize(r.get());
    }
}

void BM_WriteLateGameSave(benchmark::State& state) { 写(state, *存档样本::晚期存档()); }
void BM_ReadLateGameSave(benchmark::State& state) { 读(state, *存档样本::晚期存档()); }
void BM_LateGameSaveRoundTrip(benchmark::State& state) { 往返(state, *存档样本::晚期存档()); }
void BM_OracleSampleWrite(benchmark::State& state) { 写(state, *存档样本::神谕样本存档()); }
void BM_OracleSampleRead(benchmark::State& state) { 读(state, *存档样本::神谕样本存档()); }
void BM_OracleSampleRoundTrip(benchmark::State& state) { 往返(state, *存档样本::神谕样本存档()); }

void BM_ReadSampleTheBoundedWay(benchmark::State& state) {
    经图读(state, 存档格式::写入(*存档样本::神谕样本存档()).字节);
}

// .NET names its library otherwise, so its stream is read the bounded way.
void BM_ReadPeerSample(benchmark::State& state) {
    std::ifstream in(存档样本::神谕目录() / "game.nrbf", std::ios::binary);
    const std::vector<std::uint8_t> 字节{std::istreambuf_iterator<char>(in), {}};
    std::string 错误;
    for (auto _ : state) {
        const auto r = 存档格式::读取<游戏存档数据>(字节, 错误);
        if (!r) state.SkipWithError(错误.c_str());
        benchmark::DoNotOptimize(r.get());
    }
}

BENCHMARK(BM_WriteLateGameSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadLateGameSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LateGameSaveRoundTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OracleSampleWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OracleSampleRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OracleSampleRoundTrip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadSampleTheBoundedWay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadPeerSample)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
