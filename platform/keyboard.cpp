// keyboard.cpp - the keyboard with its type-ahead buffer, and the console.
#include "platform/keyboard.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/cp437.h"
#include "platform/internal.h"
#include "platform/machine.h"
#include "platform/testing.h"
#include "platform/trace.h"
#include "platform/video.h"

// The type-ahead buffer holds this many bytes: 64 keys even when every one
// is an extended key (two bytes). A key that does not fit is dropped.
constexpr int KeyBufferSize = 128;
// The console line read keeps at most this many characters.
constexpr std::size_t MaxLineLength = 255;

// ---- the type-ahead buffer, a ring ----
static uint8_t KeyBuffer[KeyBufferSize];
static int KeyHead = 0, KeyCount = 0;
std::atomic<bool> CtrlBreakPending{false};

// ---- standard input as the keyboard ----
static bool AfterCr = false;         // an LF right after a CR is the same Enter
static bool TerminalRaw = false;     // the terminal was switched to raw reads
static struct termios SavedTerminal; // its settings before

// ---- the console ----
static bool ConsoleAtLineStart = true; // the last character written was a line end

bool KeyBufferPut(uint8_t Code) {
    if (KeyCount >= KeyBufferSize) return false;
    KeyBuffer[(KeyHead + KeyCount) % KeyBufferSize] = Code;
    KeyCount++;
    return true;
}

bool KeyBufferPutExtended(uint8_t Scan) {
    if (KeyCount > KeyBufferSize - 2) return false;
    KeyBufferPut(0);
    KeyBufferPut(Scan);
    return true;
}

static bool KeyBufferGet(uint8_t& Code) {
    if (KeyCount == 0) return false;
    Code = KeyBuffer[KeyHead];
    KeyHead = (KeyHead + 1) % KeyBufferSize;
    KeyCount--;
    return true;
}

void KeyBufferClear() {
    KeyHead = KeyCount = 0;
    CtrlBreakPending = false;
    AfterCr = false;
}

// ---- the terminal ----
void ConsoleRawMode(bool On) {
    if (On && !TerminalRaw && isatty(0) && tcgetattr(0, &SavedTerminal) == 0) {
        struct termios Raw = SavedTerminal;
        Raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        Raw.c_cc[VMIN] = 1;
        Raw.c_cc[VTIME] = 0;
        TerminalRaw = tcsetattr(0, TCSANOW, &Raw) == 0;
    } else if (!On && TerminalRaw) {
        tcsetattr(0, TCSANOW, &SavedTerminal);
        TerminalRaw = false;
    }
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

// ---- the key read shared by ReadKey and the line read ----
enum class KeyResult { Key, Ended, Break };

static KeyResult NextKey(MachineEntry& Entry, uint8_t& Code) {
    for (;;) {
        if (CtrlBreakPending) return KeyResult::Break;
        if (KeyBufferGet(Code)) {
            ClockKeyRead();
            MouseDriverKeyRead();
            if (TraceOn()) {
                char Text[16];
                std::snprintf(Text, sizeof Text, "key 0x%02X", Code);
                TraceLine(Text);
            }
            return KeyResult::Key;
        }
        switch (MachineInput) {
        case InputMode::Memory:
            return KeyResult::Ended;
        case InputMode::Stdin:
            if (!FillFromStdin(Entry)) return KeyResult::Ended;
            break;
        case InputMode::Script:
            ActiveBackend->Poll(false);
            if (!ClockAwaitKey()) return KeyResult::Ended;
            break;
        case InputMode::Window:
            // No window is open in text mode: the terminal is the keyboard.
            if (!VideoGraphicsMode()) {
                if (!FillFromStdin(Entry)) return KeyResult::Ended;
                break;
            }
            TraceFlush();
            ActiveBackend->Poll(true);
            // Between waits, others may take the lock.
            Entry.Release();
            Entry.Retake();
            break;
        }
    }
}

// Ctrl-Break at a key read: "^C" and exit 255.
[[noreturn]] static void BreakStop() {
    ConsoleWrite("^C");
    MachineExit(255);
}

char ReadKey() {
    MachineEntry Entry;
    uint8_t Code = 0;
    switch (NextKey(Entry, Code)) {
    case KeyResult::Break:
        BreakStop();
    case KeyResult::Ended:
        InputEnded();
    case KeyResult::Key:
        break;
    }
    return static_cast<char>(Code);
}

bool KeyPressed() {
    MachineEntry Entry;
    if (KeyCount > 0) return true;
    if (MachineInput == InputMode::Window) ActiveBackend->Poll(false);
    if (MachineInput == InputMode::Stdin) {
        struct pollfd Fd = {0, POLLIN, 0};
        if (poll(&Fd, 1, 0) == 1 && (Fd.revents & POLLIN)) FillFromStdin(Entry);
    }
    return KeyCount > 0;
}

// Writes console text without taking the lock (callers hold it).
static void ConsoleOut(std::string_view Text) {
    if (Text.empty()) return;
    std::fwrite(Text.data(), 1, Text.size(), stdout);
    std::fflush(stdout);
    ConsoleAtLineStart = Text.back() == '\n';
}

void ConsoleWrite(std::string_view Text) {
    MachineEntry Entry;
    ConsoleOut(Text);
}

// A run-time error message starts on a line of its own.
void ConsoleNewLineIfNeeded() {
    if (!ConsoleAtLineStart) ConsoleOut("\n");
}

// One key of the line read: a Ctrl-Break stops the program, and so does the
// end of input, as the run-time's I/O error 100.
static uint8_t LineKey(MachineEntry& Entry) {
    uint8_t Code = 0;
    switch (NextKey(Entry, Code)) {
    case KeyResult::Break:
        BreakStop();
    case KeyResult::Ended:
        RunError(100);
    case KeyResult::Key:
        break;
    }
    return Code;
}

void ConsoleReadLine(std::string& Line) {
    MachineEntry Entry;
    Line.clear();
    for (;;) {
        uint8_t Code = LineKey(Entry);
        if (Code == 13) {
            ConsoleOut("\n");
            return;
        } else if (Code == 8) {
            if (!Line.empty()) {
                Line.pop_back();
                ConsoleOut("\b \b");
            }
        } else if (Code == 0) {
            // An extended key edits nothing: its scan code goes too.
            LineKey(Entry);
        } else if ((Code >= 32 || Code == 9) && Line.size() < MaxLineLength) {
            Line += static_cast<char>(Code);
            ConsoleOut(Cp437ToUtf8(Code));
        }
    }
}

// ---- what backends feed in ----
void InputKey(uint8_t Code) {
    if (MachineInput != InputMode::Script) KeyBufferPut(Code);
}

void InputExtendedKey(uint8_t Scan) {
    if (MachineInput != InputMode::Script) KeyBufferPutExtended(Scan);
}

void InputCtrlBreak() {
    CtrlBreakPending = true;
}

// ---- test access ----
void TestPushKeys(std::string_view Keys) {
    MachineEntry Entry;
    for (char C : Keys) KeyBufferPut(static_cast<uint8_t>(C));
}

void TestPushExtendedKey(uint8_t Scan) {
    MachineEntry Entry;
    KeyBufferPutExtended(Scan);
}

void TestCtrlBreak() {
    CtrlBreakPending = true;
}
