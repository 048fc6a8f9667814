// run.cpp - the machine lock every entry takes, and the one stop path every
// end of a program goes through.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <ostream>
#if !defined(__GLIBCXX__) && !defined(_LIBCPP_ABI_NAMESPACE)
#include <iostream>
#endif
#include <string>
#include <thread>

#include "dialogkit/exitcodes.h"
#include "dialogkit/machine.h"
#include "machine/port.h"
#include "machine/private/attach.h"
#include "machine/private/run.h"
#include "machine/private/terminal.h"
#include "machine/settings.h"
#include "machine/trace.h"
#include "machine/video.h"

using namespace dialogkit;

namespace dialogkit {
// How long a stop made on another thread waits for the main thread to end
// the process before it ends it itself (a main thread that never calls the
// machine again).
constexpr auto MainThreadWait = std::chrono::seconds(1);
// How long a stop made on another thread may take once the main thread had
// its chance, before the process is ended from a timer.
constexpr auto LastResortWait = std::chrono::milliseconds(500);
// How long the stop's own work (screenshot, trace) may take on another thread.
constexpr auto StopWorkLimit = std::chrono::seconds(2);

// ---- the lock ----
std::atomic<uint32_t> MachineCalls{0};
std::atomic<bool> WaitingForHost{false};

// The program's thread: the one static initialisation runs on, then the
// one that called RunProgram. Only it may call the machine (MachineExit
// excepted).
static pthread_t MainThread = pthread_self();
static thread_local int LockDepth = 0;      // how often this thread holds the lock
static std::atomic<int> StoppedCode{-1};    // the stop path's work is done: the code
static std::atomic<bool> MainEnding{false}; // the main thread is in exit()
static std::atomic<int> PendingStop{-1};    // a stop asked of the main thread
static bool Stopping = false;               // the stop path has begun (under the lock)
static int WakePipe[2] = {-1, -1};
static bool OutputFailed = false; // an output file could not be written
// A stop asked of the main thread went unanswered for MainThreadWait.
static std::atomic<bool> MainHadItsChance{false};

std::recursive_mutex& MachineMutex() {
    // Never destroyed: threads of the machine may still wait on it while
    // exit() runs the program's static destructors.
    static auto* Mutex = new std::recursive_mutex;
    return *Mutex;
}

static bool OnMainThread() {
    return pthread_equal(pthread_self(), MainThread) != 0;
}

static void Lock() {
    MachineMutex().lock();
    LockDepth++;
}

static void Unlock() {
    LockDepth--;
    MachineMutex().unlock();
}

#if defined(__GLIBCXX__) || defined(_LIBCPP_ABI_NAMESPACE)
// The standard C++ streams by weak references: a program that never uses
// them links neither them nor the locale machinery they bring (half of a
// program's size, and a tenth of its start-up), and has nothing in them to
// flush. Where they are linked but were never constructed (the shared
// run-time, a program without <iostream>), their storage is still all zero:
// an object with virtual functions holds its table pointer first, and a
// stream is flushed only once that is set. The symbols' names are those of
// the C++ library in use: GNU's std::cout, or LLVM's (the browser build's)
// std::__N::cout in its versioned namespace.
#ifdef __GLIBCXX__
#define DIALOGKIT_STREAM_SYMBOL(Name) "_ZSt4" #Name
#else
#define DIALOGKIT_STREAM_NAMESPACE(Ns) #Ns
#define DIALOGKIT_STREAM_SYMBOL_IN(Ns, Name) "_ZNSt3" DIALOGKIT_STREAM_NAMESPACE(Ns) "4" #Name "E"
#define DIALOGKIT_STREAM_SYMBOL(Name) DIALOGKIT_STREAM_SYMBOL_IN(_LIBCPP_ABI_NAMESPACE, Name)
#endif
extern std::ostream ProgramCout __asm__(DIALOGKIT_STREAM_SYMBOL(cout)) __attribute__((weak));
extern std::ostream ProgramCerr __asm__(DIALOGKIT_STREAM_SYMBOL(cerr)) __attribute__((weak));
extern std::ostream ProgramClog __asm__(DIALOGKIT_STREAM_SYMBOL(clog)) __attribute__((weak));
static std::ostream* const CppStreams[] = {&ProgramCout, &ProgramCerr, &ProgramClog};
static bool Constructed(const std::ostream* Stream) {
    void* TablePointer;
    std::memcpy(&TablePointer, static_cast<const void*>(Stream), sizeof TablePointer);
    return TablePointer != nullptr;
}
#else
static std::ostream* const CppStreams[] = {&std::cout, &std::cerr, &std::clog};
static bool Constructed(const std::ostream*) {
    return true;
}
#endif

// Every stream of the program handed to its file: the standard C++ streams
// (which may be unsynchronised from the C ones), then the C streams.
static void FlushStreams() {
    for (std::ostream* Stream : CppStreams)
        if (Stream && Constructed(Stream) && Stream->rdbuf()) Stream->rdbuf()->pubsync();
    std::fflush(nullptr);
}

// ---- the last resort ----
// A stop made on a thread other than the main one must end the process even
// when the main thread holds what the stop needs (a stream's lock, a write
// into a pipe nobody reads): a timer ends it from a signal handler, with the
// terminal's settings back (both async-signal-safe).
// (The browser build has no signals: a stop there always ends on the main
// thread.)
#ifndef __EMSCRIPTEN__
static std::atomic<int> LastResortCode{ExitCodeStopped};

static void EndFromTimer(int) {
    ConsoleRawMode(false);
    _exit(LastResortCode);
}
#endif

static void ArmLastResort(int Code, std::chrono::milliseconds Delay) {
#ifndef __EMSCRIPTEN__
    LastResortCode = Code;
    struct sigaction Action = {};
    Action.sa_handler = EndFromTimer;
    sigemptyset(&Action.sa_mask);
    sigaction(SIGALRM, &Action, nullptr);
    struct itimerval Timer = {};
    Timer.it_value.tv_sec = static_cast<time_t>(Delay.count() / 1000);
    Timer.it_value.tv_usec = static_cast<suseconds_t>(Delay.count() % 1000 * 1000);
    setitimer(ITIMER_REAL, &Timer, nullptr);
#else
    (void)Code, (void)Delay;
#endif
}

static void DisarmLastResort() {
#ifndef __EMSCRIPTEN__
    const struct itimerval Off = {};
    setitimer(ITIMER_REAL, &Off, nullptr);
#endif
}

// The end of the process on the main thread: exit() flushes the program's
// streams and runs its atexit handlers and static destructors (however long
// they take: no timer cuts them short).
[[noreturn]] static void EndOnMainThread(int Code) {
    MainEnding = true;
    DisarmLastResort();
    std::exit(Code);
}

// A thread of the machine's own after a stop: the main thread ends the
// process; this one lets go of the lock and waits for that for good.
[[noreturn]] static void Park() {
    while (LockDepth > 0) Unlock();
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

// A stop already made: on the main thread the process ends now (unless it is
// already ending and this is one of its atexit handlers calling in); any
// other thread parks. A stop asked of the main thread is made there now.
static void HonourStopMade() {
    const int Code = StoppedCode;
    if (Code < 0) return;
    if (!OnMainThread()) Park();
    if (!MainEnding) EndOnMainThread(Code);
}

static void HonourStop() {
    HonourStopMade();
    if (PendingStop >= 0 && !Stopping && OnMainThread()) MachineExit(PendingStop);
}

void MachineHonourStop() {
    // Called at every display poll: while no stop is asked for or made
    // (both read as atomics) there is nothing to do, and no lock to take.
    if (StoppedCode < 0 && PendingStop < 0) return;
    MachineGuard Guard;
}

void MachineNoteProgramThread() {
    MainThread = pthread_self();
}

// A call from a thread other than the program's would race with it on the
// framebuffer, the graphics state and the tables: the program ends.
void MachineCheckThread() {
    if (!OnMainThread())
        MachineFail(ExitCodeRefused, "dialogkit: a call from a second thread: a program calls "
                                     "dialogkit only from the thread that called RunProgram");
}

MachineEntry::MachineEntry() {
    MachineCheckThread();
    Retake();
}

MachineEntry::~MachineEntry() {
    if (Held) Unlock();
}

void MachineEntry::Release() {
    if (Held) Unlock();
    Held = false;
}

void MachineEntry::Retake() {
    Lock();
    Held = true;
    MachineCalls++;
    if (ActiveWatch) ActiveWatch->MachineCall();
    HonourStop();
}

MachineGuard::MachineGuard() {
    Lock();
    HonourStop();
}

MachineGuard::~MachineGuard() {
    Unlock();
}

bool MachineTryLock() {
    if (!MachineMutex().try_lock()) return false;
    LockDepth++;
    HonourStop();
    return true;
}

void MachineUnlock() {
    Unlock();
}

// Waits up to MainThreadWait for the main thread to end the process, and
// parks this thread for good once it does (or, with AnyStop, once any stop
// has been made).
static void AwaitMainThreadEnd(bool AnyStop) {
    const auto Until = std::chrono::steady_clock::now() + MainThreadWait;
    while (std::chrono::steady_clock::now() < Until) {
        if (MainEnding || (AnyStop && StoppedCode >= 0)) Park();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

static void WakeMainThread() {
    if (WakePipe[1] < 0) return;
    const char Byte = 1;
    [[maybe_unused]] const ssize_t Ignored = write(WakePipe[1], &Byte, 1);
}

void MachineRequestStop(int Code) {
    int None = -1;
    PendingStop.compare_exchange_strong(None, Code);
    WakeMainThread();
    AwaitMainThreadEnd(true);
    // The main thread made no machine call meanwhile (it may wait in a read
    // of its own): the stop is made here, and the process ends as soon as
    // that is done, without a second wait for the main thread.
    MainHadItsChance = true;
    ArmLastResort(PendingStop, LastResortWait);
    for (int Try = 0; Try < 20; Try++) {
        if (MachineTryLock()) MachineExit(PendingStop);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A main thread that holds the lock and never lets go (a fault) must not
    // keep the program alive.
    ConsoleRawMode(false);
    _exit(PendingStop);
}

bool OpenStopWake() {
    if (WakePipe[0] < 0 && pipe2(WakePipe, O_CLOEXEC) != 0) WakePipe[0] = WakePipe[1] = -1;
    return WakePipe[0] >= 0;
}

int StopWakeFd() {
    return WakePipe[0];
}

void MachineOutputFailed() {
    OutputFailed = true;
}

// ---- the one stop path ----
// The stop's work: screenshot, the code to end with, the trace's last line,
// the host let go, the terminal back. Returns the code.
static int StopWork(int Code) {
    // On another thread, standard output only when the main thread is not
    // in the middle of a write to it (which may never end).
    if (OnMainThread()) {
        std::fflush(stdout);
    } else if (ftrylockfile(stdout) == 0) {
        std::fflush(stdout);
        funlockfile(stdout);
    }
    if (!Settings.Screenshot.empty() && VideoGraphicsMode()) {
        std::string Why;
        if (!VideoWritePng(Settings.Screenshot.c_str(), &Why)) {
            std::fprintf(stderr, "DIALOGKIT_SCREENSHOT: cannot write %s: %s\n",
                         EscapeSetting(Settings.Screenshot).c_str(), Why.c_str());
            OutputFailed = true;
        }
    }
    // Decided before the trace's last line, so the two agree.
    if (!TraceFlush()) OutputFailed = true;
    if (OutputFailed && Code == ExitCodeNormal) Code = ExitCodeOutputFailed;
    TraceLine("exit " + std::to_string(Code));
    // A trace that fails now lacks its exit line: a normal end says so too.
    if (!TraceClose() && Code == ExitCodeNormal) Code = ExitCodeOutputFailed;
    ActiveDisplay().Shutdown();
    ConsoleRawMode(false);
    return Code;
}

} // namespace dialogkit

// The stop path proper, for a code already known to be 0 to 255.
[[noreturn]] static void Stop(int Code) {
    // Taken for good: nothing else runs on the machine after this.
    Lock();
    HonourStopMade();
    if (Stopping) {
        // A stop from inside the stop (a backend failing on its way out).
        ConsoleRawMode(false);
        FlushStreams();
        _exit(Code);
    }
    Stopping = true;
    // On another thread the timer bounds the stop's own work (a write into a
    // pipe that never drains) generously, then the wait for the main thread
    // closely; a stop the main thread did not answer has it armed already.
    const bool Elsewhere = !OnMainThread();
    if (Elsewhere && !MainHadItsChance) ArmLastResort(Code, MainThreadWait + StopWorkLimit);
    Code = StopWork(Code);
    StoppedCode = Code;
    if (!Elsewhere) EndOnMainThread(Code);
    if (!MainHadItsChance) ArmLastResort(Code, MainThreadWait + LastResortWait);
    // Another thread: the main thread ends the process at its next machine
    // call, woken if it waits on standard input.
    WakeMainThread();
    while (LockDepth > 0) Unlock();
    if (!MainHadItsChance) AwaitMainThreadEnd(false);
    // A main thread that never calls the machine again (a spin): the streams
    // flushed and the process ended from here, without atexit handlers.
    if (MainEnding) Park();
    FlushStreams();
    _exit(Code);
}

[[noreturn]] void MachineExit(int Code) {
    MachineCheckStarted();
    // The process's status holds 8 bits: 256 would end as 0, a success.
    if (Code < 0 || Code > 255)
        MachineFail(ExitCodeRefused, "dialogkit: MachineExit(" + std::to_string(Code) +
                                         "): an exit code is 0 to 255");
    Stop(Code);
}

namespace dialogkit {
// ---- the started-guard ----
bool MachineStarted = false;
bool MachineInProcess = false;

const char* const NotStartedLine =
    "dialogkit: RunProgram was not called: a program's main must call "
    "RunProgram(Name, DriverPath, Body) and use the toolkit only inside Body";

void MachineCheckStarted() {
    if (MachineStarted || MachineInProcess) return;
    MachineFail(ExitCodeRefused, NotStartedLine);
}

[[noreturn]] void MachineFail(int Code, std::string_view Line) {
    if (!MachineStarted && !MachineInProcess) {
        Code = ExitCodeRefused;
        Line = NotStartedLine;
    }
    std::fflush(stdout);
    std::fprintf(stderr, "%.*s\n", static_cast<int>(Line.size()), Line.data());
    Stop(Code);
}

[[noreturn]] void MachineFailOnException() {
    std::string Line = "dialogkit: the program ended on an exception";
    if (const std::exception_ptr Current = std::current_exception()) {
        try {
            std::rethrow_exception(Current);
        } catch (const std::exception& Error) {
            Line += ": " + EscapeSetting(Error.what() ? Error.what() : "");
        } catch (...) {
            Line += " (not a std::exception)";
        }
    } else {
        Line = "dialogkit: std::terminate was called";
    }
    MachineFail(ExitCodeProgramFault, Line);
}

const char* const InputEndedLine = "input ended";

[[noreturn]] void ExitInputEnded() {
    MachineEntry Entry;
    MachineFail(ExitCodeInputEnded, InputEndedLine);
}

[[noreturn]] void ExitScriptFailed(const std::string& Line) {
    MachineEntry Entry;
    MachineFail(ExitCodeScriptFailed, Line);
}

// Why the run ends, for MachineEndCause.
static const char* EndCause = "the program ended";

[[noreturn]] void ExitHostClosed(const char* Cause) {
    EndCause = Cause;
    MachineExit(ExitCodeStopped);
}

[[noreturn]] void ExitDisplayLost() {
    EndCause = "the display was lost";
    MachineExit(ExitCodeDisplayLost);
}

const char* MachineEndCause() {
    return EndCause;
}

} // namespace dialogkit
