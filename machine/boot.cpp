// boot.cpp - bringing the machine up: settings, trace, heap, mouse driver,
// the threads that watch the run, and the power-on state of every device.
#include "machine/boot.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "dialogkit/exitcodes.h"
#include "dialogkit/intr.h"
#include "dialogkit/machine.h"
#include "machine/private/attach.h"
#include "machine/private/clock.h"
#include "machine/private/heap.h"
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
    std::exit(ExitCodeRefused);
}

// A standard stream the program was started without (">&-") is opened on
// /dev/null, so no file the machine opens later takes its number: the trace
// must not become standard output, nor the display connection fd 1.
static void OpenClosedStandardStreams() {
    for (int Fd = 0; Fd <= 2; Fd++) {
        if (fcntl(Fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int Null = open("/dev/null", Fd == 0 ? O_RDONLY : O_WRONLY);
        if (Null >= 0 && Null != Fd) {
            dup2(Null, Fd);
            close(Null);
        }
    }
}

// As early as the program's static initialisation, and again at the start.
[[maybe_unused]] static const bool StandardStreamsOpen = (OpenClosedStandardStreams(), true);

// The mouse driver is resident from the start, as on a PC that loaded it
// before the program: at 33h once static initialisation has run (the table
// itself is constant-initialised, empty), and again at every power-on.
[[maybe_unused]] static const bool MouseDriverResident = (IntVecReset(MouseDriverInterrupt), true);

// DIALOGKIT_RECORD is written by the session recorder (script/session.cpp)
// once a backend that shows the run enters graphics mode; checked here so a
// path that cannot be written refuses the run at start.
// Nothing is created: an existing file must be a writable regular file, a
// new one needs a folder it can be made in.
static bool RecordWritable(const std::string& Path, int& Error) {
    struct stat Info;
    if (stat(Path.c_str(), &Info) == 0) {
        if (S_ISDIR(Info.st_mode)) return Error = EISDIR, false;
        if (access(Path.c_str(), W_OK) != 0) return Error = errno, false;
        return true;
    }
    if (errno != ENOENT) return Error = errno, false;
    const std::string InFolder = FolderOf(Path);
    const char* Folder = InFolder.empty() ? "." : InFolder.c_str();
    if (stat(Folder, &Info) != 0) return Error = errno, false;
    if (!S_ISDIR(Info.st_mode)) return Error = ENOTDIR, false;
    if (access(Folder, W_OK | X_OK) != 0) return Error = errno, false;
    return true;
}

// A start-up step that could not be done refuses the start with its line.
static void RefuseWithout(const std::string& Why) {
    if (!Why.empty()) MachineRefuse(Why);
}

void MachineBegin(const char* ProgramName) {
    if (MachineStarted)
        MachineFail(ExitCodeRefused, "dialogkit: RunProgram was called again: a program calls "
                                     "it once, from its main");
    MachineNoteProgramThread();
    MachineEntry Entry;
    MachineStarted = true;
    OpenClosedStandardStreams();
    // A reader that went away is an error of the write (EPIPE), handled
    // where output is written, not a signal that kills the process.
    signal(SIGPIPE, SIG_IGN);
    // Likewise a file size limit (ulimit -f): the write fails with EFBIG and
    // the output-failure path reports it, removes temporaries and ends with
    // exit code 4, rather than the signal killing the process mid-line.
    signal(SIGXFSZ, SIG_IGN);
    // An exception out of a thread of the program's own (or out of a
    // function that may not throw) ends it through the stop path, as one
    // out of Body does, instead of an abort that loses the trace.
    std::set_terminate(MachineFailOnException);
    const sigset_t Signals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &Signals, nullptr);
    ProgramTitle = ProgramName ? ProgramName : "dialogkit";
    std::string Error;
    if (!ReadSettings([](const char* Name) { return std::getenv(Name); }, Settings, Error))
        MachineRefuse(Error);
#ifndef __EMSCRIPTEN__
    // From here a stop signal ends the program whatever the start-up waits
    // for (a script read from a pipe that stays silent). The browser build
    // has no threads: its outside watch is attached later instead.
    RefuseWithout(StartWatchThread());
#endif
}

void MachineOpenDevices() {
    MachineEntry Entry;
    int Error = 0;
    if (!Settings.Record.empty() && !RecordWritable(Settings.Record, Error))
        MachineRefuse("DIALOGKIT_RECORD: cannot write " + EscapeSetting(Settings.Record) + ": " +
                      std::strerror(Error));
    if (!Settings.Trace.empty() && !TraceOpen(Settings.Trace.c_str()))
        MachineRefuse("DIALOGKIT_TRACE: cannot write " + EscapeSetting(Settings.Trace) + ": " +
                      std::strerror(errno));
    HeapReset(Settings.Heap);
    if (!Settings.Mouse) SetIntVec(0x33, nullptr);
}

void MachineRun() {
    MachineEntry Entry;
    if (&ActiveInput() == &StdinInput) ConsoleRawMode(true);
    if (!ActiveWatch) {
        RefuseWithout(StartWatchThread());
        WatchSpins();
    }
}

void MachinePowerOn() {
    MachineEntry Entry;
    Settings = SettingsRec();
    AttachReset();
    IntVecReset(MouseDriverInterrupt);
    MouseDriverPowerOn();
    KeyBufferClear();
    StdinReset();
    HeapReset(Settings.Heap);
    VideoNoteMode(false);
    ClockReset();
    TraceCaptureStop();
}

} // namespace dialogkit
