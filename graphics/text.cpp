// text.cpp - text in the 8 x 8 bitmap font: style, justification and
// OutTextXY, clipped pixel by pixel.
#include <cstdint>

#include "graphics/font8x8.h"
#include "graphics/graph.h"
#include "graphics/graph_state.h"
#include "platform/video.h"

// ---- text limits ----
constexpr uint16_t LargestTextSize = 10;

// Font 0 is the only font; every font number draws with it. Sizes below 1
// count as 1 and sizes above 10 as 10.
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

// One glyph with its top-left corner at (X, Y), each dot Scale x Scale;
// true when any pixel was on the screen.
static bool PaintGlyph(int64_t X, int64_t Y, uint8_t Code, int Scale) {
    bool Drawn = false;
    for (int Row = 0; Row < 8; ++Row) {
        uint8_t Bits = Font8x8[Code][Row];
        if (Bits == 0) continue;
        int64_t Top = Y + int64_t{Row} * Scale;
        if (Top + Scale <= 0 || Top >= ScreenHeight) continue;
        for (int Col = 0; Col < 8; ++Col) {
            if (!(Bits & (0x80 >> Col))) continue;
            int64_t Left = X + int64_t{Col} * Scale;
            if (Left + Scale <= 0 || Left >= ScreenWidth) continue;
            Drawn = PaintBlock(static_cast<int32_t>(Left), static_cast<int32_t>(Top),
                               static_cast<int32_t>(Left + Scale - 1),
                               static_cast<int32_t>(Top + Scale - 1), DrawColour) ||
                    Drawn;
        }
    }
    return Drawn;
}

// Text of width w and height h placed at (X, Y): left puts its left column
// at X, centre at X - w div 2, right its right column at X; top puts its top
// row at Y, centre at Y - h div 2, bottom its bottom row at Y.
void OutTextXY(int16_t X, int16_t Y, std::string_view Text) {
    RequireGraphics();
    int Scale = TextSize;
    int64_t Cell = 8 * Scale;
    int64_t Width = Cell * static_cast<int64_t>(Text.size()), Height = Cell;
    int64_t Left = X, Top = Y;
    if (TextHoriz == CenterText) Left -= Width / 2;
    if (TextHoriz == RightText) Left -= Width - 1;
    if (TextVert == 1) Top -= Height / 2;
    if (TextVert == BottomText) Top -= Height - 1;
    if (Top + Height <= 0 || Top >= ScreenHeight) return;
    // Only the characters whose cells meet the screen are drawn.
    int64_t First = Left < 0 ? (-Left) / Cell : 0;
    bool Drawn = false;
    for (int64_t i = First; i < static_cast<int64_t>(Text.size()); ++i) {
        int64_t CellLeft = Left + i * Cell;
        if (CellLeft >= ScreenWidth) break;
        Drawn =
            PaintGlyph(CellLeft, Top, static_cast<uint8_t>(Text[static_cast<size_t>(i)]), Scale) ||
            Drawn;
    }
    if (Drawn) VideoTouched();
}
