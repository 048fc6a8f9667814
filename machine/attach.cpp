// attach.cpp - the display and the input source the machine is attached to.
// Until the start-up attaches others (and in tests), nothing is shown and
// keys come only from the type-ahead buffer.
#include "machine/private/attach.h"

namespace dialogkit {
// Nothing shown, nothing to do: the power-on display.
static constinit const Backend NoDisplay = {.Open = [](const char*) {},
                                            .Close = [] {},
                                            .Poll = [](bool) {},
                                            .Shutdown = [] {},
                                            .ConsoleLine = nullptr};

// Keys only from the type-ahead buffer: a key read that finds it empty has
// reached the end of input.
constinit const InputSource MemoryInput = {.TakesHostEvents = true,
                                           .HoldsByRealTime = false,
                                           .AwaitKey = [](MachineEntry&) { return false; },
                                           .PeekKeys = nullptr,
                                           .BeforeTick = nullptr,
                                           .AfterTick = nullptr};

// ---- the attachment ----
static const Backend* Display = &NoDisplay; // never null
static bool CanShow = true;
static bool Shown = false;
static const InputSource* Input = &MemoryInput; // never null
const OutsideWatch* ActiveWatch = nullptr;
static const InputWatch* Watcher = nullptr;
std::string ProgramTitle = "dialogkit";

void MachineAttachDisplay(const Backend& NewDisplay, bool DisplayAvailable, bool DisplayShown) {
    Display = &NewDisplay;
    CanShow = DisplayAvailable;
    Shown = DisplayShown;
}

void MachineUseInput(const InputSource& Source) {
    Input = &Source;
}

void MachineAttachWatch(const OutsideWatch& Watch) {
    ActiveWatch = &Watch;
}

void DisplayPoll(bool MayWait) {
    Display->Poll(MayWait);
    MachineHonourStop();
}

const Backend& ActiveDisplay() {
    return *Display;
}

const InputSource& ActiveInput() {
    return *Input;
}

void MachineWatchInput(const InputWatch* NewWatch) {
    Watcher = NewWatch;
}

const InputWatch* ActiveInputWatch() {
    return Watcher;
}

bool DisplayCanShow() {
    return CanShow;
}

bool DisplayIsShown() {
    return Shown;
}

void AttachReset() {
    Display = &NoDisplay;
    CanShow = true;
    Shown = false;
    Input = &MemoryInput;
    ActiveWatch = nullptr;
    Watcher = nullptr;
    ProgramTitle = "dialogkit";
}

} // namespace dialogkit
