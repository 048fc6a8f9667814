// intr.cpp - the interrupt vector table and the software-interrupt call.
#include "dialogkit/intr.h"

#include <array>
#include <cstdio>
#include <string>

#include "dialogkit/machine.h"
#include "machine/private/intr.h"
#include "machine/private/run.h"
#include "machine/trace.h"

using namespace dialogkit;

namespace dialogkit {
// The flags word a handler starts with: interrupts enabled, bit 1 set, as
// the processor's flags read on entry to a driver.
constexpr uint16_t EntryFlags = 0x0202;

// ---- the vector table (the start-up puts the mouse driver at 33h) ----
static constinit std::array<InterruptHandler, 256> IntVec{};

void IntVecReset(InterruptHandler Driver) {
    IntVec = {};
    IntVec[0x33] = Driver;
}
} // namespace dialogkit

void SetIntVec(uint8_t IntNo, InterruptHandler Handler) {
    MachineEntry Entry;
    IntVec[IntNo] = Handler;
}

InterruptHandler GetIntVec(uint8_t IntNo) {
    MachineEntry Entry;
    return IntVec[IntNo];
}

namespace dialogkit {
// The trace form of the four words the mouse interface uses.
static std::string FourWords(const Registers& R) {
    char Text[64];
    std::snprintf(Text, sizeof Text, "AX=%04X BX=%04X CX=%04X DX=%04X", R.AX, R.BX, R.CX, R.DX);
    return Text;
}
} // namespace dialogkit

void Intr(uint8_t IntNo, Registers& Regs) {
    MachineCheckStarted();
    MachineEntry Entry;
    const Registers Before = Regs;
    if (InterruptHandler Handler = IntVec[IntNo]) {
        // The processor registers: the first nine words, then the flags.
        Registers Cpu = Regs;
        Cpu.Flags = EntryFlags;
        Handler(Cpu);
        Regs = Cpu;
    }
    if (IntNo == 0x33 && TraceOn())
        TraceLine("int33 " + FourWords(Before) + " -> " + FourWords(Regs));
}
