// run.cpp - the machine lock every entry takes, and the one stop path every
// end of a program goes through.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "machine/machine.h"
#include "machine/port.h"
#include "machine/private/attach.h"
#include "machine/private/run.h"
#include "machine/private/terminal.h"
#include "machine/settings.h"
#include "machine/trace.h"
#include "machine/video.h"

namespace dialogkit {}
using namespace dialogkit;

namespace dialogkit {
// ---- the lock ----
std::atomic<uint32_t> MachineCalls{0};
std::atomic<int> PendingExit{-1};
std::atomic<bool> WaitingForHost{false};

std::recursive_mutex& MachineMutex() {
    static std::recursive_mutex Mutex;
    return Mutex;
}

MachineEntry::MachineEntry() : Lock(MachineMutex()) {
    MachineCalls++;
    if (ActiveWatch) ActiveWatch->MachineCall();
    if (PendingExit >= 0) MachineExit(PendingExit);
}

void MachineEntry::Retake() {
    Lock.lock();
    MachineCalls++;
    if (ActiveWatch) ActiveWatch->MachineCall();
    if (PendingExit >= 0) MachineExit(PendingExit);
}
} // namespace dialogkit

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
    ActiveDisplay().Shutdown();
    ConsoleRawMode(false);
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(Code);
}

namespace dialogkit {
[[noreturn]] void ExitInputEnded() {
    MachineEntry Entry;
    std::fflush(stdout);
    std::fputs("input ended\n", stderr);
    MachineExit(3);
}

[[noreturn]] void ExitHostClosed() {
    MachineExit(255);
}

} // namespace dialogkit
