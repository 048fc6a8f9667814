// fill.cpp - FloodFill: the 4-connected area of non-border pixels around a
// seed, painted as a small area (fill_small.cpp) where it is one, else by
// runs (fill_runs.cpp) or by row masks (fill_masks.cpp) as the rows at the
// seed suggest.
#include "graphics/fill.h"

#include <cstring>

#include "dialogkit/graph.h"
#include "graphics/graph_state.h"
#include "machine/video.h"

using namespace dialogkit;

namespace dialogkit {
// Where the seed's row holds at least this many runs of border pixels, or
// it holds none and a row next to it does (the spine of a comb), the
// picture is taken for one of short runs (a labyrinth, a comb, noise) and
// filled by row masks. Runs, not pixels: a window on a desktop of the
// border colour has hundreds of border pixels in its rows but only two
// runs, and its few long runs are painted faster run by run.
constexpr int MaskFillBorderRuns = 16;

// A row free of border pixels (a cleared screen's) is told by the
// library's scan, which costs less than its mask.
static int BorderRunsOfRow(const uint8_t* Pixels, int Y, uint8_t Border) {
    const uint8_t* Row = Pixels + Y * ScreenWidth;
    if (!std::memchr(Row, Border, ScreenWidth)) return 0;
    return RowBorderRuns(Row, Border, MaskFillBorderRuns);
}

static bool LooksLikeShortRuns(const uint8_t* Pixels, int Y, uint8_t Border, int SeedRowRuns) {
    if (SeedRowRuns >= MaskFillBorderRuns) return true;
    if (SeedRowRuns > 0) return false;
    return (Y > 0 && BorderRunsOfRow(Pixels, Y - 1, Border) >= MaskFillBorderRuns) ||
           (Y + 1 < ScreenHeight && BorderRunsOfRow(Pixels, Y + 1, Border) >= MaskFillBorderRuns);
}

void FillArea(uint8_t* Pixels, int X, int Y, uint8_t Border, uint8_t Colour, FillWay Way) {
    const uint8_t* SeedRow = Pixels + Y * ScreenWidth;
    if (SeedRow[X] == Border) return;
    if (Way == FillWay::RowMasks) {
        FillByRowMasks(Pixels, Border, Colour, X, Y);
        return;
    }
    // A small area (an island of noise) is filled before anything else is
    // looked at; the small fill tells a larger one in a few steps, at once
    // where the seed's run reaches past its window (a box, a cleared screen).
    if (Way == FillWay::BySeedRow && FillSmallArea(Pixels, Border, Colour, X, Y)) return;
    const int SeedRowRuns = BorderRunsOfRow(Pixels, Y, Border);
    if (Way == FillWay::BySeedRow && LooksLikeShortRuns(Pixels, Y, Border, SeedRowRuns)) {
        FillByRowMasks(Pixels, Border, Colour, X, Y);
        return;
    }
    // Whether the seed's row holds no border pixel: then the fill starts
    // from whole rows (a cleared screen is painted in one pass). Not for a
    // fill in the border colour: the part of a row painted up to its first
    // border pixel would then read as border, and hide what lies beyond it.
    FillByRuns(Pixels, Border, Colour, X, Y, SeedRowRuns == 0 && Colour != Border);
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
