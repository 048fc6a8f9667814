// run.cpp - running a built program as a real process and reading back its
// answer.
#include "tests/robustness/run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/nobody.h"

namespace fs = std::filesystem;

Scratch::Scratch() {
    char Template[] = "/tmp/dialogkit-robust-XXXXXX";
    if (mkdtemp(Template) == nullptr) std::abort();
    Folder = Template;
    // Open to the unprivileged user of AsNobody runs.
    chmod(Folder.c_str(), 0777);
}

Scratch::~Scratch() {
    std::error_code Ignored;
    fs::permissions(Folder, fs::perms::all, Ignored);
    fs::remove_all(Folder, Ignored);
}

void Scratch::Write(const std::string& Name, const std::string& Text) const {
    std::ofstream(Path(Name), std::ios::binary) << Text;
}

std::string GoodDriverText() {
    return ReadWholeFile(std::string(DIALOGKIT_BIN_DIR) + "/vga16.drv");
}

ProgramRun RunProgramIn(const std::string& Folder, const std::string& Program,
                        std::map<std::string, std::string> Env, bool AsNobody) {
    RunEdges Edges;
    Edges.AsNobody = AsNobody;
    return RunProgramAt(Folder, Program, std::move(Env), Edges);
}

// A limit for the program, set in the child before it starts.
static void Limit(int Resource, long Value) {
    if (Value <= 0) return;
    const struct rlimit Both = {static_cast<rlim_t>(Value), static_cast<rlim_t>(Value)};
    setrlimit(Resource, &Both);
}

// Whether the process blocks Signal, as a program does from its first step
// on to take the stop signals on its watch thread. Before that (a machine
// slow to start it) the signal's default action would end it instead.
static bool Blocks(pid_t Process, int Signal) {
    std::ifstream Status("/proc/" + std::to_string(Process) + "/status");
    std::string Line;
    while (std::getline(Status, Line))
        if (Line.rfind("SigBlk:", 0) == 0)
            return ((std::stoull(Line.substr(7), nullptr, 16) >> (Signal - 1)) & 1) != 0;
    return false;
}

