// mouse.cpp - mouse services: a thin layer over the driver on interrupt 33h.
//
// Every call goes through the one register block MouseRegs. Each operation
// writes only the words its driver function takes and reads only the words
// it returns; every other word keeps what the previous call left in it.
#include "dialogkit/mouse.h"

// ---- layer state ----
int16_t MickeyX = 0, MickeyY = 0; // the ratio last set
Registers MouseRegs = {};         // the register block of every driver call
bool MousePresent = false;        // set once by InitMouse

namespace dialogkit {
// The mouse driver's software interrupt.
constexpr uint8_t MouseInterrupt = 0x33;
} // namespace dialogkit
using namespace dialogkit;

bool MouseInstalled() {
    MouseRegs.AX = 0;
    Intr(MouseInterrupt, MouseRegs);
    return MouseRegs.AX != 0;
}

void ShowPointer() {
    if (!MousePresent) return;
    MouseRegs.AX = 1;
    Intr(MouseInterrupt, MouseRegs);
}

void HidePointer() {
    if (!MousePresent) return;
    MouseRegs.AX = 2;
    Intr(MouseInterrupt, MouseRegs);
}

void GetMouse(uint16_t& PointerX, uint16_t& PointerY, uint16_t& ButtonMask) {
    if (!MousePresent) {
        PointerX = 0;
        PointerY = 0;
        ButtonMask = 0;
        return;
    }
    MouseRegs.AX = 3;
    Intr(MouseInterrupt, MouseRegs);
    PointerX = MouseRegs.CX;
    PointerY = MouseRegs.DX;
    ButtonMask = MouseRegs.BX;
}

namespace dialogkit {
// Functions 7 and 8 take the range in CX and DX.
static void SetRange(uint16_t Function, int16_t Min, int16_t Max) {
    if (!MousePresent) return;
    MouseRegs.AX = Function;
    MouseRegs.CX = static_cast<uint16_t>(Min);
    MouseRegs.DX = static_cast<uint16_t>(Max);
    Intr(MouseInterrupt, MouseRegs);
}
} // namespace dialogkit

void SetHorizontalRange(int16_t Min, int16_t Max) {
    SetRange(7, Min, Max);
}

void SetVerticalRange(int16_t Min, int16_t Max) {
    SetRange(8, Min, Max);
}

void SetTextPointer(bool Software, int16_t ScreenMaskOrFirstLine, int16_t PointerMaskOrLastLine) {
    if (!MousePresent) return;
    MouseRegs.AX = 10;
    MouseRegs.BX = Software ? 0 : 1;
    MouseRegs.CX = static_cast<uint16_t>(ScreenMaskOrFirstLine);
    MouseRegs.DX = static_cast<uint16_t>(PointerMaskOrLastLine);
    Intr(MouseInterrupt, MouseRegs);
}

void SetMickeyRatio(int16_t RatioX, int16_t RatioY) {
    if (!MousePresent) {
        MickeyX = 1;
        MickeyY = 1;
        return;
    }
    MouseRegs.AX = 15;
    MouseRegs.CX = static_cast<uint16_t>(RatioX);
    MouseRegs.DX = static_cast<uint16_t>(RatioY);
    Intr(MouseInterrupt, MouseRegs);
    MickeyX = RatioX;
    MickeyY = RatioY;
}

void InitMouse() {
    if (MouseInstalled()) {
        MousePresent = true;
        SetHorizontalRange(0, 79);
        SetVerticalRange(0, 24);
        SetMickeyRatio(8, 8);
        SetTextPointer(false, 0, 13);
        ShowPointer();
    } else {
        MousePresent = false;
    }
}
