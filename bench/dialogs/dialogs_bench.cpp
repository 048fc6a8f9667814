// dialogs_bench.cpp - how the dialogs layer keeps pace: what a drag and a
// close repaint against painting one screen (goal: x_floor <= 1.0).
//
//   DragStep  one step of a title-bar drag (PollDialogs with the left button
//             held and the pointer moved 5 and 3 pixels, back and forth) of
//             a 300 x 200 dialog over five others; x_floor is its time over
//             that of a memset of the whole framebuffer in the same
//             iteration.
//   CloseTop  closing the top one of six such dialogs (opening it again is
//             not timed); x_floor against the same memset.
//   ListScrollStep  one scroll step of a 20-row view of a 32,767-item list
//             (a Down key with the choice on the view's last row, through
//             PollDialogs); x_floor against a memset of the list's
//             rectangle, row by row.
//   AddButtons  adding 64 to 640 small buttons to a dialog the size of the
//             screen, alone or under three others; x_floor against drawing
//             the same button faces with the toolkit's recipe, so a cost
//             that grows with the buttons already there shows as a ratio
//             that grows with the count (us_a_button: the time a button).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "bench/median.h"
#include "dialogkit/dialogs.h"
#include "dialogkit/graph.h"
#include "dialogkit/mouse.h"
#include "dialogkit/toolkit.h"
#include "machine/testing.h"
#include "machine/video.h"

using namespace dialogkit;
using Clock = std::chrono::steady_clock;

// ---- set-up ----
// A fresh machine with five dialogs of buttons, labels and fields open.
static void FiveDialogs() {
    TestMachineReset();
    GraphicsDefaults();
    InitMouse();
    ToolkitDriverPath = DIALOGKIT_BIN_DIR;
    InitToolkit();
    while (int Top = TopDialog()) CloseDialog(Top);
    for (int i = 0; i < 5; ++i) {
        const int X = 20 + 70 * i, Y = 20 + 50 * i;
        const int D =
            OpenDialog(int16_t(X), int16_t(Y), int16_t(X + 299), int16_t(Y + 199), "Other");
        AddLabel(D, 20, 40, "Name");
        AddField(D, 80, 280, 35, 40);
        AddButton(D, 100, 150, 180, 175, "Okay");
        AddButton(D, 200, 150, 280, 175, "Cancel");
    }
}

static int OpenTop() {
    const int D = OpenDialog(170, 140, 469, 339, "Moving");
    AddLabel(D, 20, 40, "Folder");
    AddField(D, 80, 280, 35, 60);
    AddButton(D, 200, 150, 280, 175, "Save");
    return D;
}

// The memset of the framebuffer, timed; the framebuffer is the scene again
// after it only where the step repaints, which is all the step needs.
static double TimedMemset() {
    static volatile size_t Bytes = ScreenWidth * ScreenHeight; // a run-time length
    const auto T0 = Clock::now();
    std::memset(VideoFramebuffer(), 15, Bytes);
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(Clock::now() - T0).count();
}

static void Report(benchmark::State& State, std::vector<double>& Memsets,
                   std::vector<double>& Steps) {
    const double Memset = MedianOf(Memsets), Step = MedianOf(Steps);
    State.counters["memset_us"] = Memset * 1e6;
    State.counters["step_us"] = Step * 1e6;
    State.counters["x_floor"] = Step / Memset;
}

static void DragStepBench(benchmark::State& State) {
    FiveDialogs();
    OpenTop();
    // The press on the title bar, then steps there and back.
    TestSetPointer(300, 150);
    TestSetButtons(1);
    PollDialogs();
    std::vector<double> Memsets, Steps;
    bool Out = true;
    for (auto _ : State) {
        Memsets.push_back(TimedMemset());
        TestSetPointer(Out ? 305 : 300, Out ? 153 : 150);
        Out = !Out;
        const auto T0 = Clock::now();
        benchmark::DoNotOptimize(PollDialogs());
        benchmark::ClobberMemory();
        Steps.push_back(std::chrono::duration<double>(Clock::now() - T0).count());
    }
    TestSetButtons(0);
    PollDialogs();
    Report(State, Memsets, Steps);
}
BENCHMARK(DragStepBench)->Name("DragStep")->Unit(benchmark::kMicrosecond);

