// watchdog.h - the thread that watches the run. Private to machine/
// (watchdog.cpp).
#pragma once
#include <signal.h>

namespace dialogkit {
// SIGINT, SIGTERM, SIGHUP and SIGQUIT, blocked in every thread from the
// start (threads a backend creates inherit it), so only the watch thread
// takes them.
sigset_t StopSignals();
// The watch thread, detached: the stop signals from the start, the spin
// watchdog once WatchSpins is called. Started once; a thread or a pipe that
// cannot be had refuses the start (one line, exit code 2).
void StartWatchThread();
void WatchSpins();

} // namespace dialogkit
