// input.cpp - the machine's own input sources: standard input as the
// keyboard (headless, no script), and host events through the backend's
// polls (a window), with the terminal as the keyboard while in text mode.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "machine/clock.h"
#include "machine/cp437.h"
#include "machine/port.h"
#include "machine/private/input.h"
#include "machine/private/run.h"
#include "machine/trace.h"
#include "machine/video.h"

namespace dialogkit {
// ---- standard input as the keyboard ----
static bool AfterCr = false; // an LF right after a CR is the same Enter

void StdinReset() {
    AfterCr = false;
}

// Reads one byte of standard input; false at its end. The machine lock is
// let go while the read waits, so another thread can stop the program.
static bool ReadStdinByte(MachineEntry& Entry, uint8_t& Byte) {
    WaitingForHost = true;
    Entry.Release();
    ssize_t Got;
    do {
        Got = read(0, &Byte, 1);
    } while (Got < 0 && errno == EINTR);
    Entry.Retake();
    WaitingForHost = false;
    return Got == 1;
}

// Takes the next character of standard input into the buffer: CR, LF and
// CR LF each one Enter, DEL as Backspace, UTF-8 as code page 437 (characters
// it lacks are dropped). False at the end of standard input.
static bool FillFromStdin(MachineEntry& Entry) {
    for (;;) {
        uint8_t Byte;
        if (!ReadStdinByte(Entry, Byte)) return false;
        const bool WasCr = AfterCr;
        AfterCr = Byte == '\r';
        if (Byte == '\n' && WasCr) continue;
        if (Byte == '\r' || Byte == '\n') return KeyBufferPut(13), true;
        if (Byte == 0x7F) return KeyBufferPut(8), true;
        if (Byte < 0x80) return KeyBufferPut(Byte), true;
        // A UTF-8 sequence: gather its continuation bytes.
        std::string Sequence(1, static_cast<char>(Byte));
        const int Extra = (Byte & 0xE0) == 0xC0   ? 1
                          : (Byte & 0xF0) == 0xE0 ? 2
                          : (Byte & 0xF8) == 0xF0 ? 3
                                                  : 0;
        for (int I = 0; I < Extra; I++) {
            if (!ReadStdinByte(Entry, Byte)) return false;
            Sequence += static_cast<char>(Byte);
        }
        std::size_t Pos = 0;
        uint32_t CodePoint;
        std::string_view View(Sequence);
        if (DecodeUtf8(View, Pos, CodePoint) && Pos == Sequence.size()) {
            const int Code = UnicodeToCp437(CodePoint);
            if (Code >= 0) return KeyBufferPut(static_cast<uint8_t>(Code)), true;
        }
    }
}

// Keys already waiting on standard input, without blocking.
static void PeekStdin(MachineEntry& Entry) {
    struct pollfd Fd = {0, POLLIN, 0};
    if (poll(&Fd, 1, 0) == 1 && (Fd.revents & POLLIN)) FillFromStdin(Entry);
}

// The mouse has no input at all: a program that only polls it waits in vain
// once a second has passed since the last key.
static void StdinTick() {
    if (ClockNow() >= ClockLastKeyTime() + InputEndWait) ExitInputEnded();
}

constinit const InputSource StdinInput = {true,      false,     FillFromStdin,
                                          PeekStdin, StdinTick, nullptr};

// ---- host events ----
static bool AwaitHostKey(MachineEntry& Entry) {
    // No window is open in text mode: the terminal is the keyboard.
    if (!VideoGraphicsMode()) return FillFromStdin(Entry);
    TraceFlush();
    DisplayPoll(true);
    // Between waits, others may take the lock.
    Entry.Release();
    Entry.Retake();
    return true;
}

static void PeekHostKeys(MachineEntry&) {
    DisplayPoll(false);
}

constinit const InputSource HostInput = {true, true, AwaitHostKey, PeekHostKeys, nullptr, nullptr};

} // namespace dialogkit
