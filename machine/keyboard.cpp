// keyboard.cpp - the keyboard with its type-ahead buffer, the key read
// and the console line read. When the buffer is empty, the input source
// attached brings more keys.
#include "dialogkit/keyboard.h"

#include <cstdio>
#include <string>

#include "dialogkit/machine.h"
#include "machine/port.h"
#include "machine/private/attach.h"
#include "machine/private/clock.h"
#include "machine/private/keyboard.h"
#include "machine/private/mousedriver.h"
#include "machine/private/run.h"
#include "machine/private/terminal.h"
#include "machine/trace.h"

using namespace dialogkit;

namespace dialogkit {
// The type-ahead buffer holds this many bytes: 64 keys even when every one
// is an extended key (two bytes). A key that does not fit is dropped.
constexpr int KeyBufferSize = 128;

// ---- the type-ahead buffer, a ring ----
static uint8_t KeyBuffer[KeyBufferSize];
static int KeyHead = 0, KeyCount = 0;
std::atomic<bool> CtrlBreakPending{false};

static void BufferPut(uint8_t Code) {
    KeyBuffer[(KeyHead + KeyCount) % KeyBufferSize] = Code;
    KeyCount++;
}

// A key into the buffer, unreported; false when it is full.
static bool BufferTake(uint8_t Code) {
    if (KeyCount >= KeyBufferSize) return false;
    BufferPut(Code);
    return true;
}

bool KeyBufferPut(uint8_t Code) {
    if (!BufferTake(Code)) return false;
    if (const InputWatch* Watch = ActiveInputWatch()) Watch->Key(Code);
    return true;
}

bool KeyBufferPutExtended(uint8_t Scan) {
    if (KeyCount > KeyBufferSize - 2) return false;
    BufferPut(0);
    BufferPut(Scan);
    if (const InputWatch* Watch = ActiveInputWatch()) Watch->ExtendedKey(Scan);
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
        if (!ActiveInput().AwaitKey(Entry)) return KeyResult::Ended;
    }
}

// Ctrl-Break at a key read: "^C" and exit 255.
[[noreturn]] static void BreakStop() {
    ConsoleOut("^C");
    MachineExit(255);
}
} // namespace dialogkit

char ReadKey() {
    MachineCheckStarted();
    MachineEntry Entry;
    uint8_t Code = 0;
    switch (NextKey(Entry, Code)) {
    case KeyResult::Break:
        BreakStop();
    case KeyResult::Ended:
        ExitInputEnded();
    case KeyResult::Key:
        break;
    }
    return static_cast<char>(Code);
}

bool KeyPressed() {
    MachineCheckStarted();
    MachineEntry Entry;
    if (KeyCount > 0) return true;
    if (ActiveInput().PeekKeys) ActiveInput().PeekKeys(Entry);
    return KeyCount > 0;
}

namespace dialogkit {
// One key of the line read: a Ctrl-Break stops the program, and so does the
// end of input, as the run-time's I/O error 100.
uint8_t LineKey(MachineEntry& Entry) {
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
} // namespace dialogkit

namespace dialogkit {
// ---- what backends feed in ----
void InputKey(uint8_t Code) {
    if (ActiveInput().TakesHostEvents) KeyBufferPut(Code);
}

void InputExtendedKey(uint8_t Scan) {
    if (ActiveInput().TakesHostEvents) KeyBufferPutExtended(Scan);
}

void InputPaste(std::string_view Keys) {
    std::string Taken;
    if (ActiveInput().TakesHostEvents)
        for (char C : Keys)
            if (BufferTake(static_cast<uint8_t>(C))) Taken += C;
    const InputWatch* Watch = ActiveInputWatch();
    if (Watch && Watch->Paste)
        Watch->Paste(Taken);
    else if (Watch)
        for (char C : Taken) Watch->Key(static_cast<uint8_t>(C));
}

void InputScreenSaved(const char* Name) {
    const InputWatch* Watch = ActiveInputWatch();
    if (Watch && Watch->ScreenSaved) Watch->ScreenSaved(Name);
}

void InputCtrlBreak() {
    CtrlBreakPending = true;
    if (const InputWatch* Watch = ActiveInputWatch()) Watch->CtrlBreak();
}

} // namespace dialogkit
