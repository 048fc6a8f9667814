// text.cpp - text in the 8 x 8 bitmap font: style, justification and
// OutTextXY, clipped pixel by pixel.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "dialogkit/graph.h"
#include "graphics/font8x8.h"
#include "graphics/graph_state.h"
#include "graphics/paint.h"
#include "machine/video.h"

using namespace dialogkit;

namespace dialogkit {
// ---- text limits ----
constexpr uint16_t LargestTextSize = 10;
} // namespace dialogkit

// Font 0 is the only font; every font number draws with it. Direction 1 is
// vertical, every other value horizontal. Sizes below 1 count as 1 and
// sizes above 10 as 10.
void SetTextStyle(uint16_t Font, uint16_t Direction, uint16_t Size) {
    RequireGraphics();
    TextFont = Font;
    TextDirection = Direction;
    TextSize = Size < 1 ? 1 : (Size > LargestTextSize ? LargestTextSize : Size);
}

// Horizontal 0 left, 1 centre, 2 right; vertical 0 bottom, 1 centre, 2 top.
// A value outside its range leaves that setting as it was.
void SetTextJustify(uint16_t Horiz, uint16_t Vert) {
    RequireGraphics();
    if (Horiz <= RightText) TextHoriz = Horiz;
    if (Vert <= TopText) TextVert = Vert;
}

namespace dialogkit {
// ---- cell-row masks ----
// The pixels of a row of dots as byte masks of a word whose lowest byte is
// the leftmost pixel: eight dots one pixel wide, and four dots two pixels
// wide (the high or low half of a cell row at size 2).
constexpr bool WordsLowByteFirst = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
static constexpr std::array<uint64_t, 256> SingleDots = [] {
    std::array<uint64_t, 256> Masks{};
    for (unsigned Bits = 0; Bits < 256; ++Bits)
        for (int Col = 0; Col < 8; ++Col)
            if (Bits & (0x80u >> Col)) Masks[Bits] |= uint64_t{0xFF} << (8 * Col);
    return Masks;
}();
static constexpr std::array<uint64_t, 16> DoubleDots = [] {
    std::array<uint64_t, 16> Masks{};
    for (unsigned Bits = 0; Bits < 16; ++Bits)
        for (int Col = 0; Col < 4; ++Col)
            if (Bits & (0x8u >> Col)) Masks[Bits] |= uint64_t{0xFFFF} << (16 * Col);
    return Masks;
}();

// The eight pixels at Pixel set to Colour where Mask has a byte of ones.
static inline void PaintMasked(uint8_t* Pixel, uint64_t Mask, uint64_t Colour) {
    uint64_t Word;
    std::memcpy(&Word, Pixel, 8);
    Word = (Word & ~Mask) | (Colour & Mask);
    std::memcpy(Pixel, &Word, 8);
}

// An upright glyph at size 1 or 2 whose cell rows lie wholly inside the
// screen's columns: each screen row in one or two word writes. True when
// any pixel was on the screen.
static bool PaintGlyphRows(int64_t X, int64_t Y, uint8_t Code, int Scale) {
    uint8_t* Pixels = VideoFramebuffer();
    const uint64_t Colour = 0x0101010101010101ULL * DrawColour;
    bool Drawn = false;
    for (int Line = 0; Line < 8; ++Line) {
        unsigned Bits = Font8x8[Code][Line];
        if (Bits == 0) continue;
        for (int Sub = 0; Sub < Scale; ++Sub) {
            int64_t Y1 = Y + int64_t{Line} * Scale + Sub;
            if (Y1 < 0 || Y1 >= ScreenHeight) continue;
            uint8_t* Row = Pixels + Y1 * ScreenWidth + X;
            if (Scale == 1) {
                PaintMasked(Row, SingleDots[Bits], Colour);
            } else {
                PaintMasked(Row, DoubleDots[Bits >> 4], Colour);
                PaintMasked(Row + 8, DoubleDots[Bits & 15], Colour);
            }
            Drawn = true;
        }
    }
    return Drawn;
}

// One glyph with its top-left corner at (X, Y), each dot Scale x Scale;
// Upright false turns it a quarter left (its top facing left), as vertical
// text is read from bottom to top. Dots are clipped one screen row at a time.
// True when any pixel was on the screen.
static bool PaintGlyph(int64_t X, int64_t Y, uint8_t Code, int Scale, bool Upright) {
    if (WordsLowByteFirst && Upright && (Scale == 1 || Scale == 2) && X >= 0 &&
        X + 8 * Scale <= ScreenWidth)
        return PaintGlyphRows(X, Y, Code, Scale);
    uint8_t* Pixels = VideoFramebuffer();
    const uint8_t Colour = DrawColour; // a local: the stores cannot change it
    bool Drawn = false;
    for (int Line = 0; Line < 8; ++Line) {
        // Dot bits of this cell row, bit 7 leftmost.
        unsigned Bits = Font8x8[Code][Line];
        if (!Upright) {
            // Cell row Line of the turned glyph is glyph column 7 - Line.
            Bits = 0;
            for (int k = 0; k < 8; ++k)
                if (Font8x8[Code][k] & (0x80 >> (7 - Line))) Bits |= 0x80u >> k;
        }
        if (Bits == 0) continue;
        for (int Sub = 0; Sub < Scale; ++Sub) {
            int64_t Y1 = Y + int64_t{Line} * Scale + Sub;
            if (Y1 < 0 || Y1 >= ScreenHeight) continue;
            uint8_t* Row = Pixels + Y1 * ScreenWidth;
            for (unsigned Rest = Bits; Rest != 0; Rest &= Rest - 1) {
                int Col = 7 - (31 - __builtin_clz(Rest & -Rest));
                int64_t X1 = X + int64_t{Col} * Scale, X2 = X1 + Scale - 1;
                if (X1 < 0) X1 = 0;
                if (X2 >= ScreenWidth) X2 = ScreenWidth - 1;
                if (X1 > X2) continue;
                PaintRow(Row + X1, static_cast<size_t>(X2 - X1 + 1), Colour);
                Drawn = true;
            }
        }
    }
    return Drawn;
}
} // namespace dialogkit

