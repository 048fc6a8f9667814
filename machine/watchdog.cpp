// watchdog.cpp - the two threads that watch the run: the watchdog, which
// notices a main thread spinning out of reach of any input, and the signal
// waiter, which ends the program on SIGINT, SIGTERM, SIGHUP and SIGQUIT
// with exit 255.
#include "machine/private/watchdog.h"

#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "machine/exitcodes.h"
#include "machine/machine.h"
#include "machine/private/attach.h"
#include "machine/private/run.h"
#include "machine/video.h"

namespace dialogkit {
// The main thread making no machine call and no drawing this long is
// spinning where no input can reach it.
constexpr auto SpinLimit = std::chrono::seconds(2);
// How often the watchdog looks, and how often it keeps a window alive.
constexpr auto WatchdogTick = std::chrono::milliseconds(20);
constexpr auto WindowKeepAlive = std::chrono::milliseconds(5);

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
        if (!DisplayIsShown()) {
            // Nothing could ever change: end as the input's end does.
            MachineGuard Guard;
            if (Calls == MachineCalls) {
                std::fflush(stdout);
                std::fputs("input ended\n", stderr);
                MachineExit(ExitCodeInputEnded);
            }
            continue;
        }
        // A window: keep it presented and closable while the program spins.
        while (Calls == MachineCalls && Video == VideoChangeCount()) {
            {
                MachineGuard Guard;
                if (Calls != MachineCalls) break;
                ActiveDisplay().Poll(true);
                Calls = MachineCalls;
            }
            std::this_thread::sleep_for(WindowKeepAlive);
        }
        Calls = MachineCalls, Video = VideoChangeCount(), Since = std::chrono::steady_clock::now();
    }
}

// ---- the stop signals: the program ends at once, exit 255 ----
static void SignalWaiter(sigset_t Set) {
    int Signal = 0;
    while (sigwait(&Set, &Signal) != 0) {
    }
    MachineRequestStop(ExitCodeStopped);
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

void StartWatchThreads() {
    OpenStopWake();
    std::thread(SignalWaiter, StopSignals()).detach();
    std::thread(Watchdog).detach();
}

} // namespace dialogkit
