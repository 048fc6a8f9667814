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
// Where the screen goes: a window by default where one can be had and no
// script drives the run. The window backend is asked only when it could be
// chosen (asking may start the host's display libraries).
static void AttachHost() {
    const Backend* Window = WindowBackend();
    const bool AskWindow = Settings.Display == DisplayChoice::Window ||
                           (Settings.Display == DisplayChoice::Default && Settings.Script.empty());
    const bool WindowWorks = AskWindow && Window && Window->DisplayAvailable();
    const bool UseWindow = Settings.Display == DisplayChoice::Window || WindowWorks;
    const bool Shown = UseWindow && WindowWorks;
    const Backend& Display = !Shown                    ? HeadlessBackend()
                             : Settings.Record.empty() ? *Window
                                                       : RecordSession(*Window, Settings.Record);
    MachineAttachDisplay(Display, !UseWindow || WindowWorks, Shown);
    if (!Settings.Script.empty())
        PlayerPaceToWall(UseWindow);
    else
        MachineUseInput(Shown ? HostInput : StdinInput);
}
} // namespace dialogkit

void StartMachine(const char* Name) {
    MachineBegin(Name);
    UseSimdLevel(Settings.Simd); // every fast form at the level asked for
    std::string Error;
    if (!Settings.Script.empty() && !PlayerLoadFile(Settings.Script, Error)) MachineRefuse(Error);
    MachineOpenDevices();
    AttachHost();
    if (const OutsideWatch* Watch = HostOutsideWatch()) MachineAttachWatch(*Watch);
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
