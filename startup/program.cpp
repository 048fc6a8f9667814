// program.cpp - the start-up chain every program runs through: the machine
// with the backend and input source the settings choose, the system's own
// start-up, then the program's body.
#include "dialogkit/program.h"

#include <exception>
#include <string>

#include "cpu/level.h"
#include "dialogkit/exitcodes.h"
#include "dialogkit/graph.h"
#include "dialogkit/machine.h"
#include "dialogkit/mouse.h"
#include "dialogkit/toolkit.h"
#include "host/backend.h"
#include "machine/boot.h"
#include "machine/settings.h"
#include "script/player.h"
#include "script/record.h"

using namespace dialogkit;

namespace dialogkit {
// The backend DIALOGKIT_DISPLAY names, else the first in the list that can
// run here, passing over those that show the screen when a script drives
// the run. A backend is asked whether it can run only when it could be
// chosen. Runs: false for a named backend that cannot run here.
static const BackendEntry& ChooseBackend(bool& Runs) {
    if (const BackendEntry* Named = FindBackend(Settings.Display)) {
        Runs = Named->CanRun();
        return *Named;
    }
    Runs = true;
    for (const BackendEntry* Entry : BackendList())
        if ((!Entry->Shows || Settings.Script.empty()) && Entry->CanRun()) return *Entry;
    return *BackendList().back();
}

// The chosen backend attached, or, when it cannot run, the list's last
// (headless) with no graphics mode; the input; the recorder where a backend
// shows the run; and the outside watch of a build without threads.
static void AttachHost() {
    bool Runs = false;
    const BackendEntry& Chosen = ChooseBackend(Runs);
    const bool Shown = Runs && Chosen.Shows;
    const Backend& Table = Runs ? Chosen.Open() : BackendList().back()->Open();
    const Backend& Display =
        Shown && !Settings.Record.empty() ? RecordSession(Table, Settings.Record) : Table;
    MachineAttachDisplay(Display, Runs, Shown);
    if (!Settings.Script.empty())
        PlayerPaceToWall(Chosen.Shows);
    else
        MachineUseInput(Shown ? HostInput : StdinInput);
    for (const BackendEntry* Entry : BackendList())
        if (Entry->Watch) MachineAttachWatch(*Entry->Watch);
}
} // namespace dialogkit

void StartMachine(const char* Name) {
    DisplayNames = BackendNames();
    MachineBegin(Name);
    UseSimdLevel(Settings.Simd); // every fast form at the level asked for
    std::string Error;
    if (!Settings.Script.empty() && !PlayerLoadFile(Settings.Script, Error)) MachineRefuse(Error);
    MachineOpenDevices();
    AttachHost();
    MachineRun();
}

void RunProgram(const char* Name, const char* DriverPath, void (*Body)()) {
    if (!Body) MachineRefuse("dialogkit: RunProgram was given no Body (a null function)");
    StartMachine(Name); // run-time, heap, keyboard and console
    GraphicsDefaults(); // the graphics library's start-of-program state
    InitMouse();        // detect and configure the mouse driver
    ToolkitDriverPath = DriverPath;
    // An exception out of Body ends the program through the stop path, with
    // its text, rather than abort past the trace, screenshot and terminal.
    try {
        Body();
    } catch (...) {
        MachineFailOnException();
    }
    MachineExit(0);
}
