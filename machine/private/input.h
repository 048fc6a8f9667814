// input.h - standard input as the keyboard. Private to machine/ (input.cpp).
#pragma once

namespace dialogkit {
// Forgets a CR whose LF may still come.
void StdinReset();

} // namespace dialogkit
