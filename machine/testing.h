// testing.h - in-process control of the machine for unit tests.
//
// Every machine function works in a test without the start-up: headless,
// mouse driver resident, heap of 524288 bytes, no trace, no script, graphics
// mode off. Keys then come only from the type-ahead buffer that a test fills
// here: a key read that finds it empty ends the process as at the end of
// input (ReadKey: "input ended", exit 3; ConsoleReadLine: runtime error 100),
// which a death test can check. Mouse polls never end a test's run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "machine/private/mousedriver.h"

namespace dialogkit {
// Back to the state before the start-up, as above: driver resident and never
// reset (counter -1, text-mode range 0..639 x 0..199), heap all free,
// type-ahead buffer empty, no Ctrl-Break noted, graphics mode off, clock 0,
// trace capture off. Blocks GetMem handed out stay valid.
void TestMachineReset();

// ---- keyboard ----
// Each byte one key into the type-ahead buffer (dropped when it is full).
void TestPushKeys(std::string_view Keys);
// An extended key: 0, then its scan code (Up 72, Down 80, Left 75, ...).
void TestPushExtendedKey(uint8_t Scan);
// A Ctrl-Break, acted on at the next key read.
void TestCtrlBreak();

// ---- mouse ----
// Pointer and buttons take effect at once (no hold queue); the position is
// clamped to the driver's range. Host-style input with the hold queue goes
// through InputPointer/InputButton of machine/port.h.
void TestSetPointer(int X, int Y);
void TestSetButtons(uint16_t Mask);

// What the virtual driver holds.
using TestMouseState = MouseDriverState;
TestMouseState TestMouse();

// ---- presentation ----
struct Backend;
// Polls and mode changes go to Backend (null: the headless one) from now on,
// so a test can see what the machine asks of a backend.
void TestUseBackend(const Backend* B);

// ---- heap ----
// A heap of Bytes, all free.
void TestSetHeap(std::size_t Bytes);

// ---- trace ----
// From now on every trace line also goes into a string.
void TestTraceStart();
std::string TestTrace();
void TestTraceStop();

// ---- the clock ----
// The virtual clock in milliseconds.
uint64_t TestClock();

} // namespace dialogkit
