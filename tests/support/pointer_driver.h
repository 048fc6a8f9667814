// pointer_driver.h - the mouse driver the in-process tests and the fuzz
// targets put on interrupt 33h: function 3 plays a table of pointer
// states, each for a number of position reads, and once the table is played
// out reports the last position with no button down, so no wait for a
// release can last; functions 1 and 2 keep the visibility counter, 0
// resets it. A test that records or bounds the calls gives a hook.
#pragma once
#include <cstdint>
#include <vector>

// One pointer state, reported by function 3 for Reads calls in a row.
struct PointerState {
    uint16_t X, Y, Mask;
    int Reads = 1;
};

// Puts the driver on interrupt 33h (before InitMouse): function 0 answers
// Buttons buttons, and after every call AfterCall, when given, sees the
// function called (AX on entry).
void InstallPointerDriver(uint16_t Buttons, void (*AfterCall)(uint16_t Function) = nullptr);
// Replaces the table function 3 plays, from its first state.
void PlayPointer(std::vector<PointerState> States);
// No states left and the pointer at (0, 0).
void ClearPointer();
// The driver's visibility counter: 0 when the pointer shows.
int PointerCounter();
// True when the table has been played out to its end.
bool PointerPlayedOut();
