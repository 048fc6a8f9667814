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
#include "machine/private/keyboard.h"
#include "machine/private/run.h"
#include "machine/trace.h"
#include "machine/video.h"

namespace dialogkit {
// ---- standard input as the keyboard ----
static bool AfterCr = false; // an LF right after a CR is the same Enter
static int HeldByte = -1;    // a byte read ahead that ended a bad sequence

void StdinReset() {
    AfterCr = false;
    HeldByte = -1;
}

// Reads one byte of standard input; false at its end. The machine lock is
// let go while the read waits, so another thread can stop the program; a
// stop made meanwhile wakes the wait and ends the program at the Retake.
static bool ReadStdinByte(MachineEntry& Entry, uint8_t& Byte) {
    if (HeldByte >= 0) {
        Byte = static_cast<uint8_t>(HeldByte);
        HeldByte = -1;
        return true;
    }
    WaitingForHost = true;
    Entry.Release();
    ssize_t Got = -1;
    // Without the watch threads (the browser build) no stop can come
    // during the read: it is a plain one.
    while (StopWakeFd() >= 0) {
        struct pollfd Fds[2] = {{0, POLLIN, 0}, {StopWakeFd(), POLLIN, 0}};
        const int Ready = poll(Fds, 2, -1);
        if (Ready < 0 && errno == EINTR) continue;
        if (Ready > 0 && (Fds[1].revents & POLLIN)) {
            char Drained;
            [[maybe_unused]] const ssize_t Ignored = read(StopWakeFd(), &Drained, 1);
            Entry.Retake(); // a stop was made: the program ends here
            Entry.Release();
            continue;
        }
        break;
    }
    do {
        Got = read(0, &Byte, 1);
    } while (Got < 0 && errno == EINTR);
    Entry.Retake();
    WaitingForHost = false;
    return Got == 1;
}

// Takes the next character of standard input into the buffer: CR, LF and
// CR LF each one Enter, DEL as Backspace, UTF-8 as code page 437 (characters
// it lacks are dropped). A byte that cannot start or continue a character
// costs only itself: a sequence cut short by one that is no continuation
// byte (CR and LF never are) is dropped and that byte read on its own. NUL
// is dropped, so no byte of standard input is ever taken as the prefix of an
// extended key. False at the end of standard input.
static bool FillFromStdin(MachineEntry& Entry) {
    for (;;) {
        uint8_t Byte;
        if (!ReadStdinByte(Entry, Byte)) return false;
        const bool WasCr = AfterCr;
        AfterCr = Byte == '\r';
        if (Byte == '\n' && WasCr) continue;
        if (Byte == '\r' || Byte == '\n') return KeyBufferPut(13), true;
        if (Byte == 0) continue;
        if (Byte == 0x7F) return KeyBufferPut(8), true;
        if (Byte < 0x80) return KeyBufferPut(Byte), true;
        // A UTF-8 sequence: gather its continuation bytes.
        std::string Sequence(1, static_cast<char>(Byte));
        const int Extra = (Byte & 0xE0) == 0xC0   ? 1
                          : (Byte & 0xF0) == 0xE0 ? 2
                          : (Byte & 0xF8) == 0xF0 ? 3
                                                  : 0;
        if (Extra == 0) continue; // a stray continuation byte or no lead at all
        bool Cut = false;
        for (int I = 0; I < Extra && !Cut; I++) {
            if (!ReadStdinByte(Entry, Byte)) return false;
            if ((Byte & 0xC0) != 0x80) {
                HeldByte = Byte;
                Cut = true;
            } else {
                Sequence += static_cast<char>(Byte);
            }
        }
        if (Cut) continue;
        std::size_t Pos = 0;
        uint32_t CodePoint;
        std::string_view View(Sequence);
        if (DecodeUtf8(View, Pos, CodePoint) && Pos == Sequence.size()) {
            const int Code = UnicodeToCp437(CodePoint);
            if (Code > 0) return KeyBufferPut(static_cast<uint8_t>(Code)), true;
        }
    }
}

// Keys already waiting on standard input, without blocking.
static void PeekStdin(MachineEntry& Entry) {
    struct pollfd Fd = {0, POLLIN, 0};
    if (HeldByte >= 0 || (poll(&Fd, 1, 0) == 1 && (Fd.revents & POLLIN))) FillFromStdin(Entry);
}

// The mouse has no input at all: a program that only polls it waits in vain
// once a second has passed since the last key.
static void StdinTick() {
    if (ClockNow() >= ClockLastKeyTime() + InputEndWait) ExitInputEnded();
}

constinit const InputSource StdinInput = {.TakesHostEvents = true,
                                          .HoldsByRealTime = false,
                                          .AwaitKey = FillFromStdin,
                                          .PeekKeys = PeekStdin,
                                          .BeforeTick = StdinTick,
                                          .AfterTick = nullptr};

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

constinit const InputSource HostInput = {.TakesHostEvents = true,
                                         .HoldsByRealTime = true,
                                         .AwaitKey = AwaitHostKey,
                                         .PeekKeys = PeekHostKeys,
                                         .BeforeTick = nullptr,
                                         .AfterTick = nullptr};

} // namespace dialogkit
