// machine.h - start and stop of the virtual PC that every program runs on.
//
// A program's life: MachineStart reads and checks the settings, opens the
// trace, sets up the heap, keyboard, console and the input script, and
// installs the mouse driver. Every way a program ends (normal end, run-time
// error stop, Ctrl-Break, end of input, window closed) goes through
// MachineExit, which writes the screenshot and the trace's "exit N" line
// when they are asked for.
#pragma once

// Reads the settings and prepares the machine. A bad setting or a malformed
// input script ends the process with exit code 2 before the program starts.
void MachineStart(const char* ProgramName);

// The one stop path of the machine.
[[noreturn]] void MachineExit(int Code);

// The run-time library's error stop: one line on standard output
// ("Runtime error 203: heap overflow", "Runtime error 100: console input
// ended"), then MachineExit(Code).
[[noreturn]] void RunError(int Code);
