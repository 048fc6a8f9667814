// attach.h - what the machine is attached to: the display that shows the
// screen and the source of its input. Private to machine/ (attach.cpp).
#pragma once
#include <string>

#include "machine/port.h"

namespace dialogkit {
const Backend& ActiveDisplay();
const InputSource& ActiveInput();
// Graphics mode can be entered (the display asked for can be had).
bool DisplayCanShow();
// A host shows the screen: a spinning program is kept presented.
bool DisplayIsShown();
// The outside watch attached, or null (the watch threads run).
extern const OutsideWatch* ActiveWatch;
// The program's name, the window's title.
extern std::string ProgramTitle;
// Who watches the input taken in (MachineWatchInput); null for nobody.
const InputWatch* ActiveInputWatch();
// Back to the power-on attachment: no display, memory input.
void AttachReset();

} // namespace dialogkit
