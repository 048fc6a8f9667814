// record.h - a window session written down as an input script
// (DIALOGKIT_RECORD) that replays headless to the same final screen.
//
// Times are the real milliseconds since the recording started, which is
// when graphics mode came on: the script's time 0. Every command is placed
// at its real time but at least 100 ms after the one before, so a replay
// holds each state long enough for the program to see it; `wait` lines
// carry the time in between. A left click whose press and release both
// fall on the same captioned control (machine/controls.h), the topmost of
// its caption, is written as `press CAPTION` when a script line can hold the
// caption, so the recording survives a change of layout. Pointer motion is written at most once per
// 100 ms (the latest position), and always before a button or key.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "machine/port.h"

namespace dialogkit {
// The recorder attached to a run (the start-up does it for DIALOGKIT_RECORD
// where a display shows the run): the display to attach in place of
// Display. It passes every call on; the recording starts when graphics mode
// first comes on, takes what the machine's input watch reports, and ends
// with the run, saying why.
const Backend& RecordSession(const Backend& Display, const std::string& Path);

// ---- writing the script (the session above, and tests) ----
// Starts writing to Path. False (nothing recorded) when it cannot be opened.
bool RecordStart(const char* Path, const char* Program);
bool RecordActive();

void RecordPointer(uint64_t Ms, int X, int Y);
// Bit 0 left, 1 right, 2 middle.
void RecordButton(uint64_t Ms, int Bit, bool Down);
// One keystroke: a code page 437 character code (13 Enter, 1-26 Ctrl+letter).
void RecordKey(uint64_t Ms, uint8_t Code);
void RecordExtendedKey(uint64_t Ms, uint8_t Scan);
void RecordCtrlBreak(uint64_t Ms);
// Keys that went into the type-ahead buffer at once (a paste).
void RecordPaste(uint64_t Ms, std::string_view Keys);
// The screen was saved as Name (Ctrl+F5): a `shot` line of that file name
// (blanks made '-'), so the replay takes the same picture beside the script.
void RecordShot(uint64_t Ms, const char* Name);
// Writes a pointer position that waited for its turn.
void RecordTick(uint64_t Ms);

// Ends the script with a comment saying why. False when writing failed.
bool RecordStop(const char* Why);

} // namespace dialogkit
