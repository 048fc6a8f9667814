// toolkit_bench.cpp - how the toolkit and the demonstration keep pace.
//
//   RedrawAll        the full redraw of the demonstration screen; its
//                    counter x_floor is its time over that of a memset of
//                    the framebuffer measured in the same iteration, and
//                    x_row_fills its time over the same drawing order with
//                    every fill a memset per row of the pixels it paints
//                    (the same picture), also in that iteration.
//   Png              the screenshot of the demonstration screen, written to
//                    /dev/null; x_floor is its time over zlib level 1 of
//                    the 307,200 screen bytes in the same iteration, and
//                    png_bytes the size of the file.
//   Shot             a script's `shot`: the screenshot of the demonstration
//                    screen written to a file in a folder of its own, in
//                    place of the one the shot before wrote; x_floor is its
//                    time over zlib level 1 of the screen bytes plus writing
//                    the same file's bytes under a temporary name and
//                    renaming it into place, in the same iteration.
//   ReplayInProcess  examples/demo.script replayed headless, without trace
//                    or screenshots, in this process: virtual seconds per
//                    wall second (goal >= 1000).
//   ReplayProgram    the same replay by the built dialogdemo, process start
//                    included.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "bench/median.h"
#include "dialogdemo/demo.h"
#include "dialogkit/graph.h"
#include "dialogkit/mouse.h"
#include "dialogkit/toolkit.h"
#include "graphics/fill.h"
#include "machine/testing.h"
#include "machine/video.h"
#include "script/player.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// ---- set-up ----
// A fresh in-process machine with the mouse configured, as the start-up
// chain leaves it.
static void FreshMachine() {
    TestMachineReset();
    GraphicsDefaults();
    InitMouse();
    ToolkitDriverPath = DIALOGKIT_BIN_DIR;
}

// The demonstration's screen, built as the program builds it.
static void BuildDemoScreen() {
    FreshMachine();
    InitToolkit();
    CreateWindow(30, 50, 400, 300, "Dialog Box");
    CreateButton(80, 80, 130, 100, "Okay", 1);
    CreateButton(80, 110, 170, 130, "Cancel", 1);
    CreateTextField(60, 200, 200);
}

// ---- the second floor: RedrawAll with fills as row memsets ----
// The benchmark links with --wrap for FloodFill (CMakeLists.txt): every
// FloodFill the toolkit calls comes to the wrapper below, which passes it on
// to the library's, notes the rows of pixels it paints, or paints those rows
// a memset each. RedrawAll with the last is the floor: the toolkit's own
// drawing order, every fill at the cost of painting what it paints.
extern "C" void __real__Z9FloodFillsst(int16_t X, int16_t Y, uint16_t Border);

namespace {
enum class Fills { Real, Note, RowMemsets };
Fills FillsAre = Fills::Real;

// One fill's pixels: runs of a row, as framebuffer offsets, in one colour.
struct Run {
    int Offset, Length;
};
struct FillPixels {
    uint8_t Colour = 0;
    std::vector<Run> Runs;
};
std::vector<FillPixels> Noted; // the fills of one redraw, in order
size_t NextFill = 0;

// The pixels FloodFill(X, Y, Border) paints on the screen as it is now: the
// library's own fill of a copy of the screen in a value no pixel has.
FillPixels PixelsOfFill(int16_t X, int16_t Y, uint16_t Border) {
    constexpr uint8_t Marker = 0xFF;
    const uint8_t* Frame = VideoFramebuffer();
    std::vector<uint8_t> Copy(Frame, Frame + ScreenWidth * ScreenHeight);
    if (X >= 0 && X < ScreenWidth && Y >= 0 && Y < ScreenHeight)
        FillArea(Copy.data(), X, Y, static_cast<uint8_t>(Border & 15), Marker, FillWay::BySeedRow);
    FillPixels Fill;
    for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) {
        if (Copy[i] != Marker) continue;
        int Length = 1;
        while ((i + Length) % ScreenWidth != 0 && Copy[i + Length] == Marker) ++Length;
        Fill.Runs.push_back({i, Length});
        i += Length - 1;
    }
    return Fill;
}
} // namespace

