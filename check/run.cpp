// run.cpp - the program run headless in a folder of its own, with a time
// limit on the wall clock.
#include "check/run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace dialogkit {
// The folder the program lies in: its path's, or the first folder on PATH
// that holds it (as the shell finds it).
static fs::path ProgramFolder(const std::string& Program) {
    if (Program.find('/') != std::string::npos) return fs::path(Program).parent_path();
    const char* Path = std::getenv("PATH");
    std::string_view Rest = Path ? Path : "";
    while (!Rest.empty()) {
        const std::size_t Colon = Rest.find(':');
        const fs::path Folder(std::string(Rest.substr(0, Colon)));
        if (access((Folder / Program).c_str(), X_OK) == 0) return Folder;
        Rest.remove_prefix(Colon == std::string_view::npos ? Rest.size() : Colon + 1);
    }
    return {};
}

// The driver file where the program would find it in its own folder.
static void CopyDriver(const fs::path& From, const fs::path& To) {
    for (const char* Name : {"vga16.drv", "bgi/vga16.drv"}) {
        std::error_code Ignored;
        if (!fs::is_regular_file(From / Name, Ignored)) continue;
        fs::create_directories((To / Name).parent_path(), Ignored);
        fs::copy_file(From / Name, To / Name, fs::copy_options::overwrite_existing, Ignored);
    }
}

static bool WriteFile(const fs::path& Path, const std::string& Text) {
    std::ofstream Out(Path, std::ios::binary);
    Out << Text;
    return static_cast<bool>(Out.flush());
}

// The child: its own process group (so a time-out ends all it started),
// the run folder, its outputs to files, then the program.
[[noreturn]] static void StartChild(const std::string& Program, const std::string& Hint,
                                    const RunRequest& Request, const RunResult& Result) {
    setpgid(0, 0);
    const int In = open("/dev/null", O_RDONLY);
    const int Out = open(Result.Stdout.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int Err = open(Result.Stderr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (In < 0 || Out < 0 || Err < 0 || dup2(In, 0) < 0 || dup2(Out, 1) < 0 || dup2(Err, 2) < 0 ||
        chdir(Result.Folder.c_str()) != 0)
        _exit(127);
    setenv("DIALOGKIT_DISPLAY", "headless", 1);
    setenv("DIALOGKIT_SCRIPT", (fs::path(Result.Folder) / Request.ScriptName).c_str(), 1);
    setenv("DIALOGKIT_SCREENSHOT", Result.EndShot.c_str(), 1);
    setenv("DIALOGKIT_TRACE", Result.Trace.c_str(), 1);
    unsetenv("DIALOGKIT_RECORD");
    execlp(Program.c_str(), Program.c_str(), static_cast<char*>(nullptr));
    const int Error = errno;
    // The parent tells a failed start by this line and code.
    dprintf(2, "cannot start %s: %s%s\n", Program.c_str(), std::strerror(Error),
            Error == ENOENT ? Hint.c_str() : "");
    _exit(127);
}

// Waits for the child until the time limit; kills its group after it.
static void AwaitChild(pid_t Child, double Limit, RunResult& Result) {
    using Clock = std::chrono::steady_clock;
    const auto Due = Clock::now() + std::chrono::duration<double>(Limit);
    auto Pause = std::chrono::microseconds(200);
    int Status = 0;
    for (;;) {
        const pid_t Done = waitpid(Child, &Status, WNOHANG);
        if (Done == Child) break;
        if (Done < 0 && errno != EINTR) return;
        if (Clock::now() >= Due) {
            Result.TimedOut = true;
            kill(-Child, SIGKILL);
            kill(Child, SIGKILL);
            while (waitpid(Child, &Status, 0) < 0 && errno == EINTR) {
            }
            return;
        }
        std::this_thread::sleep_for(Pause);
        Pause = std::min(Pause * 2, std::chrono::microseconds(20000));
    }
    kill(-Child, SIGKILL); // whatever it left running
    if (WIFEXITED(Status)) Result.ExitCode = WEXITSTATUS(Status);
    if (WIFSIGNALED(Status)) Result.Signal = WTERMSIG(Status);
}

bool RunHeadless(const RunRequest& Request, RunResult& Result, std::string& Error) {
    const char* Tmp = std::getenv("TMPDIR");
    std::string Template = std::string(Tmp && *Tmp ? Tmp : "/tmp") + "/dialogkit-check-XXXXXX";
    if (!mkdtemp(Template.data())) {
        Error = "cannot make a run folder in " + Template + ": " + std::strerror(errno);
        return false;
    }
    Result.Folder = Template;
    const fs::path Folder(Template), Own = Folder / ".dialogkit-check";
    std::error_code Failed;
    fs::create_directories(Own, Failed);
    for (const std::string& Sub : Request.ShotFolders) fs::create_directories(Folder / Sub, Failed);
    if (Failed || !WriteFile(Folder / Request.ScriptName, Request.ScriptText)) {
        Error = "cannot write into the run folder " + Template;
        return false;
    }
    CopyDriver(ProgramFolder(Request.Program), Folder);
    Result.EndShot = Own / "end.png";
    Result.Trace = Own / "trace.txt";
    Result.Stdout = Own / "stdout.txt";
    Result.Stderr = Own / "stderr.txt";
    // A path is taken from the folder the check was started in.
    std::string Program = Request.Program;
    if (Program.find('/') != std::string::npos) Program = fs::absolute(Program).string();
    // A bare name is looked for on PATH, as the shell does; one that is only
    // in the current folder gets a word on how to name it.
    std::string Hint;
    std::error_code Ignored;
    if (Program.find('/') == std::string::npos && ProgramFolder(Program).empty() &&
        fs::exists(Program, Ignored))
        Hint = " (not on PATH; ./" + Program + " is the one in the current folder)";
    const pid_t Child = fork();
    if (Child < 0) {
        Result.StartError = std::string("fork: ") + std::strerror(errno);
        return true;
    }
    if (Child == 0) StartChild(Program, Hint, Request, Result);
    setpgid(Child, Child); // also here, so the group exists before any kill
    Result.Started = true;
    AwaitChild(Child, Request.TimeLimit, Result);
    return true;
}

void RemoveRunFolder(const RunResult& Result) {
    std::error_code Ignored;
    if (!Result.Folder.empty()) fs::remove_all(Result.Folder, Ignored);
}
} // namespace dialogkit
