// fill.h - FloodFill's two ways of spreading (fill_runs.cpp, fill_masks.cpp)
// and the choice between them (fill.cpp). Internal to graphics/ and its
// tests. Each way runs in the form of the processor level in use.
#pragma once
#include <cstdint>
#include <span>

#include "cpu/level.h"
#include "machine/video.h"

namespace dialogkit {
// A row as a mask: bit x of word x / 64 for column x.
constexpr int MaskWords = ScreenWidth / 64;

// The runs of Border pixels in Row (its Border pixels whose left neighbour
// is not one), counted only until they reach Enough.
int RowBorderRuns(const uint8_t* Row, uint8_t Border, int Enough);

// The 4-connected area of non-Border pixels around (X, Y) of the screen at
// Pixels painted Colour, the seed pixel not Border. Run by run; SeedRowClear
// says the seed's row holds no Border pixel and Colour is not Border.
void FillByRuns(uint8_t* Pixels, uint8_t Border, uint8_t Colour, int X, int Y, bool SeedRowClear);
// The same by row masks.
void FillByRowMasks(uint8_t* Pixels, uint8_t Border, uint8_t Colour, int X, int Y);
// The same for a small area (one that fits in a window of 32 x 16 pixels
// around the seed): false, with nothing painted, when the area may be
// larger (fill_small.cpp).
bool FillSmallArea(uint8_t* Pixels, uint8_t Border, uint8_t Colour, int X, int Y);
// The small fill in every form the build compiles, by rising level, the
// byte-wise one of a build without SSE2 (the browser's) first: for tests.
using SmallFillFunction = bool (*)(uint8_t*, uint8_t, uint8_t, int, int);
struct SmallFillForm {
    const char* Name;
    SimdLevel Level;
    SmallFillFunction Fill;
};
std::span<const SmallFillForm> SmallFillForms();

// Which way a fill spreads: as FloodFill chooses by the rows at the seed, or
// always one way (for tests).
enum class FillWay { BySeedRow, Runs, RowMasks };

// The area around (X, Y) painted Colour the given way; nothing when the
// seed pixel is Border. X and Y lie on the screen.
void FillArea(uint8_t* Pixels, int X, int Y, uint8_t Border, uint8_t Colour, FillWay Way);
} // namespace dialogkit
