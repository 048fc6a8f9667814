// pointer.h - readings of the pointer snapshot and the hit-test rule that
// every press goes through (pointer.cpp).
#pragma once
#include <cstdint>

namespace dialogkit {
// True when the pointer snapshot lies strictly inside the bounds on all four
// sides. Compared in signed 32 bits: the bounds sign-extended, MouseX and
// MouseY zero-extended, so a negative bound lies below every pointer value.
bool PointerInside(int16_t Left, int16_t Top, int16_t Right, int16_t Bottom);
// A fresh reading for one control: the snapshot zeroed, then GetMouse.
void ReadPointer();
// Polls until the left button alone is no longer down.
void WaitForRelease();
} // namespace dialogkit
