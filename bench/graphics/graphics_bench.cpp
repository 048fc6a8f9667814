// graphics_bench.cpp - the graphics library's hot paths, each timed beside
// its floor in the same iteration and reported as the counter x_floor, the
// ratio of the median times:
//
//   FloodFill*    against a memset of the framebuffer: a cleared screen, a
//                 window-like picture and 25% random noise (that one also
//                 reports ns_per_run, the time per run of the fill)
//   Bar/WxH       against a memset per row of the same rectangle
//   GetImage      against a memcpy of the region's framebuffer bytes
//
// and, without a floor, whole-screen Bar, 1,000 random Lines and 100
// OutTextXY of 32 characters. Fills of pictures of short runs beside a
// plain scanline fill are in fill_bench.cpp. The full redraw of the
// demonstration screen and the screenshot are measured with the toolkit, in
// bench_toolkit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "bench/median.h"
#include "dialogkit/graph.h"
#include "machine/video.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

// ---- ratios for the summary lines ----
static double ClearedRatio = 0, WindowRatio = 0, NoiseRatio = 0;

// Per-iteration times of the fill and the memset beside it; the ratio of
// their medians is robust against the odd slow iteration on a busy machine.
struct PairTimes {
    std::vector<double> Fill, Memset;
};

// Sets the counters and returns the ratio fill / memset of the medians.
static double ReportRatio(benchmark::State& State, PairTimes& Times) {
    double Fill = MedianOf(Times.Fill), Memset = MedianOf(Times.Memset);
    double Ratio = Memset > 0 ? Fill / Memset : 0;
    State.counters["fill_us"] = 1e6 * Fill;
    State.counters["memset_us"] = 1e6 * Memset;
    State.counters["x_floor"] = Ratio;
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
                                   void (*Picture)() = nullptr, PairTimes* Kept = nullptr) {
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
    double Ratio = ReportRatio(State, Times);
    if (Kept) *Kept = std::move(Times);
    return Ratio;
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

// 25% of the pixels in the border colour at random, the rest clear: the fill
// spreads through almost all of the screen in many short runs. The picture
// is made once and copied in outside the timed part.
static std::vector<uint8_t> NoisePicture;
static void DrawNoise() {
    std::memcpy(VideoFramebuffer(), NoisePicture.data(), NoisePicture.size());
}

// Maximal runs of Colour on the rows of the screen.
static int CountRuns(uint8_t Colour) {
    const uint8_t* Pixels = VideoFramebuffer();
    int Runs = 0;
    for (int Y = 0; Y < ScreenHeight; ++Y)
        for (int X = 0; X < ScreenWidth; ++X)
            Runs += Pixels[Y * ScreenWidth + X] == Colour &&
                    (X == 0 || Pixels[Y * ScreenWidth + X - 1] != Colour);
    return Runs;
}

static void BM_FloodFillNoise(benchmark::State& State) {
    std::mt19937 Random(17);
    NoisePicture.assign(size_t(ScreenWidth) * ScreenHeight, 0);
    for (uint8_t& P : NoisePicture) P = Random() % 4 == 0 ? 7 : 0;
    NoisePicture[240 * ScreenWidth + 320] = 0;
    SetFillStyle(SolidFill, 1);
    PairTimes Times;
    NoiseRatio = TimeFillBesideMemset(State, 320, 240, 7, DrawNoise, &Times);
    const int Runs = CountRuns(1);
    State.counters["runs"] = Runs;
    State.counters["ns_per_run"] = Runs > 0 ? 1e9 * MedianOf(Times.Fill) / Runs : 0;
}
BENCHMARK(BM_FloodFillNoise)->UseManualTime();

// ---- Bar against a memset per row ----
// Each sample paints the rectangle Repeats times with Bar, and Repeats times
// with one memset per row, so that short bars are not lost in the clock's
// own cost; the colour changes from sample to sample.
static void BarBesideRowMemsets(benchmark::State& State, int Width, int Height, int Repeats) {
    using Clock = std::chrono::steady_clock;
    const int Left = (ScreenWidth - Width) / 2, Top = (ScreenHeight - Height) / 2;
    size_t Span = size_t(Width);
    benchmark::DoNotOptimize(Span); // a run-time length: memset stays a library call
    PairTimes Times;
    int Colour = 0;
    for (auto _ : State) {
        ++Colour;
        auto T0 = Clock::now();
        for (int r = 0; r < Repeats; ++r) {
            uint8_t* Row = VideoFramebuffer() + Top * ScreenWidth + Left;
            for (int y = 0; y < Height; ++y, Row += ScreenWidth)
                std::memset(Row, (Colour + r) & 15, Span);
            benchmark::ClobberMemory();
        }
        auto T1 = Clock::now();
        for (int r = 0; r < Repeats; ++r) {
            SetFillStyle(SolidFill, uint16_t((Colour + r) & 15));
            Bar(int16_t(Left), int16_t(Top), int16_t(Left + Width - 1), int16_t(Top + Height - 1));
            benchmark::ClobberMemory();
        }
        auto T2 = Clock::now();
        double Bars = std::chrono::duration<double>(T2 - T1).count() / Repeats;
        Times.Fill.push_back(Bars);
        Times.Memset.push_back(std::chrono::duration<double>(T1 - T0).count() / Repeats);
        State.SetIterationTime(Bars * Repeats);
    }
    double Bar = MedianOf(Times.Fill), Floor = MedianOf(Times.Memset);
    State.counters["bar_ns"] = 1e9 * Bar;
    State.counters["floor_ns"] = 1e9 * Floor;
    State.counters["x_floor"] = Floor > 0 ? Bar / Floor : 0;
}
static void BM_Bar320x240(benchmark::State& State) {
    BarBesideRowMemsets(State, 320, 240, 4);
}
BENCHMARK(BM_Bar320x240)->Name("Bar/320x240")->UseManualTime();
static void BM_Bar8x8(benchmark::State& State) {
    BarBesideRowMemsets(State, 8, 8, 256);
}
BENCHMARK(BM_Bar8x8)->Name("Bar/8x8")->UseManualTime();

// ---- GetImage against a memcpy of the region ----
// A 256 x 240 region of a random picture, captured beside one memcpy of its
// 61,440 framebuffer bytes.
static void BM_GetImage(benchmark::State& State) {
    using Clock = std::chrono::steady_clock;
    std::mt19937 Random(9);
    for (int i = 0; i < ScreenWidth * ScreenHeight; ++i)
        VideoFramebuffer()[i] = uint8_t(Random() % 16);
    const int Left = 100, Top = 100, Width = 256, Height = 240;
    std::vector<uint8_t> Image(ImageSize(int16_t(Left), int16_t(Top), int16_t(Left + Width - 1),
                                         int16_t(Top + Height - 1)));
    std::vector<uint8_t> Copy(size_t(Width) * Height);
    size_t Bytes = Copy.size();
    benchmark::DoNotOptimize(Bytes);
    PairTimes Times;
    for (auto _ : State) {
        auto T0 = Clock::now();
        std::memcpy(Copy.data(), VideoFramebuffer() + Top * ScreenWidth, Bytes);
        benchmark::ClobberMemory();
        auto T1 = Clock::now();
        GetImage(int16_t(Left), int16_t(Top), int16_t(Left + Width - 1), int16_t(Top + Height - 1),
                 Image.data());
        benchmark::ClobberMemory();
        auto T2 = Clock::now();
        double Get = std::chrono::duration<double>(T2 - T1).count();
        Times.Fill.push_back(Get);
        Times.Memset.push_back(std::chrono::duration<double>(T1 - T0).count());
        State.SetIterationTime(Get);
    }
    double Get = MedianOf(Times.Fill), Floor = MedianOf(Times.Memset);
    State.counters["get_us"] = 1e6 * Get;
    State.counters["memcpy_us"] = 1e6 * Floor;
    State.counters["x_floor"] = Floor > 0 ? Get / Floor : 0;
}
BENCHMARK(BM_GetImage)->Name("GetImage/256x240")->UseManualTime();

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
        std::printf("FloodFill, cleared screen: %.2f x memset of the framebuffer (goal <= 1.1)\n",
                    ClearedRatio);
    if (WindowRatio > 0)
        std::printf("FloodFill, window picture: %.2f x memset of the framebuffer (goal <= 2)\n",
                    WindowRatio);
    if (NoiseRatio > 0)
        std::printf("FloodFill, 25%% noise: %.2f x memset of the framebuffer\n", NoiseRatio);
    benchmark::Shutdown();
    return 0;
}
