// draw.cpp - lines, rectangles and bars, clipped to the screen. Coordinates
// are widened to 32 bits first, so no 16-bit value can overflow a sum.
#include <cstring>
#include <utility>

#include "dialogkit/graph.h"
#include "graphics/graph_state.h"
#include "graphics/paint.h"
#include "machine/video.h"

using namespace dialogkit;

namespace dialogkit {
// Paints the rectangle X1..X2 x Y1..Y2 clipped to the screen; true when any
// pixel lay on the screen. Coordinates may be anything in 32 bits.
static bool PaintBlock(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint8_t Colour) {
    if (X1 > X2) std::swap(X1, X2);
    if (Y1 > Y2) std::swap(Y1, Y2);
    if (X1 < 0) X1 = 0;
    if (Y1 < 0) Y1 = 0;
    if (X2 >= ScreenWidth) X2 = ScreenWidth - 1;
    if (Y2 >= ScreenHeight) Y2 = ScreenHeight - 1;
    if (X1 > X2 || Y1 > Y2) return false;
    // Whole rows lie end to end in the framebuffer: one stretch for all.
    if (X1 == 0 && X2 == ScreenWidth - 1) {
        PaintStretch(VideoFramebuffer() + Y1 * ScreenWidth,
                     static_cast<size_t>(Y2 - Y1 + 1) * ScreenWidth, Colour);
        return true;
    }
    uint8_t* Pixel = VideoFramebuffer() + Y1 * ScreenWidth + X1;
    // A column: one byte a row, no call per pixel.
    if (X1 == X2) {
        for (int32_t y = Y1; y <= Y2; ++y, Pixel += ScreenWidth) *Pixel = Colour;
        return true;
    }
    const size_t Span = static_cast<size_t>(X2 - X1 + 1);
    for (int32_t y = Y1; y <= Y2; ++y, Pixel += ScreenWidth) PaintRow(Pixel, Span, Colour);
    return true;
}

// The pixels of a line from (X1, Y1) to (X2, Y2), both end points included,
// for the part that lies on the screen; true when any pixel was drawn.
// Along the major axis step i lies at minor offset (2 i d + D) div (2 D)
// (d minor, D major length): Bresenham's choice of the nearest pixel, with
// ties rounded away from the start. The line is always walked from the end
// with the smaller major coordinate, so both directions give one picture.
// Only the steps whose major coordinate is on the screen are walked.
static bool PaintLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint8_t Colour) {
    if (Y1 == Y2) return PaintBlock(X1, Y1, X2, Y1, Colour);
    if (X1 == X2) return PaintBlock(X1, Y1, X1, Y2, Colour);
    int32_t Dx = X2 > X1 ? X2 - X1 : X1 - X2;
    int32_t Dy = Y2 > Y1 ? Y2 - Y1 : Y1 - Y2;
    bool XMajor = Dx >= Dy;
    // Major axis a, minor axis b; start at the smaller major coordinate.
    int32_t A1 = XMajor ? X1 : Y1, B1 = XMajor ? Y1 : X1;
    int32_t A2 = XMajor ? X2 : Y2, B2 = XMajor ? Y2 : X2;
    if (A1 > A2) {
        std::swap(A1, A2);
        std::swap(B1, B2);
    }
    int32_t Major = A2 - A1, Minor = B2 > B1 ? B2 - B1 : B1 - B2;
    int32_t Step = B2 > B1 ? 1 : -1;
    int32_t ALimit = XMajor ? ScreenWidth : ScreenHeight;
    int32_t BLimit = XMajor ? ScreenHeight : ScreenWidth;
    int32_t First = A1 < 0 ? -A1 : 0;
    int32_t Last = A2 >= ALimit ? ALimit - 1 - A1 : Major;
    if (First > Last) return false;
    // Offset and remainder at the first walked step, in 64 bits.
    int64_t Twice = 2 * static_cast<int64_t>(Major);
    int64_t Numerator = 2 * static_cast<int64_t>(First) * Minor + Major;
    int64_t Offset = Numerator / Twice, Rest = Numerator % Twice;
    uint8_t* Pixels = VideoFramebuffer();
    bool Drawn = false;
    for (int32_t i = First; i <= Last; ++i) {
        int64_t B = B1 + Step * Offset;
        if (B >= 0 && B < BLimit) {
            int32_t A = A1 + i;
            int32_t X = XMajor ? A : static_cast<int32_t>(B);
            int32_t Y = XMajor ? static_cast<int32_t>(B) : A;
            Pixels[Y * ScreenWidth + X] = Colour;
            Drawn = true;
        }
        Rest += 2 * static_cast<int64_t>(Minor);
        if (Rest >= Twice) {
            Rest -= Twice;
            ++Offset;
        }
    }
    return Drawn;
}
} // namespace dialogkit

void Line(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2) {
    RequireGraphics();
    if (PaintLine(X1, Y1, X2, Y2, DrawColour)) VideoTouchedRows(Y1, Y2);
}

// The four sides of the inclusive rectangle, each clipped on its own.
void Rectangle(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2) {
    RequireGraphics();
    bool Drawn = PaintBlock(X1, Y1, X2, Y1, DrawColour);
    Drawn = PaintBlock(X1, Y2, X2, Y2, DrawColour) || Drawn;
    Drawn = PaintBlock(X1, Y1, X1, Y2, DrawColour) || Drawn;
    Drawn = PaintBlock(X2, Y1, X2, Y2, DrawColour) || Drawn;
    if (Drawn) VideoTouchedRows(Y1, Y2);
}

// A filled rectangle in the fill setting, without outline; corners in any
// order.
void Bar(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2) {
    RequireGraphics();
    if (PaintBlock(X1, Y1, X2, Y2, FillValue())) VideoTouchedRows(Y1, Y2);
}
