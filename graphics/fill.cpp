// fill.cpp - FloodFill: the 4-connected area of non-border pixels around a
// seed, painted by runs (fill_runs.cpp) or by row masks (fill_masks.cpp) as
// the seed's row suggests.
#include "graphics/fill.h"

#include <cstring>

#include "dialogkit/graph.h"
#include "graphics/graph_state.h"
#include "machine/video.h"

using namespace dialogkit;

namespace dialogkit {
// The runs of border pixels in a row: its border pixels whose left
// neighbour is none, counted a mask word (64 pixels) at a time.
static int BorderRuns(const uint8_t* Row, uint8_t Border) {
    uint64_t Open[MaskWords];
    RowOpenBits(Row, Border, Open);
    int Runs = 0;
    uint64_t LeftIsBorder = 0; // the last pixel of the word before
    for (int w = 0; w < MaskWords; ++w) {
        const uint64_t Edge = ~Open[w];
        Runs += __builtin_popcountll(Edge & ~(Edge << 1 | LeftIsBorder));
        LeftIsBorder = Edge >> 63;
    }
    return Runs;
}

// Seed rows with at least this many runs of border pixels are filled by row
// masks. Runs, not pixels: a window on a desktop of the border colour has
// hundreds of border pixels in its rows but only two runs, and its few long
// runs are painted faster run by run.
constexpr int MaskFillBorderRuns = 32;

void FillArea(uint8_t* Pixels, int X, int Y, uint8_t Border, uint8_t Colour, FillWay Way) {
    const uint8_t* SeedRow = Pixels + Y * ScreenWidth;
    if (SeedRow[X] == Border) return;
    if (Way == FillWay::RowMasks) {
        FillByRowMasks(Pixels, Border, Colour, X, Y);
        return;
    }
    // Whether the seed's row holds no border pixel: then the fill starts
    // from whole rows (a cleared screen is painted in one pass). Not for a
    // fill in the border colour: the part of a row painted up to its first
    // border pixel would then read as border, and hide what lies beyond it.
    const bool SeedRowClear = Colour != Border && !std::memchr(SeedRow, Border, ScreenWidth);
    // A seed row cut into many runs by border pixels hints at a picture of
    // short runs: that is filled by row masks.
    if (Way == FillWay::BySeedRow && !SeedRowClear &&
        BorderRuns(SeedRow, Border) >= MaskFillBorderRuns)
        FillByRowMasks(Pixels, Border, Colour, X, Y);
    else
        FillByRuns(Pixels, Border, Colour, X, Y, SeedRowClear);
}
} // namespace dialogkit

void FloodFill(int16_t X, int16_t Y, uint16_t Border) {
    RequireGraphics();
    if (X < 0 || X >= ScreenWidth || Y < 0 || Y >= ScreenHeight) return;
    uint8_t* Pixels = VideoFramebuffer();
    const uint8_t Edge = static_cast<uint8_t>(Border & 15);
    if (Pixels[Y * ScreenWidth + X] == Edge) return;
    FillArea(Pixels, X, Y, Edge, FillValue(), FillWay::BySeedRow);
    VideoTouched();
}
