// graphics_bench.cpp - FloodFill timed beside a memset of the framebuffer in
// the same run and reported as the ratio of the median times (goals: at most
// 4 x on a cleared screen, 6 x on a window-like picture), and whole-screen
// Bar, 1,000 random Lines and 100 OutTextXY of 32 characters. The full
// redraw of the demonstration screen is measured with the toolkit, in
// bench_toolkit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "dialogkit/graph.h"
#include "machine/video.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

// ---- ratios for the summary lines ----
static double ClearedRatio = 0, WindowRatio = 0;

// Per-iteration times of the fill and the memset beside it; the ratio of
// their medians is robust against the odd slow iteration on a busy machine.
struct PairTimes {
    std::vector<double> Fill, Memset;
};

static double Median(std::vector<double>& Values) {
    if (Values.empty()) return 0;
    std::nth_element(Values.begin(), Values.begin() + Values.size() / 2, Values.end());
    return Values[Values.size() / 2];
}

// Sets the counters and returns the ratio fill / memset of the medians.
static double ReportRatio(benchmark::State& State, PairTimes& Times) {
    double Fill = Median(Times.Fill), Memset = Median(Times.Memset);
    double Ratio = Memset > 0 ? Fill / Memset : 0;
    State.counters["fill_us"] = 1e6 * Fill;
    State.counters["memset_us"] = 1e6 * Memset;
    State.counters["x_memset"] = Ratio;
    return Ratio;
}

// The framebuffer size as a run-time value, so memset stays a library call.
static size_t FramebufferBytes() {
    size_t Bytes = size_t(ScreenWidth) * ScreenHeight;
    benchmark::DoNotOptimize(Bytes);
    return Bytes;
}

// Times one memset of the framebuffer and then one fill per iteration; the
// fill's time is the iteration time. The memset writes colour 0, which no
// fill here uses as its border; Picture, when given, then draws what the
// fill runs over, outside the timed part.
static double TimeFillBesideMemset(benchmark::State& State, int16_t X, int16_t Y, uint16_t Border,
                                   void (*Picture)() = nullptr) {
    using Clock = std::chrono::steady_clock;
    PairTimes Times;
    size_t Bytes = FramebufferBytes();
    for (auto _ : State) {
        auto T0 = Clock::now();
        std::memset(VideoFramebuffer(), 0, Bytes);
        benchmark::ClobberMemory();
        auto T1 = Clock::now();
        if (Picture) Picture();
        auto T2 = Clock::now();
        FloodFill(X, Y, Border);
        benchmark::ClobberMemory();
        auto T3 = Clock::now();
        double Fill = std::chrono::duration<double>(T3 - T2).count();
        Times.Fill.push_back(Fill);
        Times.Memset.push_back(std::chrono::duration<double>(T1 - T0).count());
        State.SetIterationTime(Fill);
    }
    return ReportRatio(State, Times);
}

static void BM_MemsetFramebuffer(benchmark::State& State) {
    size_t Bytes = FramebufferBytes();
    int Colour = 0;
    for (auto _ : State) {
        std::memset(VideoFramebuffer(), Colour++ & 15, Bytes);
        benchmark::ClobberMemory();
    }
    State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(Bytes));
}
BENCHMARK(BM_MemsetFramebuffer);

static void BM_FloodFillClearedScreen(benchmark::State& State) {
    SetFillStyle(SolidFill, 1);
    ClearedRatio = TimeFillBesideMemset(State, 320, 240, 14);
}
BENCHMARK(BM_FloodFillClearedScreen)->UseManualTime();

// A desktop with windows: outer outlines, client outlines and close boxes
// in light grey, title text, and a line of the fill colour right across the
// seed row, drawn under the outlines. The memset of each iteration clears
// the screen, so the picture is drawn again outside the timed part.
static void DrawWindowPicture() {
    SetColor(1);
    Line(0, 240, 639, 240);
    const int Windows[][4] = {{30, 50, 400, 300},
                              {200, 120, 600, 420},
                              {10, 330, 180, 470},
                              {420, 20, 630, 110},
                              {250, 260, 380, 460}};
    for (const auto& W : Windows) {
        SetColor(7);
        Rectangle(int16_t(W[0]), int16_t(W[1]), int16_t(W[2]), int16_t(W[3]));
        Rectangle(int16_t(W[0] + 5), int16_t(W[1] + 20), int16_t(W[2] - 5), int16_t(W[3] - 5));
        Rectangle(int16_t(W[0] + 5), int16_t(W[1] + 2), int16_t(W[0] + 18), int16_t(W[1] + 18));
        SetColor(2);
        SetTextStyle(0, 0, 2);
        OutTextXY(int16_t(W[0] + 30), int16_t(W[1] + 3), "Dialog Box");
    }
}

static void BM_FloodFillWindowPicture(benchmark::State& State) {
    SetFillStyle(SolidFill, 1);
    WindowRatio = TimeFillBesideMemset(State, 5, 240, 7, DrawWindowPicture);
}
BENCHMARK(BM_FloodFillWindowPicture)->UseManualTime();

static void BM_BarWholeScreen(benchmark::State& State) {
    uint16_t Colour = 0;
    for (auto _ : State) {
        SetFillStyle(SolidFill, Colour++ & 15);
        Bar(0, 0, 639, 479);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BarWholeScreen);

static void BM_ThousandRandomLines(benchmark::State& State) {
    std::mt19937 Random(1);
    int16_t Ends[1000][4];
    for (auto& E : Ends) {
        E[0] = int16_t(Random() % 640);
        E[1] = int16_t(Random() % 480);
        E[2] = int16_t(Random() % 640);
        E[3] = int16_t(Random() % 480);
    }
    for (auto _ : State) {
        for (const auto& E : Ends) {
            SetColor(uint16_t(E[0] & 15));
            Line(E[0], E[1], E[2], E[3]);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ThousandRandomLines);

static void BM_HundredTexts(benchmark::State& State) {
    SetTextStyle(0, 0, 1);
    SetTextJustify(LeftText, TopText);
    SetColor(15);
    for (auto _ : State) {
        for (int i = 0; i < 100; ++i)
            OutTextXY(int16_t(10 + (i % 3) * 50), int16_t(i * 4),
                      "Put What? (D)ialog box  (B)utton");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HundredTexts);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    GraphicsDefaults();
    int16_t Driver = DetectDriver, Mode = 0;
    InitGraph(Driver, Mode, DIALOGKIT_DRIVER_DIR);
    if (GraphResult() != GraphOk) {
        std::fprintf(stderr, "bench_graphics: no driver file in %s\n", DIALOGKIT_DRIVER_DIR);
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    if (ClearedRatio > 0)
        std::printf("FloodFill, cleared screen: %.2f x memset of the framebuffer (goal <= 4)\n",
                    ClearedRatio);
    if (WindowRatio > 0)
        std::printf("FloodFill, window picture: %.2f x memset of the framebuffer (goal <= 6)\n",
                    WindowRatio);
    benchmark::Shutdown();
    return 0;
}
