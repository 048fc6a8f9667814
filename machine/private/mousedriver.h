// mousedriver.h - the virtual mouse driver as the machine's own files reach
// it. Private to machine/ (mousedriver.cpp).
#pragma once
#include <cstdint>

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

// What the driver holds, for tests (machine/testing.h).
struct MouseDriverState {
    int Counter;                // visibility counter: the pointer shows at 0
    int MinX, MaxX, MinY, MaxY; // the range
    int X, Y;                   // the pointer
    uint16_t Buttons;           // the mask function 3 reports now
    uint16_t TextPointer[3];    // function 10: BX, CX, DX
    uint16_t RatioX, RatioY;    // function 15
};
MouseDriverState MouseDriverSnapshot();

} // namespace dialogkit
