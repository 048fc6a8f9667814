// script_memory_bench.cpp - the memory of a long script: the peak resident
// size of placeprompt playing 16 MiB of commands, beside the same program
// playing the two lines it needs (its floor: the program itself), in the
// same iteration. Counters: peak_mb; x_size, the growth over the floor as a
// multiple of the script's size (goal: at most 4, with 16 MB more allowed);
// bytes_per_command, that growth per command; x_floor, the peak over the
// floor plus the script's size (the text kept once).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

const std::string Prompt = "type D\nkey Enter\n";

// A script of Line repeated to 16 MiB after the prompt, in a file of its
// own, written as it goes (a child's peak counts its parent's: see PeakOf);
// its command count in Commands.
std::string WriteScript(const std::string& Name, const std::string& Line, int PerLine,
                        long& Commands) {
    const std::string Path = "/tmp/dialogkit-bench-" + std::to_string(getpid()) + "-" + Name;
    std::ofstream Out(Path, std::ios::binary);
    Out << Prompt;
    std::size_t Size = Prompt.size();
    Commands = 2;
    while (!Line.empty() && Size + Line.size() <= (16u << 20)) {
        Out << Line;
        Size += Line.size();
        Commands += PerLine;
    }
    return Path;
}

// The peak resident size in bytes of placeprompt playing Script, headless;
// -1 when it cannot be run or does not end normally. The kernel counts the
// peak of the process the child started as (this one, a few MB) in it: the
// floor is at least that.
long PeakOf(const std::string& Script) {
    const std::string Setting = "DIALOGKIT_SCRIPT=" + Script;
    char Headless[] = "DIALOGKIT_DISPLAY=headless";
    char* const Environment[] = {Headless, const_cast<char*>(Setting.c_str()), nullptr};
    char* const Arguments[] = {const_cast<char*>(DIALOGKIT_PLACEPROMPT), nullptr};
    posix_spawn_file_actions_t Files;
    posix_spawn_file_actions_init(&Files);
    posix_spawn_file_actions_addopen(&Files, 1, "/dev/null", O_WRONLY, 0);
    pid_t Child = 0;
    const int Failed =
        posix_spawn(&Child, DIALOGKIT_PLACEPROMPT, &Files, nullptr, Arguments, Environment);
    posix_spawn_file_actions_destroy(&Files);
    if (Failed != 0) return -1;
    int Status = 0;
    struct rusage Usage = {};
    while (wait4(Child, &Status, 0, &Usage) < 0) {
    }
    if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0) return -1;
    return Usage.ru_maxrss * 1024L;
}

// Line: one line of the script, giving PerLine commands.
void RunScript(benchmark::State& State, const char* Name, const std::string& Line, int PerLine) {
    long Commands = 0, Unused = 0;
    const std::string Big = WriteScript(Name, Line, PerLine, Commands);
    const std::string Small = WriteScript(std::string(Name) + "-small", "", 0, Unused);
    const double Size = static_cast<double>(16u << 20);
    long Peak = 0, Floor = 0;
    for (auto _ : State) {
        Floor = PeakOf(Small);
        Peak = PeakOf(Big);
        if (Peak < 0 || Floor < 0) {
            State.SkipWithError("placeprompt did not play the script");
            break;
        }
    }
    std::remove(Big.c_str());
    std::remove(Small.c_str());
    const double Growth = static_cast<double>(Peak - Floor);
    State.counters["peak_mb"] = static_cast<double>(Peak) / 1e6;
    State.counters["x_size"] = Growth / Size;
    State.counters["bytes_per_command"] = Growth / static_cast<double>(Commands);
    State.counters["x_floor"] = static_cast<double>(Peak) / (static_cast<double>(Floor) + Size);
}

// Clicks: three commands from ten bytes.
void BM_ScriptMemoryClicks(benchmark::State& State) {
    RunScript(State, "clicks", "click 1 1\n", 3);
}
// Keys: the shortest command lines, six bytes each.
void BM_ScriptMemoryKeys(benchmark::State& State) {
    RunScript(State, "keys", "key a\n", 1);
}

BENCHMARK(BM_ScriptMemoryClicks)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptMemoryKeys)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
