// fuzz_input.h - reads typed values off the front of a fuzzer's input, and
// the check that turns a broken promise into a crash the fuzzer records.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// A broken promise: say which, then abort so the fuzzer keeps the input.
[[noreturn]] inline void FuzzFailure(const char* What, long Detail) {
    std::fprintf(stderr, "fuzz: %s (%ld)\n", What, Detail);
    std::fflush(stderr);
    std::abort();
}

#define FUZZ_CHECK(Condition, Detail)                                                              \
    do {                                                                                           \
        if (!(Condition)) FuzzFailure(#Condition, static_cast<long>(Detail));                      \
    } while (0)

// The input as a stream of bytes; reads past its end give zeros.
class FuzzInput {
  public:
    FuzzInput(const uint8_t* Data, std::size_t Size) : Data(Data), Size(Size) {}

    bool Empty() const { return Pos >= Size; }
    std::size_t Left() const { return Size - Pos; }

    uint8_t Byte() { return Pos < Size ? Data[Pos++] : 0; }

    uint16_t Word() {
        uint16_t Low = Byte();
        return static_cast<uint16_t>(Low | Byte() << 8);
    }

    // A signed 16-bit coordinate: mostly on or near the screen, often one
    // of the values where 16-bit sums and signed comparisons turn, and now
    // and then any 16-bit value at all.
    int16_t Coordinate() {
        static const int16_t Extremes[] = {-32768, -32767, -32749, -1,    0,     1,     2,
                                           5,      6,      18,     19,    20,    639,   640,
                                           479,    480,    32747,  32748, 32749, 32766, 32767};
        const uint8_t Kind = Byte();
        if (Kind < 0x40) return Extremes[Kind % (sizeof Extremes / sizeof Extremes[0])];
        if (Kind < 0xE0) return static_cast<int16_t>(Word() % 720 - 40);
        return static_cast<int16_t>(Word());
    }

    // A text of 0 to 510 bytes, any byte values: lengths beyond 255 are as
    // common as short ones. Bytes past the input's end repeat a pattern.
    std::string Text() {
        const uint8_t Kind = Byte();
        std::size_t Length = Kind < 0xC0 ? Kind % 24 : 240 + (Kind - 0xC0) * 4;
        std::string Out;
        Out.reserve(Length);
        for (std::size_t I = 0; I < Length; ++I)
            Out += Pos < Size ? static_cast<char>(Data[Pos++]) : static_cast<char>('A' + I % 26);
        return Out;
    }

  private:
    const uint8_t* Data;
    std::size_t Size;
    std::size_t Pos = 0;
};
