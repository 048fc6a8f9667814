// machine.h - the end of a program on the virtual PC.
//
// Every way a program ends (normal end, run-time error stop, Ctrl-Break,
// end of input, window closed) goes through MachineExit, which writes the
// screenshot and the trace's "exit N" line when they are asked for. The
// start-up of the machine is in boot.h.
#pragma once
#include <string_view>

// The one stop path of the machine. Code is 0 to 255; another is refused
// with one line on standard error and exit code 2.
[[noreturn]] void MachineExit(int Code);

// The run-time library's error stop: one line on standard output
// ("Runtime error 203: heap overflow", "Runtime error 100: console input
// ended"), then MachineExit(Code).
[[noreturn]] void RunError(int Code);

namespace dialogkit {
// A fault the library cannot answer in a call's result (an index outside a
// toolkit table, an exception out of the program's body, a misuse): Line on
// standard error, then the stop path with Code. Before RunProgram it ends
// with RunProgram's line and exit code 2 instead.
[[noreturn]] void MachineFail(int Code, std::string_view Line);

// The program ends on the exception being handled: "dialogkit: the program
// ended on an exception: TEXT" (its what()) and exit code 6. RunProgram
// calls it for an exception out of Body; from MachineBegin on it is also what
// std::terminate does (an exception out of a thread of the program's own).
[[noreturn]] void MachineFailOnException();

// The entries a program reaches first - GetMem, MemAvail, Intr, ReadKey,
// KeyPressed, the console, graphics mode - call this: unless the machine
// was started (RunProgram) or is driven in process by a unit test, the
// program ends with "dialogkit: RunProgram was not called: ..." on standard
// error and exit code 2, rather than run on a machine nobody set up.
void MachineCheckStarted();
// And every entry calls this: a call from a thread other than the one that
// called RunProgram ends the program with one line and exit code 2.
void MachineCheckThread();
} // namespace dialogkit
