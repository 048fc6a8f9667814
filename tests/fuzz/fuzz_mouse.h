// fuzz_mouse.h - the mouse of the call-sequence fuzz targets: the tests'
// driver on interrupt 33h (tests/support/pointer_driver.h) playing pointer
// states read off the input, each for a number of position reads, then "no
// button down", so no wait for a release can last; a visibility counter to
// check hides and shows balance.
#pragma once
#include <cstdint>

#include "tests/fuzz/fuzz_input.h"

// Puts the driver on interrupt 33h (before InitMouse).
void InstallScriptedMouse();
// Up to 16 states off the input: often a spot near the origin, sometimes
// any 16-bit position; mostly the left button alone.
void ScriptMouse(FuzzInput& In);
// No states left, the pointer at (0, 0), the read count of an input at 0.
void ClearMouseScript();
// The visibility counter: 0 when the pointer shows.
int MouseCounter();
