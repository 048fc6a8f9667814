// keyboard.h - the type-ahead buffer as the machine's own files reach it.
// Private to machine/ (keyboard.cpp).
#pragma once
#include <atomic>

namespace dialogkit {
// A Ctrl-Break noted and not yet acted on.
extern std::atomic<bool> CtrlBreakPending;
// Empty, no Ctrl-Break noted.
void KeyBufferClear();

} // namespace dialogkit
