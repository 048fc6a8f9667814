// trace.cpp - the trace file and its in-memory capture for tests.
#include "machine/trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "machine/output.h"
#include "machine/settings.h"

// A run of identical mouse-driver lines is written in full up to this many
// lines; the rest of the run becomes one line "repeat N". No trace of an
// ordinary run comes near it, and a program polling through an hour-long
// `wait` writes a few lines instead of gigabytes.
constexpr std::size_t TraceRepeatAfter = 10000;

namespace dialogkit {
// ---- trace state ----
static std::FILE* TraceFile = nullptr; // DIALOGKIT_TRACE, when set
static std::string TracePath;          // its name, for the message
static bool TraceFailed = false;       // a write to it failed (reported once)
static bool TraceCapturing = false;    // tests: lines also go to TraceBuffer
static std::string TraceBuffer;
static std::string LastLine;     // the mouse-driver line of the run going on
static std::size_t RunCount = 0; // how often it came in a row

// The first failure of the trace file is reported, with errno's reason.
static void ReportFailure() {
    const int Error = errno;
    if (!TraceFailed)
        std::fprintf(stderr, "DIALOGKIT_TRACE: cannot write %s: %s\n",
                     EscapeSetting(TracePath).c_str(), std::strerror(Error));
    TraceFailed = true;
}

// After a failed write the trace is written no further.
static void TraceWriteFailed() {
    ReportFailure();
    std::fclose(TraceFile);
    TraceFile = nullptr;
}

// No run of repeats going on.
static void ForgetRun() {
    RunCount = 0;
    LastLine.clear();
}

static void Emit(const std::string& Line) {
    if (TraceFile) {
        errno = 0;
        if (std::fputs(Line.c_str(), TraceFile) < 0 || std::fputc('\n', TraceFile) < 0)
            TraceWriteFailed();
    }
    if (TraceCapturing) {
        TraceBuffer += Line;
        TraceBuffer += '\n';
    }
}

// The lines a run of repeats left out.
static void EndRun() {
    if (RunCount > TraceRepeatAfter) Emit("repeat " + std::to_string(RunCount - TraceRepeatAfter));
    ForgetRun();
}

bool TraceOpen(const char* Path) {
    TraceClose();
    TraceFile = OpenOutput(Path);
#ifdef __EMSCRIPTEN__
    // The browser build's outside watch may have to end a spinning program
    // that never gets to flush: every line goes out as it is written.
    if (TraceFile) std::setvbuf(TraceFile, nullptr, _IOLBF, 0);
#endif
    TracePath = Path;
    TraceFailed = false;
    return TraceFile != nullptr;
}

bool TraceOn() {
    return TraceFile != nullptr || TraceCapturing;
}

void TraceLine(const std::string& Line) {
    if (Line.compare(0, 6, "int33 ") != 0) {
        EndRun();
        Emit(Line);
        return;
    }
    if (RunCount > 0 && Line == LastLine) {
        if (++RunCount <= TraceRepeatAfter) Emit(Line);
        return;
    }
    EndRun();
    LastLine = Line;
    RunCount = 1;
    Emit(Line);
}

void LayerTraceLine(std::string_view Layer, std::string_view What) {
    if (!TraceOn()) return;
    std::string Line;
    Line.reserve(Layer.size() + 1 + What.size());
    Line.append(Layer).append(1, ' ').append(What);
    Emit(Line);
}

std::string TraceQuoted(std::string_view Text) {
    std::string Out = "\"";
    for (const char C : Text) {
        const auto Byte = static_cast<unsigned char>(C);
        if (C == '"' || C == '\\') {
            Out += '\\';
            Out += C;
        } else if (Byte >= 32 && Byte < 127) {
            Out += C;
        } else {
            char Hex[8];
            std::snprintf(Hex, sizeof Hex, "\\x%02X", Byte);
            Out += Hex;
        }
    }
    return Out + '"';
}

bool TraceFlush() {
    if (TraceFile && std::fflush(TraceFile) != 0) TraceWriteFailed();
    return !TraceFailed;
}

bool TraceClose() {
    EndRun();
    // A close that fails (fclose has set errno) is a failed write.
    if (TraceFile && std::fclose(TraceFile) != 0) ReportFailure();
    TraceFile = nullptr;
    return !TraceFailed;
}

void TraceCaptureStart() {
    TraceCapturing = true;
    TraceBuffer.clear();
    ForgetRun();
}

std::string TraceCaptured() {
    return TraceBuffer;
}

void TraceCaptureStop() {
    TraceCapturing = false;
    TraceBuffer.clear();
    ForgetRun();
}

} // namespace dialogkit
