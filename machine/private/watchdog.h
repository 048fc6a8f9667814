// watchdog.h - the threads that watch the run. Private to machine/
// (watchdog.cpp).
#pragma once
#include <signal.h>

namespace dialogkit {
// SIGINT, SIGTERM, SIGHUP and SIGQUIT, blocked in every thread from the start (threads a
// backend creates inherit it), so only the signal waiter takes them.
sigset_t StopSignals();
// The signal waiter and the watchdog, detached.
void StartWatchThreads();

} // namespace dialogkit
