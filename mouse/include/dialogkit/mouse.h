// mouse.h - mouse services over the resident mouse driver (interrupt 33h).
//
// InitMouse runs once at program start. Without a driver every operation
// but MouseInstalled does nothing or yields zeros, so programs run unchanged
// without a mouse.
#pragma once
#include <cstdint>

#include <dialogkit/intr.h>

// ---- layer state ----
extern int16_t MickeyX, MickeyY; // ratio last set (1, 1 after a call without a driver)
extern Registers MouseRegs;      // the one register block of every driver call
extern bool MousePresent;        // set once by InitMouse

bool MouseInstalled(); // function 0; always calls the driver
void ShowPointer();    // function 1
void HidePointer();    // function 2
void GetMouse(uint16_t& PointerX, uint16_t& PointerY, uint16_t& ButtonMask); // function 3
void SetHorizontalRange(int16_t Min, int16_t Max);                           // function 7
void SetVerticalRange(int16_t Min, int16_t Max);                             // function 8
void SetTextPointer(bool Software, int16_t ScreenMaskOrFirstLine,
                    int16_t PointerMaskOrLastLine);  // function 10
void SetMickeyRatio(int16_t RatioX, int16_t RatioY); // function 15

// Detects and configures the driver and shows the pointer.
void InitMouse();
