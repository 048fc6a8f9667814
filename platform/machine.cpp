// machine.cpp - start and stop of the machine, its lock, the watchdog and
// the signal handling.
#include "platform/machine.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/internal.h"
#include "platform/intr.h"
#include "platform/player.h"
#include "platform/script.h"
#include "platform/settings.h"
#include "platform/testing.h"
#include "platform/trace.h"
#include "platform/video.h"

// The main thread making no machine call and no drawing this long is
// spinning where no input can reach it.
constexpr auto SpinLimit = std::chrono::seconds(2);
// How often the watchdog looks, and how often it keeps a window alive.
constexpr auto WatchdogTick = std::chrono::milliseconds(20);
constexpr auto WindowKeepAlive = std::chrono::milliseconds(5);

// ---- the run ----
InputMode MachineInput = InputMode::Memory;
const Backend* ActiveBackend = &HeadlessBackendRec;
bool UseWindow = false;
std::string ProgramTitle = "dialogkit";
std::atomic<uint32_t> MachineCalls{0};
std::atomic<int> PendingExit{-1};
std::atomic<bool> WaitingForHost{false};

std::recursive_mutex& MachineMutex() {
    static std::recursive_mutex Mutex;
    return Mutex;
}

MachineEntry::MachineEntry() : Lock(MachineMutex()) {
    MachineCalls++;
    if (PendingExit >= 0) MachineExit(PendingExit);
}

void MachineEntry::Retake() {
    Lock.lock();
    MachineCalls++;
    if (PendingExit >= 0) MachineExit(PendingExit);
}

// ---- the one stop path ----
[[noreturn]] void MachineExit(int Code) {
    // Taken for good: nothing else runs on the machine after this.
    MachineMutex().lock();
    static bool Stopping = false;
    if (Stopping) {
        // A stop from inside the stop (a backend failing on its way out).
        std::fflush(stdout);
        _exit(Code);
    }
    Stopping = true;
    std::fflush(stdout);
    if (!Settings.Screenshot.empty() && VideoGraphicsMode() &&
        !VideoWritePng(Settings.Screenshot.c_str()))
        std::fprintf(stderr, "DIALOGKIT_SCREENSHOT: cannot write %s\n",
                     Settings.Screenshot.c_str());
    TraceLine("exit " + std::to_string(Code));
    TraceClose();
    ActiveBackend->Shutdown();
    ConsoleRawMode(false);
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(Code);
}

[[noreturn]] void RunError(int Code) {
    MachineEntry Entry;
    const char* What = Code == 203   ? "heap overflow"
                       : Code == 100 ? "console input ended"
                                     : nullptr;
    ConsoleNewLineIfNeeded();
    if (What)
        std::printf("Runtime error %d: %s\n", Code, What);
    else
        std::printf("Runtime error %d\n", Code);
    MachineExit(Code);
}

[[noreturn]] void InputEnded() {
    MachineEntry Entry;
    std::fflush(stdout);
    std::fputs("input ended\n", stderr);
    MachineExit(3);
}

[[noreturn]] void InputQuit() {
    MachineExit(255);
}

// ---- refusing to start ----
[[noreturn]] static void StartFailure(const std::string& Message) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", Message.c_str());
    _exit(2);
}

// The largest script the machine reads.
constexpr off_t MaxScriptBytes = 16 * 1024 * 1024;

// Reads a whole file; false with errno set when it cannot be had.
static bool ReadWholeFile(const std::string& Path, std::string& Text) {
    const int Fd = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0) return false;
    struct stat Info;
    bool Ok = fstat(Fd, &Info) == 0;
    if (Ok && S_ISDIR(Info.st_mode)) errno = EISDIR, Ok = false;
    if (Ok && Info.st_size > MaxScriptBytes) errno = EFBIG, Ok = false;
    char Chunk[4096];
    while (Ok) {
        const ssize_t Got = read(Fd, Chunk, sizeof Chunk);
        if (Got < 0 && errno == EINTR) continue;
        if (Got < 0) Ok = false;
        if (Got <= 0) break;
        Text.append(Chunk, static_cast<std::size_t>(Got));
        if (Text.size() > static_cast<std::size_t>(MaxScriptBytes)) errno = EFBIG, Ok = false;
    }
    const int Saved = errno;
    close(Fd);
    errno = Saved;
    return Ok;
}

// Reads and parses the script, or refuses to start.
static void LoadScript(const std::string& Path) {
    std::string Text;
    if (!ReadWholeFile(Path, Text))
        StartFailure("DIALOGKIT_SCRIPT: cannot read " + Path + ": " + std::strerror(errno));
    std::vector<ScriptCommand> Commands;
    std::string Error;
    if (!ParseScript(Text, Path, Commands, Error)) StartFailure(Error);
    const std::size_t Slash = Path.rfind('/');
    PlayerLoad(std::move(Commands), Slash == std::string::npos ? "" : Path.substr(0, Slash + 1));
}

