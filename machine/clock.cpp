// clock.cpp - the virtual clock: time 0 when graphics mode first comes on
// (or at the first key read), 1 ms per mouse-driver call after that.
#include "machine/clock.h"

#include <algorithm>

#include "machine/private/attach.h"
#include "machine/private/clock.h"

namespace dialogkit {
// ---- the clock ----
static uint64_t Now = 0;                                // virtual milliseconds since the start
static bool Started = false;                            // time 0 has come
static uint64_t LastKeyTime = 0;                        // when a key was last read
static std::chrono::steady_clock::time_point WallStart; // real time at time 0

uint64_t ClockNow() {
    return Now;
}

void ClockAdvanceTo(uint64_t Ms) {
    Now = std::max(Now, Ms);
}

void ClockStart() {
    if (Started) return;
    Started = true;
    WallStart = std::chrono::steady_clock::now();
}

std::chrono::steady_clock::time_point ClockWallStart() {
    return WallStart;
}

uint64_t WallMicroseconds() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

uint64_t ClockLastKeyTime() {
    return LastKeyTime;
}

void ClockKeyRead() {
    LastKeyTime = Now;
}

void ClockReset() {
    Now = 0;
    Started = false;
    LastKeyTime = 0;
}

void ClockMouseCall() {
    if (!Started) return;
    const InputSource& Source = ActiveInput();
    if (Source.BeforeTick) Source.BeforeTick();
    Now++;
    if (Source.AfterTick) Source.AfterTick();
}

} // namespace dialogkit
