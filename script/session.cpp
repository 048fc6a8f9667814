// session.cpp - the recorder attached to a run: the machine's input watch
// written down, on the real time of the display that shows the run.
//
// The display attached in place of the run's own passes every call on and
// brings the recording its moments: the first graphics mode is the
// script's time 0, every poll while graphics mode is on lets a held-back
// pointer position have its turn, and the end closes the script with why
// the run ended.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "machine/clock.h"
#include "machine/port.h"
#include "machine/settings.h"
#include "script/record.h"

namespace dialogkit {
static const Backend* Shown = nullptr; // the display that shows the run
static std::string SessionPath;        // DIALOGKIT_RECORD
static uint64_t OriginUs = 0;          // when the recording started
static bool GraphicsOn = false;        // between the display's Open and Close

// The recording's time: real milliseconds since it started.
static uint64_t SessionMs() {
    return (WallMicroseconds() - OriginUs) / 1000;
}

// ---- what the machine took in ----
static constinit const InputWatch SessionWatch = {
    .Key = [](uint8_t Code) { RecordKey(SessionMs(), Code); },
    .ExtendedKey = [](uint8_t Scan) { RecordExtendedKey(SessionMs(), Scan); },
    .CtrlBreak = [] { RecordCtrlBreak(SessionMs()); },
    .Pointer = [](int X, int Y) { RecordPointer(SessionMs(), X, Y); },
    .Button = [](int Bit, bool Down) { RecordButton(SessionMs(), Bit, Down); },
    .Paste = [](std::string_view Keys) { RecordPaste(SessionMs(), Keys); },
    .ScreenSaved = [](const char* Name) { RecordShot(SessionMs(), Name); },
};

// ---- the display's life ----
// Graphics mode on: the recording starts with the first.
static void SessionOpen(const char* Title) {
    Shown->Open(Title);
    GraphicsOn = true;
    if (RecordActive()) return;
    OriginUs = WallMicroseconds();
    if (RecordStart(SessionPath.c_str(), Title)) {
        MachineWatchInput(&SessionWatch);
    } else {
        std::fprintf(stderr, "DIALOGKIT_RECORD: cannot write %s: %s\n",
                     EscapeSetting(SessionPath).c_str(), std::strerror(errno));
        MachineOutputFailed();
    }
}

static void SessionPoll(bool MayWait) {
    Shown->Poll(MayWait);
    if (GraphicsOn) RecordTick(SessionMs());
}

static void SessionClose() {
    if (GraphicsOn) RecordTick(SessionMs());
    GraphicsOn = false;
    Shown->Close();
}

static void SessionShutdown() {
    if (GraphicsOn) RecordTick(SessionMs());
    GraphicsOn = false;
    if (RecordActive()) {
        MachineWatchInput(nullptr);
        // A failed write has been reported, and has set the exit code, as it
        // happened; only the closing can fail here.
        if (!RecordStop(MachineEndCause()))
            std::fprintf(stderr,
                         "DIALOGKIT_RECORD: the recording could not be written completely\n");
    }
    Shown->Shutdown();
}

static Backend SessionDisplay;

const Backend& RecordSession(const Backend& Display, const std::string& Path) {
    Shown = &Display;
    SessionPath = Path;
    SessionDisplay = Backend{
        .Open = SessionOpen,
        .Close = SessionClose,
        .Poll = SessionPoll,
        .Shutdown = SessionShutdown,
        .ConsoleLine = Display.ConsoleLine,
    };
    return SessionDisplay;
}

} // namespace dialogkit
