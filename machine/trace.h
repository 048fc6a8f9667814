// trace.h - the machine's trace: one line per event (DIALOGKIT_TRACE); a
// run of more than 10,000 identical mouse-driver lines ends in one line
// "repeat N" for the N left out.
#pragma once
#include <string>
#include <string_view>

namespace dialogkit {
// Opens the trace file; false when it cannot be written.
bool TraceOpen(const char* Path);
// True when a trace is being written (to a file or captured).
bool TraceOn();
// Writes one line (without its line end). The first write to the file that
// fails is reported on standard error; the file is written no further.
void TraceLine(const std::string& Line);
// A layer above the machine (the toolkit, the dialogs layer) writes one
// line of its own: "LAYER WHAT", in order with the machine's lines. It never
// ends a run of repeated mouse-driver lines, so the machine's own lines stay
// exactly as they are without it. Callers that build WHAT ask TraceOn first.
void LayerTraceLine(std::string_view Layer, std::string_view What);
// Text (code page 437 bytes) for a trace line: in double quotes, printable
// ASCII as it is, a quote or backslash after a backslash, any other byte as
// \xNN.
std::string TraceQuoted(std::string_view Text);
// Hands what is written so far to the file, before the machine waits for
// the host: a person watching the trace sees each event as it happens.
// False once a write to the file has failed.
bool TraceFlush();
// Flushes and closes the file; false once a write to it has failed.
bool TraceClose();

// For tests: every further line also goes into a string.
void TraceCaptureStart();
std::string TraceCaptured();
void TraceCaptureStop();

} // namespace dialogkit
