// intr.h - software interrupts with a ten-word register block.
#pragma once
#include <cstdint>

// The register block, in the order the interrupt call uses.
struct Registers {
    uint16_t AX, BX, CX, DX, BP, SI, DI, DS, ES, Flags;
};

using InterruptHandler = void (*)(Registers& Regs);

// Loads AX..ES from Regs, raises interrupt IntNo and stores all ten words
// back. An interrupt with no handler returns with the registers unchanged.
void Intr(uint8_t IntNo, Registers& Regs);

// The interrupt vector table. Tests install recording drivers through it.
void SetIntVec(uint8_t IntNo, InterruptHandler Handler);
InterruptHandler GetIntVec(uint8_t IntNo);
