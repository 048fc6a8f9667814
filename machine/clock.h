// clock.h - the virtual clock in milliseconds.
//
// Time is virtual: it starts at 0 when graphics mode first comes on (or at
// the first key read, if that is earlier), and every mouse-driver call after
// that advances it by 1 ms; an input source may move it on to the time of
// its next input.
#pragma once
#include <chrono>
#include <cstdint>

namespace dialogkit {
// How long the program may wait for input once there is none to come.
constexpr uint64_t InputEndWait = 1000;

uint64_t ClockNow();
// Moves the clock on to Ms (never back).
void ClockAdvanceTo(uint64_t Ms);
// Time 0 comes now, unless it has come already.
void ClockStart();
// The real time at which time 0 came, for a run paced to the wall clock.
std::chrono::steady_clock::time_point ClockWallStart();
// Real time in microseconds on the host's steady clock (not the virtual
// clock), for backends and the recorder that time what a person does.
uint64_t WallMicroseconds();
// When the last key was read.
uint64_t ClockLastKeyTime();

} // namespace dialogkit
