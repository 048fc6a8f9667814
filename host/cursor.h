// cursor.h - the mouse driver's arrow as the host cursor.
#pragma once

namespace dialogkit {
// The arrow's shape, ArrowWidth x ArrowHeight, hot spot at the tip (0, 0):
// 'B' black outline, 'W' white inside, ' ' clear.
constexpr int ArrowWidth = 11;
constexpr int ArrowHeight = 19;
extern const char* const ArrowShape[ArrowHeight];

// The arrow drawn Scale times larger (1..4) as SDL's monochrome cursor bits:
// Data and Mask rows of Stride bytes, most significant bit first. Data 1 and
// Mask 1 is black, Data 0 and Mask 1 white, Mask 0 clear. Width and Height
// of the result are ArrowWidth * Scale rounded up to 8 and ArrowHeight * Scale.
struct ArrowBits {
    int Width, Height, Stride;
    unsigned char Data[4 * ArrowHeight * 6];
    unsigned char Mask[4 * ArrowHeight * 6];
};
void BuildArrowBits(int Scale, ArrowBits& Bits);

} // namespace dialogkit
