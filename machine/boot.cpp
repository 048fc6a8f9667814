// boot.cpp - bringing the machine up: settings, trace, heap, mouse driver,
// the threads that watch the run, and the power-on state of every device.
#include "machine/boot.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialogkit/intr.h"
#include "machine/private/attach.h"
#include "machine/private/clock.h"
#include "machine/private/heap.h"
#include "machine/private/input.h"
#include "machine/private/intr.h"
#include "machine/private/keyboard.h"
#include "machine/private/mousedriver.h"
#include "machine/private/run.h"
#include "machine/private/terminal.h"
#include "machine/private/video.h"
#include "machine/private/watchdog.h"
#include "machine/settings.h"
#include "machine/trace.h"

namespace dialogkit {
[[noreturn]] void MachineRefuse(const std::string& Message) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", Message.c_str());
    _exit(2);
}

bool MachineStarted = false;
bool MachineInProcess = false;

void MachineCheckStarted() {
    if (MachineStarted || MachineInProcess) return;
    std::fflush(stdout);
    std::fputs("dialogkit: RunProgram was not called: a program's main must call "
               "RunProgram(Name, DriverPath, Body) and use the toolkit only inside Body\n",
               stderr);
    _exit(2);
}

void MachineBegin(const char* ProgramName) {
    MachineEntry Entry;
    MachineStarted = true;
    const sigset_t Signals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &Signals, nullptr);
    ProgramTitle = ProgramName ? ProgramName : "dialogkit";
    std::string Error;
    if (!ReadSettings([](const char* Name) { return std::getenv(Name); }, Settings, Error))
        MachineRefuse(Error);
}

void MachineOpenDevices() {
    MachineEntry Entry;
    if (!Settings.Trace.empty() && !TraceOpen(Settings.Trace.c_str()))
        MachineRefuse("DIALOGKIT_TRACE: cannot write " + Settings.Trace + ": " +
                      std::strerror(errno));
    HeapReset(Settings.Heap);
    if (!Settings.Mouse) SetIntVec(0x33, nullptr);
}

void MachineRun() {
    MachineEntry Entry;
    if (&ActiveInput() == &StdinInput) ConsoleRawMode(true);
    if (!ActiveWatch) StartWatchThreads();
}

void MachinePowerOn() {
    MachineEntry Entry;
    Settings = SettingsRec();
    AttachReset();
    IntVecReset();
    MouseDriverPowerOn();
    KeyBufferClear();
    StdinReset();
    HeapReset(Settings.Heap);
    VideoNoteMode(false);
    ClockReset();
    TraceCaptureStop();
}

} // namespace dialogkit
