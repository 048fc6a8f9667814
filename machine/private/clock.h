// clock.h - the devices' side of the virtual clock. Private to machine/.
#pragma once

namespace dialogkit {
// Every mouse-driver call: the input source applies what is due, then 1 ms
// passes.
void ClockMouseCall();
// A key was read.
void ClockKeyRead();
// Back to time 0, not started.
void ClockReset();

} // namespace dialogkit
