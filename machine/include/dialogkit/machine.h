// machine.h - the end of a program on the virtual PC.
//
// Every way a program ends (normal end, run-time error stop, Ctrl-Break,
// end of input, window closed) goes through MachineExit, which writes the
// screenshot and the trace's "exit N" line when they are asked for. The
// start-up of the machine is in boot.h.
#pragma once

// The one stop path of the machine.
[[noreturn]] void MachineExit(int Code);

// The run-time library's error stop: one line on standard output
// ("Runtime error 203: heap overflow", "Runtime error 100: console input
// ended"), then MachineExit(Code).
[[noreturn]] void RunError(int Code);
