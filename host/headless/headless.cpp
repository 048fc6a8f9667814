// headless.cpp - the headless backend: the framebuffer stays in memory and
// input comes from the script or standard input, so there is nothing to do.
//
// The template of a backend. A backend fills the machine's function table
// (machine/port.h) with what it does at graphics mode on and off, at every
// poll and at the process's end, and defines its entry in the list
// (host/backend.h): its name, whether it shows the screen, whether it can
// run here, and its table.
#include "host/backend.h"

namespace dialogkit {
// The machine's calls (machine/port.h says when each comes).
static constinit const Backend HeadlessTable = {
    // Graphics mode on: a window would open here, titled with the program's
    // name. The framebuffer (machine/video.h) is the screen.
    .Open = [](const char*) {},
    // Graphics mode off: the window would close.
    .Close = [] {},
    // Every machine poll: take host events in through the Input... calls of
    // machine/port.h, and show the framebuffer when VideoChangeCount says it
    // changed. MayWait: the program is idle, so a short wait is allowed.
    .Poll = [](bool) {},
    // The process ends: let the host go.
    .Shutdown = [] {},
    // The console's line as typed so far: a window shows it in its title.
    .ConsoleLine = nullptr,
};

// The entry, declared and listed in host/backends.cpp (extern: a constant
// of namespace scope is otherwise private to its file).
extern constinit const BackendEntry HeadlessBackendEntry = {
    .Name = "headless",            // DIALOGKIT_DISPLAY=headless
    .Shows = false,                // nobody sees it: the input is a script or standard input
    .CanRun = [] { return true; }, // wherever the program runs
    .Open = []() -> const Backend& { return HeadlessTable; },
    .Watch = nullptr, // the machine's watch threads run
};

} // namespace dialogkit
