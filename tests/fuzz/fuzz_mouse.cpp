// fuzz_mouse.cpp - the fuzz targets' pointer states on the tests' mouse
// driver (tests/support/pointer_driver.h), its position reads bounded.
#include "tests/fuzz/fuzz_mouse.h"

#include <vector>

#include "tests/support/pointer_driver.h"

constexpr int MaxStates = 16;
// Position reads of one input; far beyond what the script can ask for.
static long Reads = 0;
constexpr long ReadLimit = 1000000;

static void CountReads(uint16_t Function) {
    if (Function == 3) FUZZ_CHECK(++Reads < ReadLimit, Reads);
}

void InstallScriptedMouse() {
    InstallPointerDriver(3, CountReads);
}

void ScriptMouse(FuzzInput& In) {
    std::vector<PointerState> States(In.Byte() % (MaxStates + 1));
    for (PointerState& S : States) {
        // Often a spot inside a small window or button near the origin,
        // where a press is answered; sometimes any 16-bit position.
        const uint8_t Kind = In.Byte();
        S.X = Kind & 0x80 ? In.Word() : static_cast<uint16_t>(In.Byte() * 3);
        S.Y = Kind & 0x40 ? In.Word() : static_cast<uint16_t>(In.Byte() * 2);
        const uint8_t Mask = In.Byte();
        S.Mask = Mask < 0xA0 ? 1 : Mask & 7; // mostly the left button alone
        S.Reads = 1 + In.Byte() % 48;
    }
    PlayPointer(std::move(States));
}

void ClearMouseScript() {
    ClearPointer();
    Reads = 0;
}

int MouseCounter() {
    return PointerCounter();
}
