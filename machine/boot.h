// boot.h - bringing the virtual PC up, in the order the start-up calls it.
//
//   MachineBegin        the stop signals, the program's name, the settings
//   (the start-up loads the input script here, when one is set)
//   MachineOpenDevices  the trace, the heap, the mouse driver's presence
//   MachineAttachDisplay, MachineUseInput (port.h)
//   MachineRun          the watch thread (stop signals, spin watchdog)
//
// A bad setting, a malformed script or a trace that cannot be written ends
// the process before the program starts, with one line on standard error
// and exit code 2 (MachineRefuse).
#pragma once
#include <string>

namespace dialogkit {
void MachineBegin(const char* ProgramName);
void MachineOpenDevices();
void MachineRun();

// Refuses to start: Message on standard error, exit 2.
[[noreturn]] void MachineRefuse(const std::string& Message);

// Every device back to its power-on state (what a test starts from): driver
// resident and never reset, heap all free, type-ahead buffer empty, graphics
// mode off, clock 0, nothing attached, trace capture off.
void MachinePowerOn();

} // namespace dialogkit
