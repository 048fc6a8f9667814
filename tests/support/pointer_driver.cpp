// pointer_driver.cpp - the tests' mouse driver (pointer_driver.h).
#include "tests/support/pointer_driver.h"

#include "dialogkit/intr.h"

// The driver's state.
static std::vector<PointerState> Played;
// Index of the state being played; equal to the table's size once it is played out.
static std::size_t PlayedPos = 0;
static int PlayedReads = 0;
static uint16_t LastX = 0, LastY = 0;
static int Counter = -1; // visibility: the pointer shows at 0, never above
static uint16_t ButtonCount = 2;
static void (*Hook)(uint16_t) = nullptr;

static void PointerDriver(Registers& Regs) {
    // Kept from entry because function 0 overwrites AX, and the hook needs the function called.
    const uint16_t Function = Regs.AX;
    switch (Function) {
    case 0:
        Counter = -1;
        Regs.AX = 0xFFFF;
        Regs.BX = ButtonCount;
        break;
    case 1:
        // Shows beyond 0 are not saved up, but each hide needs its own show.
        if (Counter < 0) ++Counter;
        break;
    case 2:
        --Counter;
        break;
    case 3:
        if (PlayedPos < Played.size()) {
            const PointerState& S = Played[PlayedPos];
            LastX = S.X;
            LastY = S.Y;
            Regs.BX = S.Mask;
            // With Reads = 3 the third read moves on; 0 or less still gives one read.
            if (++PlayedReads >= S.Reads) ++PlayedPos, PlayedReads = 0;
        } else {
            Regs.BX = 0;
        }
        Regs.CX = LastX;
        Regs.DX = LastY;
        break;
    default: // ranges, text pointer and ratio: stored by real drivers, not needed here
        break;
    }
    if (Hook) Hook(Function);
}

void InstallPointerDriver(uint16_t Buttons, void (*AfterCall)(uint16_t Function)) {
    ButtonCount = Buttons;
    Hook = AfterCall;
    SetIntVec(0x33, PointerDriver);
}

void PlayPointer(std::vector<PointerState> States) {
    // The last position survives a new table, so ClearPointer resets it separately.
    Played = std::move(States);
    PlayedPos = 0;
    PlayedReads = 0;
}

void ClearPointer() {
    PlayPointer({});
    LastX = LastY = 0;
}

int PointerCounter() {
    return Counter;
}

// True from the last state's final read on, and for an empty table.
bool PointerPlayedOut() {
    return PlayedPos >= Played.size();
}