extern "C" void __wrap__Z9FloodFillsst(int16_t X, int16_t Y, uint16_t Border) {
    if (FillsAre == Fills::RowMemsets && NextFill < Noted.size()) {
        const FillPixels& Fill = Noted[NextFill++];
        uint8_t* Frame = VideoFramebuffer();
        for (const Run& R : Fill.Runs)
            std::memset(Frame + R.Offset, Fill.Colour, static_cast<size_t>(R.Length));
        return;
    }
    if (FillsAre == Fills::Note) {
        FillPixels Fill = PixelsOfFill(X, Y, Border);
        __real__Z9FloodFillsst(X, Y, Border);
        if (!Fill.Runs.empty()) Fill.Colour = VideoFramebuffer()[Fill.Runs[0].Offset];
        Noted.push_back(std::move(Fill));
        return;
    }
    __real__Z9FloodFillsst(X, Y, Border);
}

// RedrawAll with every fill painted as the noted pass painted it.
static void RedrawAllByRows() {
    FillsAre = Fills::RowMemsets;
    NextFill = 0;
    RedrawAll();
    FillsAre = Fills::Real;
}

// Each iteration times a memset of the framebuffer, the redraw with row
// fills and RedrawAll, so all three see the same machine load; the ratios
// are of the medians. The row-fill form must draw RedrawAll's picture.
static void RedrawAllBench(benchmark::State& State) {
    BuildDemoScreen();
    uint8_t* Frame = VideoFramebuffer();
    volatile size_t Bytes = ScreenWidth * ScreenHeight; // a run-time length
    FillsAre = Fills::Note;
    Noted.clear();
    RedrawAll();
    FillsAre = Fills::Real;
    RedrawAllByRows();
    const std::vector<uint8_t> ByRows(Frame, Frame + ScreenWidth * ScreenHeight);
    RedrawAll();
    if (Noted.empty() || NextFill != Noted.size()) {
        State.SkipWithError("RedrawAll's fills did not all come to the wrapped FloodFill");
        return;
    }
    if (!std::equal(ByRows.begin(), ByRows.end(), Frame)) {
        State.SkipWithError("the row-fill floor draws another picture than RedrawAll");
        return;
    }
    std::vector<double> Memsets, RowFills, Redraws;
    for (auto _ : State) {
        const auto T0 = Clock::now();
        std::memset(Frame, 15, Bytes);
        benchmark::ClobberMemory();
        const auto T1 = Clock::now();
        RedrawAllByRows();
        benchmark::ClobberMemory();
        const auto T2 = Clock::now();
        RedrawAll();
        benchmark::ClobberMemory();
        const auto T3 = Clock::now();
        Memsets.push_back(std::chrono::duration<double>(T1 - T0).count());
        RowFills.push_back(std::chrono::duration<double>(T2 - T1).count());
        Redraws.push_back(std::chrono::duration<double>(T3 - T2).count());
    }
    const double Memset = MedianOf(Memsets), RowFill = MedianOf(RowFills),
                 Redraw = MedianOf(Redraws);
    State.counters["memset_us"] = Memset * 1e6;
    State.counters["row_fills_us"] = RowFill * 1e6;
    State.counters["redraw_us"] = Redraw * 1e6;
    State.counters["x_floor"] = Redraw / Memset;
    State.counters["x_row_fills"] = Redraw / RowFill;
}
BENCHMARK(RedrawAllBench)->Name("RedrawAll")->Unit(benchmark::kMicrosecond);

