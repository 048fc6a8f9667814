// cursor.cpp - the arrow pointer of the project's own: a white arrow
// with a black outline, as SDL cursor bits at any small scale.
#include "host/cursor.h"

#include <algorithm>
#include <cstring>

namespace dialogkit {
// Each cell of the shape becomes a Scale x Scale block of bits in two one-bit planes, packed row
// by row into the caller's ArrowBits.
const char* const ArrowShape[ArrowHeight] = {
    "B          ", //
    "BB         ", //
    "BWB        ", //
    "BWWB       ", //
    "BWWWB      ", //
    "BWWWWB     ", //
    "BWWWWWB    ", //
    "BWWWWWWB   ", //
    "BWWWWWWWB  ", //
    "BWWWWWWWWB ", //
    "BWWWWWWWWWB", //
    "BWWWWWWBBBB", //
    "BWWWBWWB   ", //
    "BWWBBWWB   ", //
    "BWB  BWWB  ", //
    "BB   BWWB  ", //
    "B     BWWB ", //
    "      BWWB ", //
    "       BB  ", //
};

void BuildArrowBits(int Scale, ArrowBits& Bits) {
    Scale = std::clamp(Scale, 1, 4);
    // Scale 1 gives 11 columns, padded to 16 (Stride 2); scale 4 gives 44, padded to 48 (Stride
    // 6), and its 76 rows fill both arrays exactly.
    Bits.Width = (ArrowWidth * Scale + 7) / 8 * 8;
    Bits.Height = ArrowHeight * Scale;
    Bits.Stride = Bits.Width / 8;
    // The loop only sets bits, so clear cells and the padding columns rely on this zeroing.
    std::memset(Bits.Data, 0, sizeof Bits.Data);
    std::memset(Bits.Mask, 0, sizeof Bits.Mask);
    for (int Y = 0; Y < Bits.Height; Y++)
        for (int X = 0; X < ArrowWidth * Scale; X++) {
            const char Cell = ArrowShape[Y / Scale][X / Scale];
            const int Byte = Y * Bits.Stride + X / 8;
            const unsigned char Bit = static_cast<unsigned char>(0x80 >> (X % 8));
            if (Cell == 'B') Bits.Data[Byte] |= Bit;
            if (Cell != ' ') Bits.Mask[Byte] |= Bit;
        }
}

} // namespace dialogkit
