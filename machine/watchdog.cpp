// watchdog.cpp - the thread that watches the run. It waits for the stop
// signals (SIGINT, SIGTERM, SIGHUP and SIGQUIT end the program with exit
// 255), and between them looks whether the main thread spins out of reach
// of any input. One thread does both: it sleeps in the signal wait, so it
// wakes a few times a second, or at once for a signal.
#include "machine/private/watchdog.h"

#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

#include "dialogkit/exitcodes.h"
#include "dialogkit/machine.h"
#include "machine/private/attach.h"
#include "machine/private/run.h"
#include "machine/video.h"

namespace dialogkit {
// The main thread making no machine call and no drawing this long is
// spinning where no input can reach it.
constexpr auto SpinLimit = std::chrono::seconds(2);
// How often the watchdog looks (a spin is seen within SpinLimit and one
// tick), and how often it keeps a window alive while the program spins.
constexpr auto WatchdogTick = std::chrono::milliseconds(250);
constexpr auto WindowKeepAlive = std::chrono::milliseconds(5);

// Waits for a stop signal up to For; a signal ends the program from here.
static void AwaitStopSignal(const sigset_t& Set, std::chrono::nanoseconds For) {
    const auto Seconds = std::chrono::duration_cast<std::chrono::seconds>(For);
    const struct timespec Timeout = {static_cast<time_t>(Seconds.count()),
                                     static_cast<long>((For - Seconds).count())};
    int Signal;
    do {
        Signal = sigtimedwait(&Set, nullptr, &Timeout);
    } while (Signal < 0 && errno == EINTR);
    if (Signal > 0) MachineRequestStop(ExitCodeStopped);
}

// The spin watch is off through the start-up (reading a large script makes
// no machine call), on from MachineRun.
static std::atomic<bool> SpinWatchOn{false};
static bool WatchStarted = false;

// ---- the watchdog: a main thread spinning out of reach of any input ----
// The lock is only ever tried: a main thread that holds it is inside a
// machine call (perhaps a write that waits), not spinning, and the watch
// thread must stay free to take the stop signals.
static void Watchdog(sigset_t Signals) {
    uint32_t Calls = MachineCalls, Video = VideoChangeCount();
    auto Since = std::chrono::steady_clock::now();
    for (;;) {
        AwaitStopSignal(Signals, WatchdogTick);
        const auto Now = std::chrono::steady_clock::now();
        if (!SpinWatchOn || Calls != MachineCalls || Video != VideoChangeCount() ||
            WaitingForHost) {
            Calls = MachineCalls, Video = VideoChangeCount(), Since = Now;
            continue;
        }
        if (Now - Since < SpinLimit) continue;
        if (!DisplayIsShown()) {
            // Nothing could ever change: end as the input's end does.
            if (!MachineTryLock()) continue;
            if (Calls == MachineCalls) MachineFail(ExitCodeInputEnded, InputEndedLine);
            MachineUnlock();
            continue;
        }
        // A window: keep it presented and closable while the program spins.
        while (Calls == MachineCalls && Video == VideoChangeCount()) {
            if (MachineTryLock()) {
                const bool Called = Calls != MachineCalls;
                if (!Called) ActiveDisplay().Poll(true);
                Calls = MachineCalls;
                MachineUnlock();
                if (Called) break;
            }
            AwaitStopSignal(Signals, WindowKeepAlive);
        }
        Calls = MachineCalls, Video = VideoChangeCount(), Since = std::chrono::steady_clock::now();
    }
}

sigset_t StopSignals() {
    sigset_t Set;
    sigemptyset(&Set);
    sigaddset(&Set, SIGINT);
    sigaddset(&Set, SIGTERM);
    sigaddset(&Set, SIGHUP);
    sigaddset(&Set, SIGQUIT);
    return Set;
}

std::string StartWatchThread() {
    if (WatchStarted) return "";
    if (!OpenStopWake())
        return std::string("dialogkit: cannot start: no pipe for the stop signals: ") +
               std::strerror(errno);
    try {
        std::thread(Watchdog, StopSignals()).detach();
    } catch (const std::system_error& Error) {
        return std::string("dialogkit: cannot start the watch thread: ") +
               std::strerror(Error.code().value());
    }
    WatchStarted = true;
    return "";
}

void WatchSpins() {
    SpinWatchOn = true;
}

} // namespace dialogkit
