// startup_bench.cpp - the start and end of a program that does nothing,
// started as a process beside /bin/true in the same iteration. The counter
// x_floor is the ratio of the median start-to-end time of the program to
// that of /bin/true.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench/median.h"

namespace {

// Starts Path with Environment and waits for its end; the wall time taken
// in microseconds, or -1 when it cannot be started.
double SpawnAndWait(const char* Path, char* const* Environment) {
    const auto Start = std::chrono::steady_clock::now();
    char* const Arguments[] = {const_cast<char*>(Path), nullptr};
    pid_t Child = 0;
    if (posix_spawn(&Child, Path, nullptr, nullptr, Arguments, Environment) != 0) return -1;
    int Status = 0;
    while (waitpid(Child, &Status, 0) < 0) {
    }
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - Start)
        .count();
}

// The program timed: the one built for this, or DIALOGKIT_STARTUP_PROGRAM
// (to time another beside the same floor).
const char* Subject() {
    const char* Other = std::getenv("DIALOGKIT_STARTUP_PROGRAM");
    return Other && *Other ? Other : DIALOGKIT_ENDS_AT_ONCE;
}

void RunBeside(benchmark::State& State, char* const* Environment) {
    std::vector<double> Program, Floor;
    bool FloorFirst = true;
    for (auto _ : State) {
        // The order alternates: a process started right after another one
        // takes measurably longer here, which would count against one side.
        if (FloorFirst) Floor.push_back(SpawnAndWait("/bin/true", Environment));
        Program.push_back(SpawnAndWait(Subject(), Environment));
        if (!FloorFirst) Floor.push_back(SpawnAndWait("/bin/true", Environment));
        FloorFirst = !FloorFirst;
        if (Program.back() < 0 || Floor.back() < 0) {
            State.SkipWithError("cannot start the program");
            return;
        }
    }
    const double P = MedianOf(Program), F = MedianOf(Floor);
    State.counters["program_us"] = P;
    State.counters["true_us"] = F;
    State.counters["x_floor"] = P / F;
}

// Headless, as a script run or a test starts.
void BM_StartUpHeadless(benchmark::State& State) {
    char Headless[] = "DIALOGKIT_DISPLAY=headless";
    char* const Environment[] = {Headless, nullptr};
    RunBeside(State, Environment);
}
// No setting and no display named: the window is not to be had.
void BM_StartUpNoDisplay(benchmark::State& State) {
    char* const Environment[] = {nullptr};
    RunBeside(State, Environment);
}

BENCHMARK(BM_StartUpHeadless)->Iterations(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartUpNoDisplay)->Iterations(400)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
