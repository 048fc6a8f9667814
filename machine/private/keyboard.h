// keyboard.h - the keyboard as the machine's own files reach it: the
// type-ahead buffer, and standard input as its keys. Private to machine/
// (keyboard.cpp, input.cpp).
#pragma once
#include <atomic>
#include <cstdint>

namespace dialogkit {
// A Ctrl-Break noted and not yet acted on.
extern std::atomic<bool> CtrlBreakPending;
// Empty, no Ctrl-Break noted.
void KeyBufferClear();
// Forgets a CR whose LF may still come (input.cpp).
void StdinReset();

class MachineEntry;
// One key of the console's line read: a Ctrl-Break stops the program, and
// so does the end of input, as the run-time's I/O error 100.
uint8_t LineKey(MachineEntry& Entry);

} // namespace dialogkit