static void CloseTopBench(benchmark::State& State) {
    FiveDialogs();
    std::vector<double> Memsets, Steps;
    for (auto _ : State) {
        const int Top = OpenTop();
        Memsets.push_back(TimedMemset());
        const auto T0 = Clock::now();
        CloseDialog(Top);
        benchmark::ClobberMemory();
        Steps.push_back(std::chrono::duration<double>(Clock::now() - T0).count());
    }
    Report(State, Memsets, Steps);
}
BENCHMARK(CloseTopBench)->Name("CloseTop")->Unit(benchmark::kMicrosecond);

static void ListScrollStepBench(benchmark::State& State) {
    FiveDialogs();
    const int D = OpenDialog(100, 60, 400, 330, "Colours");
    // 20 rows: (243 - 40 - 3) / 10.
    const int X1 = 20, Y1 = 40, X2 = 220, Y2 = 243;
    const int List = AddListBox(D, X1, Y1, X2, Y2);
    for (int i = 1; i <= MaxListItems; ++i) AddListItem(List, "Colour number " + std::to_string(i));
    FocusControl(List);
    SetListSelection(List, 20);
    TestSetPointer(600, 450);
    TestSetButtons(0);
    PollDialogs();
    static volatile size_t Width = X2 - X1 + 1; // a run-time length
    std::vector<double> Memsets, Steps;
    for (auto _ : State) {
        if (ListSelection(List) == MaxListItems) SetListSelection(List, 20); // untimed
        auto T0 = Clock::now();
        for (int Y = 60 + Y1; Y <= 60 + Y2; ++Y)
            std::memset(VideoFramebuffer() + Y * ScreenWidth + 100 + X1, 15, Width);
        benchmark::ClobberMemory();
        Memsets.push_back(std::chrono::duration<double>(Clock::now() - T0).count());
        TestPushExtendedKey(80); // Down
        T0 = Clock::now();
        benchmark::DoNotOptimize(PollDialogs());
        benchmark::ClobberMemory();
        Steps.push_back(std::chrono::duration<double>(Clock::now() - T0).count());
    }
    Report(State, Memsets, Steps);
}
BENCHMARK(ListScrollStepBench)->Name("ListScrollStep")->Unit(benchmark::kMicrosecond);

// Where the Index-th of many small buttons goes in a dialog the size of the
// screen: 30 x 12 pixels each, 20 to a row.
static void ButtonPlace(int Index, int16_t& X1, int16_t& Y1) {
    X1 = int16_t(10 + 31 * (Index % 20));
    Y1 = int16_t(25 + 13 * (Index / 20));
}

static void AddButtonsBench(benchmark::State& State) {
    const int Count = static_cast<int>(State.range(0)), Above = static_cast<int>(State.range(1));
    FiveDialogs();
    std::vector<double> Floors, Steps;
    for (auto _ : State) {
        while (int Top = TopDialog()) CloseDialog(Top);
        const int D = OpenDialog(0, 0, 639, 479, "Many");
        for (int i = 0; i < Above; ++i)
            OpenDialog(int16_t(10 + i), 400, int16_t(60 + i), 450, "Above");
        int16_t X1 = 0, Y1 = 0;
        auto T0 = Clock::now();
        for (int i = 0; i < Count; ++i) {
            ButtonPlace(i, X1, Y1);
            DrawButtonFace(X1, Y1, int16_t(X1 + 29), int16_t(Y1 + 11), "B");
        }
        benchmark::ClobberMemory();
        Floors.push_back(std::chrono::duration<double>(Clock::now() - T0).count());
        T0 = Clock::now();
        for (int i = 0; i < Count; ++i) {
            ButtonPlace(i, X1, Y1);
            benchmark::DoNotOptimize(AddButton(D, X1, Y1, int16_t(X1 + 29), int16_t(Y1 + 11), "B"));
        }
        benchmark::ClobberMemory();
        Steps.push_back(std::chrono::duration<double>(Clock::now() - T0).count());
    }
    const double Floor = MedianOf(Floors), Step = MedianOf(Steps);
    State.counters["faces_us"] = Floor * 1e6;
    State.counters["us_a_button"] = Step * 1e6 / Count;
    State.counters["x_floor"] = Step / Floor;
}
BENCHMARK(AddButtonsBench)
    ->Name("AddButtons")
    ->ArgNames({"buttons", "above"})
    ->Args({64, 0})
    ->Args({256, 0})
    ->Args({640, 0})
    ->Args({640, 3})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
