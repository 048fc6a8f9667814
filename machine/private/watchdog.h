// watchdog.h - the thread that watches the run. Private to machine/
// (watchdog.cpp).
#pragma once
#include <signal.h>

#include <string>

namespace dialogkit {
// SIGINT, SIGTERM, SIGHUP and SIGQUIT, blocked in every thread from the
// start (threads a backend creates inherit it), so only the watch thread
// takes them.
sigset_t StopSignals();
// The watch thread, detached: the stop signals from the start, the spin
// watchdog once WatchSpins is called. Started once. Returns "", or the line
// the start is refused with when a thread or a pipe cannot be had (a small
// address-space or process limit, few file descriptors): without them no
// stop signal could end the program.
std::string StartWatchThread();
void WatchSpins();

} // namespace dialogkit
