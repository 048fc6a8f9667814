// fuzz_mouse.cpp - the scripted mouse driver of the fuzz targets.
#include "tests/fuzz/fuzz_mouse.h"

#include "dialogkit/intr.h"

// One state of the pointer, reported for Reads position reads in a row.
struct PointerState {
    uint16_t X, Y, Mask;
    int Reads;
};
constexpr int MaxStates = 16;
static PointerState States[MaxStates];
static int StateCount = 0, StatePos = 0, StateReads = 0;
static uint16_t LastX = 0, LastY = 0;
static int Counter = -1; // visibility: the pointer shows at 0, never above
// Position reads of one input; far beyond what the script can ask for.
static long Reads = 0;
constexpr long ReadLimit = 1000000;

static void ScriptedDriver(Registers& Regs) {
    switch (Regs.AX) {
    case 0:
        Counter = -1;
        Regs.AX = 0xFFFF;
        Regs.BX = 3;
        break;
    case 1:
        if (Counter < 0) ++Counter;
        break;
    case 2:
        --Counter;
        break;
    case 3:
        FUZZ_CHECK(++Reads < ReadLimit, Reads);
        if (StatePos < StateCount) {
            const PointerState& S = States[StatePos];
            LastX = S.X;
            LastY = S.Y;
            Regs.BX = S.Mask;
            if (++StateReads >= S.Reads) ++StatePos, StateReads = 0;
        } else {
            Regs.BX = 0;
        }
        Regs.CX = LastX;
        Regs.DX = LastY;
        break;
    default: // ranges, text pointer and ratio: stored by real drivers, not needed here
        break;
    }
}

void InstallScriptedMouse() {
    SetIntVec(0x33, ScriptedDriver);
}

void ScriptMouse(FuzzInput& In) {
    StateCount = In.Byte() % (MaxStates + 1);
    for (int I = 0; I < StateCount; ++I) {
        PointerState& S = States[I];
        // Often a spot inside a small window or button near the origin,
        // where a press is answered; sometimes any 16-bit position.
        const uint8_t Kind = In.Byte();
        S.X = Kind & 0x80 ? In.Word() : static_cast<uint16_t>(In.Byte() * 3);
        S.Y = Kind & 0x40 ? In.Word() : static_cast<uint16_t>(In.Byte() * 2);
        const uint8_t Mask = In.Byte();
        S.Mask = Mask < 0xA0 ? 1 : Mask & 7; // mostly the left button alone
        S.Reads = 1 + In.Byte() % 48;
    }
    StatePos = StateReads = 0;
}

void ClearMouseScript() {
    StateCount = StatePos = StateReads = 0;
    LastX = LastY = 0;
    Reads = 0;
}

int MouseCounter() {
    return Counter;
}