// Text whose block is w wide and h high placed at (X, Y): left puts its
// left column at X, centre at X - w div 2, right its right column at X; top
// puts its top row at Y, centre at Y - h div 2, bottom its bottom row at Y.
// Horizontal text runs left to right in a block 8 n x length wide and 8 n
// high; vertical text runs upwards, its first character at the bottom of a
// block 8 n wide and 8 n x length high.
void OutTextXY(int16_t X, int16_t Y, std::string_view Text) {
    RequireGraphics();
    int Scale = TextSize;
    bool Upright = TextDirection != VertDir;
    int64_t Cell = 8 * Scale, Length = static_cast<int64_t>(Text.size());
    int64_t Width = Upright ? Cell * Length : Cell, Height = Upright ? Cell : Cell * Length;
    int64_t Left = X, Top = Y;
    if (TextHoriz == CenterText) Left -= Width / 2;
    if (TextHoriz == RightText) Left -= Width - 1;
    if (TextVert == 1) Top -= Height / 2;
    if (TextVert == BottomText) Top -= Height - 1;
    if (Top + Height <= 0 || Top >= ScreenHeight || Left + Width <= 0 || Left >= ScreenWidth)
        return;
    // Only the characters whose cells meet the screen are drawn: cell i
    // lies at Start + i * Step along the text's direction.
    int64_t Start = Upright ? Left : Top + Height - Cell, Step = Upright ? Cell : -Cell;
    int64_t Limit = Upright ? ScreenWidth : ScreenHeight;
    int64_t First = 0, Last = Length - 1;
    if (Upright) {
        if (Start < 0) First = (-Start) / Cell;
        Last = std::min(Last, (Limit - 1 - Start) / Cell);
    } else {
        if (Start >= Limit) First = (Start - (Limit - 1) + Cell - 1) / Cell;
        Last = std::min(Last, (Start + Cell - 1) / Cell);
    }
    bool Drawn = false;
    for (int64_t i = First; i <= Last; ++i) {
        int64_t At = Start + i * Step;
        uint8_t Code = static_cast<uint8_t>(Text[static_cast<size_t>(i)]);
        Drawn = PaintGlyph(Upright ? At : Left, Upright ? Top : At, Code, Scale, Upright) || Drawn;
    }
    if (Drawn) VideoTouchedRows(Top, Top + Height - 1);
}

namespace dialogkit {
// The block OutTextXY fills for Text, along (Along true) or across the
// text's direction, cut to 65535.
static uint16_t TextExtent(std::string_view Text, bool Along) {
    RequireGraphics();
    const uint64_t Cell = 8 * uint64_t{TextSize};
    const uint64_t Size = Along ? Cell * Text.size() : Cell;
    return Size > 65535 ? 65535 : static_cast<uint16_t>(Size);
}
} // namespace dialogkit

// Horizontal text is 8 n x length wide and 8 n high; vertical text the
// other way round (n the text size).
uint16_t TextWidth(std::string_view Text) {
    return TextExtent(Text, TextDirection != VertDir);
}

uint16_t TextHeight(std::string_view Text) {
    return TextExtent(Text, TextDirection == VertDir);
}
