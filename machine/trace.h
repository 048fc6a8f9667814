// trace.h - the machine's trace: one line per event (DIALOGKIT_TRACE).
#pragma once
#include <string>

namespace dialogkit {
// Opens the trace file; false when it cannot be written.
bool TraceOpen(const char* Path);
// True when a trace is being written (to a file or captured).
bool TraceOn();
// Writes one line (without its line end).
void TraceLine(const std::string& Line);
// Hands what is written so far to the file, before the machine waits for
// the host: a person watching the trace sees each event as it happens.
void TraceFlush();
// Flushes and closes the file.
void TraceClose();

// For tests: every further line also goes into a string.
void TraceCaptureStart();
std::string TraceCaptured();
void TraceCaptureStop();

} // namespace dialogkit
