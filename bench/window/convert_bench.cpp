// convert_bench.cpp - converting a 640 x 480 frame of palette indices to
// 32-bit pixels, each form timed beside a memset of the same 1.2 MB of
// pixels in the same iteration. The counter x_floor is the ratio of the
// median conversion time to the median memset time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "host/convert.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

namespace {

constexpr int Width = 640, Height = 480, Pitch = Width * 4;
using ConvertFn = void (*)(const uint8_t*, int, int, uint8_t*, int, const uint32_t (&)[16]);

// A frame that looks like a dialog: runs of colour with some detail.
std::vector<uint8_t> SampleFrame() {
    std::vector<uint8_t> Frame(Width * Height);
    for (int Y = 0; Y < Height; Y++)
        for (int X = 0; X < Width; X++)
            Frame[Y * Width + X] = static_cast<uint8_t>(((X / 37) ^ (Y / 23) ^ (X * Y % 7)) & 15);
    return Frame;
}

const uint32_t Colours[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};

// Times Convert and a memset of the destination alternately.
void RunBeside(benchmark::State& State, ConvertFn Convert) {
    const std::vector<uint8_t> Frame = SampleFrame();
    std::vector<uint8_t> Pixels(static_cast<size_t>(Pitch) * Height);
    using Clock = std::chrono::steady_clock;
    std::vector<double> ConvertTimes, MemsetTimes;
    for (auto _ : State) {
        const auto T0 = Clock::now();
        std::memset(Pixels.data(), static_cast<int>(State.iterations() & 0x7F), Pixels.size());
        benchmark::ClobberMemory();
        const auto T1 = Clock::now();
        Convert(Frame.data(), Width, Height, Pixels.data(), Pitch, Colours);
        benchmark::ClobberMemory();
        const auto T2 = Clock::now();
        MemsetTimes.push_back(std::chrono::duration<double, std::micro>(T1 - T0).count());
        ConvertTimes.push_back(std::chrono::duration<double, std::micro>(T2 - T1).count());
    }
    const auto Median = [](std::vector<double>& Values) {
        std::nth_element(Values.begin(), Values.begin() + Values.size() / 2, Values.end());
        return Values[Values.size() / 2];
    };
    const double Memset = Median(MemsetTimes), Converted = Median(ConvertTimes);
    State.counters["memset_us"] = Memset;
    State.counters["convert_us"] = Converted;
    State.counters["x_floor"] = Converted / Memset;
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * Pitch * Height);
}

// The form the window backend uses.
void BM_ConvertFrame(benchmark::State& State) {
    RunBeside(State, ConvertFrame);
}
// Two pixels per table lookup, the fallback without byte shuffles.
void BM_ConvertFrameByPairs(benchmark::State& State) {
    RunBeside(State, ConvertFrameByPairs);
}
// One table lookup per pixel, for comparison.
void BM_ConvertFrameByLookup(benchmark::State& State) {
    RunBeside(State, ConvertFrameByLookup);
}

BENCHMARK(BM_ConvertFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConvertFrameByPairs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConvertFrameByLookup)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
