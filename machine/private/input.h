// input.h - standard input as the keyboard. Private to machine/ (input.cpp).
#pragma once

// Forgets a CR whose LF may still come.
void StdinReset();