ProgramRun RunProgramAt(const std::string& Folder, const std::string& Program,
                        std::map<std::string, std::string> Env, const RunEdges& Edges) {
    const bool AsNobody = Edges.AsNobody;
    std::string Exe = Program.find('/') == std::string::npos
                          ? std::string(DIALOGKIT_BIN_DIR) + "/" + Program
                          : Program;
    if (AsNobody) {
        // The build folder may be closed to other users (a checkout in a
        // mode-700 folder): run a copy that lies in the open scratch folder.
        const std::string Copy = Folder + "/.program-" + Program;
        std::error_code Failed;
        fs::copy_file(Exe, Copy, fs::copy_options::overwrite_existing, Failed);
        fs::permissions(Copy,
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec,
                        Failed);
        Exe = Copy;
    }
    const std::string Out = Folder + "/.stdout", Err = Folder + "/.stderr";
    Env.emplace("DIALOGKIT_DISPLAY", "headless");
    if (const char* Asan = std::getenv("ASAN_OPTIONS")) Env.emplace("ASAN_OPTIONS", Asan);
    std::vector<std::string> Words;
    for (const auto& [Name, Value] : Env) Words.push_back(Name + "=" + Value);
    std::vector<char*> Environ;
    for (std::string& W : Words) Environ.push_back(W.data());
    Environ.push_back(nullptr);

    const std::string InFile = Folder + "/.stdin";
    { std::ofstream(InFile, std::ios::binary) << Edges.Stdin; }
    std::vector<int> Held; // the pipes the test holds open
    for (const std::string& Name : Edges.Fifos) {
        const std::string Fifo = Folder + "/" + Name;
        mkfifo(Fifo.c_str(), 0666);
        chmod(Fifo.c_str(), 0666);
        // Read and write: the open never waits, and the pipe has a peer.
        if (Edges.HoldFifosOpen) Held.push_back(open(Fifo.c_str(), O_RDWR | O_CLOEXEC));
    }
    for (const auto& [Name, Target] : Edges.Links)
        if (symlink(Target.c_str(), (Folder + "/" + Name).c_str()) != 0) return ProgramRun{};
    for (const std::string& Name : Edges.ReadOnly) chmod((Folder + "/" + Name).c_str(), 0444);
    int InPipe[2] = {-1, -1}, OutPipe[2] = {-1, -1};
    if (Edges.StdinStaysOpen && pipe(InPipe) != 0) return ProgramRun{};
    if ((Edges.StdoutReaderGone || Edges.StdoutNeverRead) && pipe(OutPipe) != 0)
        return ProgramRun{};
    if (OutPipe[0] >= 0 && Edges.StdoutReaderGone) close(OutPipe[0]);
    if (Edges.StdoutNeverRead) Held.push_back(OutPipe[0]);
    const pid_t Child = fork();
    if (Child == 0) {
        const int In = InPipe[0] >= 0 ? InPipe[0] : open(InFile.c_str(), O_RDONLY);
        const int O =
            OutPipe[1] >= 0 ? OutPipe[1] : open(Out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int E = open(Err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (In < 0 || O < 0 || E < 0 || dup2(In, 0) < 0 || dup2(O, 1) < 0 || dup2(E, 2) < 0)
            _exit(126);
        if (InPipe[1] >= 0) close(InPipe[1]);
        for (int Fd = 3; Fd < 64; Fd++) close(Fd);
        if (Edges.CloseStdout) close(1);
        if (Edges.CloseStderr) close(2);
        if (chdir(Folder.c_str()) != 0) _exit(126);
        Limit(RLIMIT_AS, Edges.MemoryLimit);
        Limit(RLIMIT_FSIZE, Edges.FileSizeLimit);
        if (AsNobody && geteuid() == 0 && !BecomeNobody()) _exit(126);
        // The process limit counts every process of the user, and other runs
        // on the machine are nobody too: set before the change of user, it
        // would fail the execve whenever one of them is alive. Set after it,
        // the program starts and its first thread is refused.
        Limit(RLIMIT_NPROC, Edges.ProcessLimit);
        char* Argv[] = {const_cast<char*>(Exe.c_str()), nullptr};
        Limit(RLIMIT_NOFILE, Edges.FileLimit);
        execve(Exe.c_str(), Argv, Environ.data());
        _exit(127);
    }
    if (InPipe[0] >= 0) close(InPipe[0]);
    if (OutPipe[1] >= 0) close(OutPipe[1]);
    ProgramRun Run;
    if (Child < 0) return Run;
    int Status = 0;
    const auto Start = std::chrono::steady_clock::now();
    const auto Deadline = Start + std::chrono::minutes(1);
    bool Signalled = Edges.Signal == 0;
    while (waitpid(Child, &Status, WNOHANG) == 0) {
        if (!Signalled &&
            std::chrono::steady_clock::now() > Start + std::chrono::milliseconds(300) &&
            Blocks(Child, Edges.Signal)) {
            kill(Child, Edges.Signal);
            Signalled = true;
        }
        if (std::chrono::steady_clock::now() > Deadline) {
            kill(Child, SIGKILL);
            waitpid(Child, &Status, 0);
            Run.Stderr = "(killed after a minute)";
            if (InPipe[1] >= 0) close(InPipe[1]);
            for (int Fd : Held) close(Fd);
            return Run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (InPipe[1] >= 0) close(InPipe[1]);
    for (int Fd : Held) close(Fd);
    Run.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    Run.Stdout = ReadWholeFile(Out);
    Run.Stderr = ReadWholeFile(Err);
    const auto Trace = Env.find("DIALOGKIT_TRACE");
    if (Trace != Env.end() && fs::is_regular_file(fs::path(Folder) / Trace->second))
        Run.Trace = ReadWholeFile(Folder + "/" + Trace->second);
    return Run;
}
