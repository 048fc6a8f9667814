// mousedriver.h - the virtual mouse driver as the machine's own files reach
// it. Private to machine/ (mousedriver.cpp).
#pragma once
#include <cstdint>

#include "machine/testing.h"

struct Registers;

namespace dialogkit {
// The driver's entry behind interrupt 33h.
void MouseDriverInterrupt(Registers& Regs);
// A video-mode change: range to the whole screen of the new mode.
void MouseDriverModeChanged(bool Graphics);
// Back to the state before any reset (tests, machine start).
void MouseDriverPowerOn();
// A key was read: a button state the program has read may make way.
void MouseDriverKeyRead();
// The button state at once, with no hold queue.
void MouseSetButtonsNow(uint16_t Mask);

// What the driver holds (counter, range, pointer, buttons, settings).
TestMouseState MouseDriverSnapshot();

} // namespace dialogkit
