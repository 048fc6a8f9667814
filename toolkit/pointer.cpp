// pointer.cpp - readings of the pointer snapshot and the hit-test rule.
#include "toolkit/pointer.h"

#include "dialogkit/mouse.h"
#include "dialogkit/toolkit.h"

namespace dialogkit {
// Strict on all four sides, in signed 32-bit arithmetic.
bool PointerInside(int16_t Left, int16_t Top, int16_t Right, int16_t Bottom) {
    int32_t X = MouseX, Y = MouseY;
    return X > int32_t{Left} && X < int32_t{Right} && Y > int32_t{Top} && Y < int32_t{Bottom};
}

// One reading of the pointer, the snapshot cleared first.
void ReadPointer() {
    MouseX = 0;
    MouseY = 0;
    MouseButtons = 0;
    GetMouse(MouseX, MouseY, MouseButtons);
}

// Any mask other than the left button alone ends the wait.
void WaitForRelease() {
    MouseButtons = 0;
    do GetMouse(MouseX, MouseY, MouseButtons);
    while (MouseButtons == 1);
}
} // namespace dialogkit
