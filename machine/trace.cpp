// trace.cpp - the trace file and its in-memory capture for tests.
#include "machine/trace.h"

#include <cstdio>

namespace dialogkit {
// ---- trace state ----
static std::FILE* TraceFile = nullptr; // DIALOGKIT_TRACE, when set
static bool TraceCapturing = false;    // tests: lines also go to TraceBuffer
static std::string TraceBuffer;

bool TraceOpen(const char* Path) {
    TraceClose();
    TraceFile = std::fopen(Path, "w");
#ifdef __EMSCRIPTEN__
    // The browser build's outside watch may have to end a spinning program
    // that never gets to flush: every line goes out as it is written.
    if (TraceFile) std::setvbuf(TraceFile, nullptr, _IOLBF, 0);
#endif
    return TraceFile != nullptr;
}

bool TraceOn() {
    return TraceFile != nullptr || TraceCapturing;
}

void TraceLine(const std::string& Line) {
    if (TraceFile) {
        std::fputs(Line.c_str(), TraceFile);
        std::fputc('\n', TraceFile);
    }
    if (TraceCapturing) {
        TraceBuffer += Line;
        TraceBuffer += '\n';
    }
}

void TraceFlush() {
    if (TraceFile) std::fflush(TraceFile);
}

void TraceClose() {
    if (TraceFile) std::fclose(TraceFile);
    TraceFile = nullptr;
}

void TraceCaptureStart() {
    TraceCapturing = true;
    TraceBuffer.clear();
}

std::string TraceCaptured() {
    return TraceBuffer;
}

void TraceCaptureStop() {
    TraceCapturing = false;
    TraceBuffer.clear();
}

} // namespace dialogkit