// ---- the screenshot ----
static void PngBench(benchmark::State& State) {
    BuildDemoScreen();
    RedrawAll();
    const fs::path Shot = fs::temp_directory_path() / "dialogkit-png-bench.png";
    if (!VideoWritePng(Shot.string().c_str())) {
        State.SkipWithError("the screenshot could not be written");
        return;
    }
    const double FileBytes = static_cast<double>(fs::file_size(Shot));
    fs::remove(Shot);
    const uint8_t* Frame = VideoFramebuffer();
    const uLong ScreenBytes = ScreenWidth * ScreenHeight;
    std::vector<Bytef> Packed(compressBound(ScreenBytes));
    std::vector<double> Floors, Shots;
    bool Ok = true;
    for (auto _ : State) {
        const auto T0 = Clock::now();
        uLongf PackedBytes = static_cast<uLongf>(Packed.size());
        Ok = compress2(Packed.data(), &PackedBytes, Frame, ScreenBytes, 1) == Z_OK && Ok;
        benchmark::DoNotOptimize(Packed.data());
        const auto T1 = Clock::now();
        Ok = VideoWritePng("/dev/null") && Ok;
        const auto T2 = Clock::now();
        Floors.push_back(std::chrono::duration<double>(T1 - T0).count());
        Shots.push_back(std::chrono::duration<double>(T2 - T1).count());
    }
    if (!Ok) State.SkipWithError("a screenshot or the zlib floor failed");
    const double Floor = MedianOf(Floors), Write = MedianOf(Shots);
    State.counters["zlib1_us"] = Floor * 1e6;
    State.counters["png_us"] = Write * 1e6;
    State.counters["x_floor"] = Write / Floor;
    State.counters["png_bytes"] = FileBytes;
}
BENCHMARK(PngBench)->Name("Png")->Unit(benchmark::kMicrosecond);

