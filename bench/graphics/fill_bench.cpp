// fill_bench.cpp - FloodFill on pictures of many short runs, each timed in
// the same iteration as a plain scanline fill of the same picture (the
// floor: x_floor is the ratio of the median times), with the time per run
// of the area as the counter ns_per_run:
//
//   Labyrinth   a maze of 1-pixel corridors between 1-pixel walls
//   Comb        1-pixel teeth between 1-pixel border columns, on a spine
//   Outlines    concentric outlines 2 pixels apart, each with a 1-pixel gap
//   Noise/N     N% of the pixels border at random (5, 25, 50)
//
// The border colour is 7, the rest colour 0, the fill colour 1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "bench/median.h"
#include "dialogkit/graph.h"
#include "machine/video.h"

using namespace dialogkit;

namespace {
constexpr uint8_t Wall = 7, Open = 0, Paint = 1;
using Picture = std::vector<uint8_t>;

// ---- the floor ----
// The plain scanline fill: a stack of seeds; each seed's run found pixel
// by pixel and painted, and one seed pushed for each run of open pixels in
// the rows above and below it. A painted pixel marks itself: these pictures
// hold no pixel of the fill colour before the fill.
void ScanlineFill(uint8_t* Pixels, int X, int Y, uint8_t Border, uint8_t Colour) {
    static std::vector<std::pair<int, int>> Stack;
    Stack.reserve(size_t(ScreenWidth) * ScreenHeight);
    Stack.clear();
    auto Free = [&](const uint8_t* Row, int I) { return Row[I] != Border && Row[I] != Colour; };
    Stack.emplace_back(X, Y);
    while (!Stack.empty()) {
        const auto [Sx, Sy] = Stack.back();
        Stack.pop_back();
        uint8_t* Row = Pixels + Sy * ScreenWidth;
        if (!Free(Row, Sx)) continue;
        int L = Sx, R = Sx;
        while (L > 0 && Free(Row, L - 1)) --L;
        while (R < ScreenWidth - 1 && Free(Row, R + 1)) ++R;
        for (int I = L; I <= R; ++I) Row[I] = Colour;
        for (int Ny : {Sy - 1, Sy + 1}) {
            if (Ny < 0 || Ny >= ScreenHeight) continue;
            const uint8_t* Next = Pixels + Ny * ScreenWidth;
            for (int I = L; I <= R; ++I) {
                if (!Free(Next, I)) continue;
                Stack.emplace_back(I, Ny);
                while (I < R && Free(Next, I + 1)) ++I;
            }
        }
    }
}

// ---- the pictures ----
Picture Blank(uint8_t Colour) {
    return Picture(size_t(ScreenWidth) * ScreenHeight, Colour);
}

// A perfect maze (one path between any two cells) of cells at odd columns
// and rows, carved from the walls by a depth-first walk in random order.
Picture Labyrinth() {
    Picture P = Blank(Wall);
    constexpr int Cols = ScreenWidth / 2, Rows = ScreenHeight / 2;
    std::vector<bool> Seen(size_t(Cols) * Rows);
    std::vector<std::pair<int, int>> Path{{0, 0}};
    std::mt19937 Random(5);
    auto At = [&](int X, int Y) -> uint8_t& { return P[size_t(Y) * ScreenWidth + X]; };
    Seen[0] = true;
    At(1, 1) = Open;
    while (!Path.empty()) {
        const auto [Cx, Cy] = Path.back();
        std::pair<int, int> Ways[4];
        int Count = 0;
        for (auto [Dx, Dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int Nx = Cx + Dx, Ny = Cy + Dy;
            if (Nx >= 0 && Nx < Cols && Ny >= 0 && Ny < Rows && !Seen[size_t(Ny) * Cols + Nx])
                Ways[Count++] = {Nx, Ny};
        }
        if (Count == 0) {
            Path.pop_back();
            continue;
        }
        const auto [Nx, Ny] = Ways[Random() % Count];
        Seen[size_t(Ny) * Cols + Nx] = true;
        At(Cx + Nx + 1, Cy + Ny + 1) = Open; // the wall between the two cells
        At(2 * Nx + 1, 2 * Ny + 1) = Open;
        Path.emplace_back(Nx, Ny);
    }
    return P;
}

// Teeth in the even columns of every row but the last, which is the spine.
Picture Comb() {
    Picture P = Blank(Open);
    for (int Y = 0; Y < ScreenHeight - 1; ++Y)
        for (int X = 1; X < ScreenWidth; X += 2) P[size_t(Y) * ScreenWidth + X] = Wall;
    return P;
}

// Outlines at every second inset, each with a gap on a side and at a place
// that changes from one to the next.
Picture Outlines() {
    Picture P = Blank(Open);
    auto At = [&](int X, int Y) -> uint8_t& { return P[size_t(Y) * ScreenWidth + X]; };
    for (int K = 0; 2 * K < ScreenHeight / 2 - 1; ++K) {
        const int L = 2 * K, T = 2 * K, R = ScreenWidth - 1 - 2 * K, B = ScreenHeight - 1 - 2 * K;
        for (int X = L; X <= R; ++X) At(X, T) = At(X, B) = Wall;
        for (int Y = T; Y <= B; ++Y) At(L, Y) = At(R, Y) = Wall;
        const int Along = 1 + (K * 37) % 97;
        switch (K % 4) {
        case 0:
            At(L + 1 + Along % (R - L - 1), T) = Open;
            break;
        case 1:
            At(R, T + 1 + Along % (B - T - 1)) = Open;
            break;
        case 2:
            At(L + 1 + Along % (R - L - 1), B) = Open;
            break;
        default:
            At(L, T + 1 + Along % (B - T - 1)) = Open;
            break;
        }
    }
    return P;
}

Picture Noise(int Percent) {
    Picture P = Blank(Open);
    std::mt19937 Random(17);
    for (uint8_t& Pixel : P) Pixel = int(Random() % 100) < Percent ? Wall : Open;
    return P;
}

// ---- timing ----
// Maximal runs of the fill colour on the rows of the screen.
int PaintedRuns() {
    const uint8_t* Pixels = VideoFramebuffer();
    int Runs = 0;
    for (int I = 0; I < ScreenWidth * ScreenHeight; ++I)
        Runs += Pixels[I] == Paint && (I % ScreenWidth == 0 || Pixels[I - 1] != Paint);
    return Runs;
}

// Copies Pic in, fills from the seed both ways in each iteration (the
// copies untimed), and reports the ratio and the time per run.
void FillBesideScanline(benchmark::State& State, const Picture& Pic, int X, int Y) {
    using Clock = std::chrono::steady_clock;
    uint8_t* const Screen = VideoFramebuffer();
    SetFillStyle(SolidFill, Paint);
    std::memcpy(Screen, Pic.data(), Pic.size());
    ScanlineFill(Screen, X, Y, Wall, Paint);
    const Picture Want(Screen, Screen + Pic.size());
    std::memcpy(Screen, Pic.data(), Pic.size());
    FloodFill(int16_t(X), int16_t(Y), Wall);
    if (!std::equal(Want.begin(), Want.end(), Screen)) State.SkipWithError("fills differ");
    const int Runs = PaintedRuns();
    std::vector<double> Fill, Floor;
    for (auto _ : State) {
        std::memcpy(Screen, Pic.data(), Pic.size());
        benchmark::ClobberMemory();
        const auto T0 = Clock::now();
        ScanlineFill(Screen, X, Y, Wall, Paint);
        benchmark::ClobberMemory();
        const auto T1 = Clock::now();
        std::memcpy(Screen, Pic.data(), Pic.size());
        benchmark::ClobberMemory();
        const auto T2 = Clock::now();
        FloodFill(int16_t(X), int16_t(Y), Wall);
        benchmark::ClobberMemory();
        const auto T3 = Clock::now();
        Floor.push_back(std::chrono::duration<double>(T1 - T0).count());
        Fill.push_back(std::chrono::duration<double>(T3 - T2).count());
        State.SetIterationTime(Fill.back());
    }
    const double F = MedianOf(Fill), S = MedianOf(Floor);
    State.counters["fill_us"] = 1e6 * F;
    State.counters["scanline_us"] = 1e6 * S;
    State.counters["x_floor"] = F / S;
    State.counters["runs"] = Runs;
    State.counters["ns_per_run"] = 1e9 * F / Runs;
}

void BM_Labyrinth(benchmark::State& State) {
    FillBesideScanline(State, Labyrinth(), 1, 1);
}
void BM_Comb(benchmark::State& State) {
    FillBesideScanline(State, Comb(), 0, ScreenHeight - 1);
}
void BM_Outlines(benchmark::State& State) {
    FillBesideScanline(State, Outlines(), ScreenWidth / 2, ScreenHeight / 2);
}
void BM_Noise(benchmark::State& State) {
    Picture P = Noise(int(State.range(0)));
    P[size_t(ScreenHeight / 2) * ScreenWidth + ScreenWidth / 2] = Open;
    FillBesideScanline(State, P, ScreenWidth / 2, ScreenHeight / 2);
}
} // namespace

BENCHMARK(BM_Labyrinth)->Name("FloodFillShortRuns/Labyrinth")->UseManualTime();
BENCHMARK(BM_Comb)->Name("FloodFillShortRuns/Comb")->UseManualTime();
BENCHMARK(BM_Outlines)->Name("FloodFillShortRuns/Outlines")->UseManualTime();
BENCHMARK(BM_Noise)->Name("FloodFillShortRuns/Noise")->Arg(5)->Arg(25)->Arg(50)->UseManualTime();
