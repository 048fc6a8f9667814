// cursor_test.cpp - the arrow's bits: the tip at the hot spot, black outline,
// white inside, clear around it, and each cell doubled at scale 2.
#include <gtest/gtest.h>

#include <cstring>

#include "host/cursor.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

namespace {

// 'B', 'W' or ' ' for one pixel of the built bits.
char CellOf(const ArrowBits& Bits, int X, int Y) {
    const int Byte = Y * Bits.Stride + X / 8;
    const unsigned char Bit = static_cast<unsigned char>(0x80 >> (X % 8));
    if (!(Bits.Mask[Byte] & Bit)) return ' ';
    return (Bits.Data[Byte] & Bit) ? 'B' : 'W';
}

TEST(ArrowBits, ShapeIsAnOutlinedArrowWithItsTipAtTheHotSpot) {
    for (int Y = 0; Y < ArrowHeight; Y++) ASSERT_EQ(std::strlen(ArrowShape[Y]), size_t{ArrowWidth});
    EXPECT_EQ(ArrowShape[0][0], 'B');
    // Every white pixel is enclosed: its four neighbours are never clear.
    for (int Y = 0; Y < ArrowHeight; Y++)
        for (int X = 0; X < ArrowWidth; X++) {
            if (ArrowShape[Y][X] != 'W') continue;
            ASSERT_TRUE(X > 0 && X < ArrowWidth - 1 && Y > 0 && Y < ArrowHeight - 1);
            EXPECT_NE(ArrowShape[Y][X - 1], ' ') << X << "," << Y;
            EXPECT_NE(ArrowShape[Y][X + 1], ' ') << X << "," << Y;
            EXPECT_NE(ArrowShape[Y - 1][X], ' ') << X << "," << Y;
            EXPECT_NE(ArrowShape[Y + 1][X], ' ') << X << "," << Y;
        }
}

TEST(ArrowBits, BitsFollowTheShapeAtEveryScale) {
    for (int Scale = 1; Scale <= 4; Scale++) {
        ArrowBits Bits;
        BuildArrowBits(Scale, Bits);
        EXPECT_EQ(Bits.Width % 8, 0);
        EXPECT_GE(Bits.Width, ArrowWidth * Scale);
        EXPECT_EQ(Bits.Height, ArrowHeight * Scale);
        EXPECT_EQ(Bits.Stride, Bits.Width / 8);
        for (int Y = 0; Y < Bits.Height; Y++)
            for (int X = 0; X < Bits.Width; X++) {
                const char Want = X < ArrowWidth * Scale ? ArrowShape[Y / Scale][X / Scale] : ' ';
                ASSERT_EQ(CellOf(Bits, X, Y), Want) << "scale " << Scale << " at " << X << "," << Y;
            }
    }
}

TEST(ArrowBits, ScalesOutsideOneToFourAreClamped) {
    ArrowBits Small, Large;
    BuildArrowBits(0, Small);
    BuildArrowBits(9, Large);
    EXPECT_EQ(Small.Height, ArrowHeight);
    EXPECT_EQ(Large.Height, ArrowHeight * 4);
}

} // namespace