// ---- a script's shot ----
// The floor's file step: Bytes written to a new file of a temporary name in
// Folder, then renamed to Target; false when any step fails.
static bool WriteAndRename(const fs::path& Folder, const fs::path& Target, const uint8_t* Bytes,
                           size_t Count) {
    const std::string Temporary = (Folder / ".floor-temporary").string();
    const int Fd = open(Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (Fd < 0) return false;
    const bool Written = write(Fd, Bytes, Count) == static_cast<ssize_t>(Count);
    return (close(Fd) == 0) & Written && rename(Temporary.c_str(), Target.c_str()) == 0;
}

static void ShotBench(benchmark::State& State) {
    BuildDemoScreen();
    RedrawAll();
    const fs::path Folder =
        fs::temp_directory_path() / ("dialogkit-shot-bench-" + std::to_string(getpid()));
    fs::create_directories(Folder);
    const std::string Shot = (Folder / "shot.png").string();
    const fs::path FloorShot = Folder / "floor.png";
    std::vector<uint8_t> File;
    if (VideoWritePng(Shot.c_str())) {
        std::ifstream In(Shot, std::ios::binary);
        File.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }
    const uint8_t* Frame = VideoFramebuffer();
    const uLong ScreenBytes = ScreenWidth * ScreenHeight;
    std::vector<Bytef> Packed(compressBound(ScreenBytes));
    std::vector<double> Floors, Shots;
    bool Ok = !File.empty();
    for (auto _ : State) {
        const auto T0 = Clock::now();
        uLongf PackedBytes = static_cast<uLongf>(Packed.size());
        Ok = compress2(Packed.data(), &PackedBytes, Frame, ScreenBytes, 1) == Z_OK && Ok;
        benchmark::DoNotOptimize(Packed.data());
        Ok = WriteAndRename(Folder, FloorShot, File.data(), File.size()) && Ok;
        const auto T1 = Clock::now();
        Ok = VideoWritePng(Shot.c_str()) && Ok;
        const auto T2 = Clock::now();
        Floors.push_back(std::chrono::duration<double>(T1 - T0).count());
        Shots.push_back(std::chrono::duration<double>(T2 - T1).count());
    }
    fs::remove_all(Folder);
    if (!Ok) State.SkipWithError("a shot or the floor's zlib, write or rename failed");
    const double Floor = MedianOf(Floors), Write = MedianOf(Shots);
    State.counters["floor_us"] = Floor * 1e6;
    State.counters["shot_us"] = Write * 1e6;
    State.counters["x_floor"] = Write / Floor;
}
BENCHMARK(ShotBench)->Name("Shot")->Unit(benchmark::kMicrosecond);

static void MemsetBench(benchmark::State& State) {
    BuildDemoScreen();
    uint8_t* Frame = VideoFramebuffer();
    int Colour = 0;
    for (auto _ : State) {
        std::memset(Frame, ++Colour & 15, ScreenWidth * ScreenHeight);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MemsetBench)->Name("FramebufferMemset")->Unit(benchmark::kMicrosecond);

// ---- the replay ----
// The example script without its `shot` lines.
static std::string ReplayScript() {
    std::ifstream In(fs::path(DIALOGKIT_SOURCE_DIR) / "examples" / "demo.script");
    std::ostringstream Out;
    for (std::string Line; std::getline(In, Line);) {
        size_t First = Line.find_first_not_of(" \t");
        if (First != std::string::npos && Line.compare(First, 5, "shot ") == 0) continue;
        Out << Line << '\n';
    }
    return Out.str();
}

// One replay in-process; the virtual milliseconds it took.
static uint64_t ReplayOnce(const std::string& Script) {
    FreshMachine();
    std::string Error;
    if (!PlayerLoadText(Script, "script", "", Error)) return 0;
    DialogDemo();
    return TestClock();
}

static void ReplayInProcess(benchmark::State& State) {
    const std::string Script = ReplayScript();
    double Virtual = 0;
    const auto Start = Clock::now();
    for (auto _ : State) Virtual += static_cast<double>(ReplayOnce(Script)) / 1000.0;
    const double Wall = std::chrono::duration<double>(Clock::now() - Start).count();
    if (Virtual == 0) State.SkipWithError("examples/demo.script did not replay");
    State.counters["virtual_s"] = Virtual / static_cast<double>(State.iterations());
    State.counters["virtual_s_per_s"] = Virtual / Wall;
}
// Every replay allocates fresh tables that the heap keeps to the end, so the
// number of rounds is fixed rather than left to grow.
BENCHMARK(ReplayInProcess)
    ->Name("ReplayInProcess")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1000);

// One run of the built program on the script file; its exit code.
static int RunProgramOnce(const std::string& ScriptPath) {
    const std::string Exe = std::string(DIALOGKIT_BIN_DIR) + "/dialogdemo";
    std::vector<std::string> Vars;
    for (char** E = environ; *E; ++E)
        if (std::strncmp(*E, "DIALOGKIT_", 10) != 0) Vars.emplace_back(*E);
    Vars.push_back("DIALOGKIT_DISPLAY=headless");
    Vars.push_back("DIALOGKIT_SCRIPT=" + ScriptPath);
    std::vector<char*> Env;
    for (std::string& V : Vars) Env.push_back(V.data());
    Env.push_back(nullptr);
    char* Argv[] = {const_cast<char*>(Exe.c_str()), nullptr};
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&Actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&Actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&Actions, DIALOGKIT_BIN_DIR);
    pid_t Child = 0;
    int Status = -1;
    if (posix_spawn(&Child, Exe.c_str(), &Actions, nullptr, Argv, Env.data()) == 0)
        waitpid(Child, &Status, 0);
    posix_spawn_file_actions_destroy(&Actions);
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

static void ReplayProgram(benchmark::State& State) {
    const std::string Script = ReplayScript();
    const double VirtualSeconds = static_cast<double>(ReplayOnce(Script)) / 1000.0;
    const fs::path ScriptPath = fs::temp_directory_path() / "dialogkit-replay-bench.script";
    std::ofstream(ScriptPath) << Script;
    double Virtual = 0;
    const auto Start = Clock::now();
    for (auto _ : State) {
        if (RunProgramOnce(ScriptPath.string()) != 0) {
            State.SkipWithError("dialogdemo did not end with exit code 0");
            break;
        }
        Virtual += VirtualSeconds;
    }
    const double Wall = std::chrono::duration<double>(Clock::now() - Start).count();
    fs::remove(ScriptPath);
    State.counters["virtual_s"] = VirtualSeconds;
    State.counters["virtual_s_per_s"] = Virtual / Wall;
}
BENCHMARK(ReplayProgram)->Name("ReplayProgram")->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
