// close_box.h - where a window's close box lies: the box DrawWindowFace
// draws (windows.cpp), where a press closes the window (PollCloseBoxes) and
// what the machine is told of it (report.cpp).
#pragma once
#include <cstdint>

#include "toolkit/wrap16.h"

namespace dialogkit {
struct BoxBounds {
    int16_t Left, Top, Right, Bottom;
};
// (X1 + 5, Y1 + 2)-(X1 + 18, Y1 + 18) of the window's top-left corner.
inline BoxBounds CloseBoxBounds(int16_t X1, int16_t Y1) {
    return {Wrap16(X1 + 5), Wrap16(Y1 + 2), Wrap16(X1 + 18), Wrap16(Y1 + 18)};
}
} // namespace dialogkit