// ---- the watchdog: a main thread spinning out of reach of any input ----
static void Watchdog() {
    uint32_t Calls = MachineCalls, Video = VideoChangeCount();
    auto Since = std::chrono::steady_clock::now();
    for (;;) {
        std::this_thread::sleep_for(WatchdogTick);
        const auto Now = std::chrono::steady_clock::now();
        if (Calls != MachineCalls || Video != VideoChangeCount() || WaitingForHost) {
            Calls = MachineCalls, Video = VideoChangeCount(), Since = Now;
            continue;
        }
        if (Now - Since < SpinLimit) continue;
        if (ActiveBackend == &HeadlessBackendRec) {
            // Nothing could ever change: end as the input's end does.
            std::lock_guard<std::recursive_mutex> Guard(MachineMutex());
            if (Calls == MachineCalls) {
                std::fflush(stdout);
                std::fputs("input ended\n", stderr);
                MachineExit(3);
            }
            continue;
        }
        // A window: keep it presented and closable while the program spins.
        while (Calls == MachineCalls && Video == VideoChangeCount()) {
            {
                std::lock_guard<std::recursive_mutex> Guard(MachineMutex());
                if (Calls != MachineCalls) break;
                ActiveBackend->Poll(true);
                Calls = MachineCalls;
            }
            std::this_thread::sleep_for(WindowKeepAlive);
        }
        Calls = MachineCalls, Video = VideoChangeCount(), Since = std::chrono::steady_clock::now();
    }
}

// ---- SIGINT and SIGTERM: the program ends at once, exit 255 ----
static void SignalWaiter(sigset_t Set) {
    int Signal = 0;
    while (sigwait(&Set, &Signal) != 0) {
    }
    PendingExit = 255;
    // The stop path needs the machine lock; a main thread that holds it and
    // never lets go (a fault) must not keep the program alive.
    for (int Try = 0; Try < 100; Try++) {
        if (MachineMutex().try_lock()) MachineExit(255);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    _exit(255);
}

// The two signals, blocked in every thread from the start (threads a
// backend creates inherit it), so only the waiter takes them.
static sigset_t StopSignals() {
    sigset_t Set;
    sigemptyset(&Set);
    sigaddset(&Set, SIGINT);
    sigaddset(&Set, SIGTERM);
    return Set;
}

static void StartThreads() {
    std::thread(SignalWaiter, StopSignals()).detach();
    std::thread(Watchdog).detach();
}

void MachineStart(const char* ProgramName) {
    MachineEntry Entry;
    const sigset_t Signals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &Signals, nullptr);
    ProgramTitle = ProgramName ? ProgramName : "dialogkit";
    std::string Error;
    if (!ReadSettings([](const char* Name) { return std::getenv(Name); }, Settings, Error))
        StartFailure(Error);
    if (!Settings.Script.empty()) LoadScript(Settings.Script);
    if (!Settings.Trace.empty() && !TraceOpen(Settings.Trace.c_str()))
        StartFailure("DIALOGKIT_TRACE: cannot write " + Settings.Trace + ": " +
                     std::strerror(errno));
    HeapReset(Settings.Heap);
    if (!Settings.Mouse) SetIntVec(0x33, nullptr);

    // Where the screen goes: a window by default where one can be had and
    // no script drives the run. The window backend is asked only when it
    // could be chosen (asking may start the host's display libraries).
    const Backend* Window = WindowBackend();
    const bool AskWindow = Settings.Display == DisplayChoice::Window ||
                           (Settings.Display == DisplayChoice::Default && Settings.Script.empty());
    const bool WindowWorks = AskWindow && Window && Window->DisplayAvailable();
    UseWindow = Settings.Display == DisplayChoice::Window || WindowWorks;
    ActiveBackend = UseWindow && WindowWorks ? Window : &HeadlessBackendRec;

    if (Settings.Script.empty())
        MachineInput = ActiveBackend == Window && Window ? InputMode::Window : InputMode::Stdin;
    if (MachineInput == InputMode::Stdin) ConsoleRawMode(true);
    StartThreads();
}

// ---- test access ----
void TestMachineReset() {
    MachineEntry Entry;
    Settings = SettingsRec();
    MachineInput = InputMode::Memory;
    ActiveBackend = &HeadlessBackendRec;
    UseWindow = false;
    ProgramTitle = "dialogkit";
    IntVecReset();
    MouseDriverPowerOn();
    KeyBufferClear();
    HeapReset(Settings.Heap);
    VideoModeReset();
    ClockReset();
    TraceCaptureStop();
}

void TestUseBackend(const Backend* B) {
    MachineEntry Entry;
    ActiveBackend = B ? B : &HeadlessBackendRec;
}

void TestTraceStart() {
    MachineEntry Entry;
    TraceCaptureStart();
}

std::string TestTrace() {
    MachineEntry Entry;
    return TraceCaptured();
}

void TestTraceStop() {
    MachineEntry Entry;
    TraceCaptureStop();
}
