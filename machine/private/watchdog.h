// watchdog.h - the thread that watches the run. Private to machine/
// (watchdog.cpp).
#pragma once
#include <signal.h>

namespace dialogkit {
// SIGINT, SIGTERM, SIGHUP and SIGQUIT, blocked in every thread from the
// start (threads a backend creates inherit it), so only the watch thread
// takes them.
sigset_t StopSignals();
// The watch thread: stop signals and the spin watchdog, detached.
void StartWatchThread();

} // namespace dialogkit
