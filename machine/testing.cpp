// testing.cpp - in-process control of the machine for unit tests.
#include "machine/testing.h"

#include "machine/boot.h"
#include "machine/clock.h"
#include "machine/port.h"
#include "machine/private/attach.h"
#include "machine/private/heap.h"
#include "machine/private/keyboard.h"
#include "machine/private/mousedriver.h"
#include "machine/private/run.h"
#include "machine/trace.h"

namespace dialogkit {
// A test drives the machine in process, without the start-up: linked into
// every unit test (the dialogkit_testing object library), this marks it so.
static const bool InProcessMarked = (MachineInProcess = true);

void TestMachineReset() {
    MachinePowerOn();
}

// ---- keyboard ----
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

// ---- mouse ----
void TestSetPointer(int X, int Y) {
    MachineEntry Entry;
    MouseSetPointerNow(X, Y);
}

void TestSetButtons(uint16_t Mask) {
    MachineEntry Entry;
    MouseSetButtonsNow(Mask);
}

TestMouseState TestMouse() {
    MachineEntry Entry;
    return MouseDriverSnapshot();
}

// ---- presentation ----
void TestUseBackend(const Backend* B) {
    MachineEntry Entry;
    if (B)
        MachineAttachDisplay(*B, true, false);
    else
        AttachReset();
}

// ---- heap ----
void TestSetHeap(std::size_t Bytes) {
    MachineEntry Entry;
    HeapReset(Bytes);
}

// ---- trace ----
void TestTraceStart() {
    MachineEntry Entry;
    TraceCaptureStart();
}

std::string TestTrace() {
    MachineEntry Entry;
    return TraceCaptured();
}

void TestTraceStop() {
    MachineEntry Entry;
    TraceCaptureStop();
}

// ---- the clock ----
uint64_t TestClock() {
    MachineEntry Entry;
    return ClockNow();
}

} // namespace dialogkit
