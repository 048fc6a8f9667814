// fill.cpp - FloodFill: the 4-connected area of non-border pixels around a
// seed, painted run by run.
//
// The area is made of maximal runs of non-border pixels on each row. Each
// run is painted with one memset and marked visited by one bit at its left
// end. A run found from a neighbour row (its parent) looks for new runs in
// the row beyond it, and back in the parent row only where it sticks out past
// the parent's ends: inside them the parent row is the parent run itself.
// Pixels that already have the fill colour are painted over like any other,
// so only border pixels stop the spread. Work is a stack, never recursion.
#include <cstring>
#include <vector>

#include "graphics/graph.h"
#include "graphics/graph_state.h"
#include "platform/video.h"

// ---- fill state ----
// One bit per pixel, set at the left end of each run already painted.
static uint8_t FillVisited[ScreenWidth * ScreenHeight / 8];
// A run to look around: row Y, columns L..R, reached from row Y - Dir
// (Dir 0 for the seed run) whose run spanned PL..PR.
struct FillRun {
    int16_t Y, L, R, PL, PR, Dir;
};
static std::vector<FillRun> FillStack;
// The row length, kept a run-time value so span lengths stay library calls.
static int FillRowLength = ScreenWidth;

// First column in X..Last whose pixel is not Border, or Last + 1.
static int SkipBorder(const uint8_t* Row, int X, int Last, uint8_t Border) {
    uint64_t Pattern = 0x0101010101010101ULL * Border;
    while (X + 8 <= Last + 1) {
        uint64_t Word;
        std::memcpy(&Word, Row + X, 8);
        Word ^= Pattern;
        if (Word != 0) return X + __builtin_ctzll(Word) / 8;
        X += 8;
    }
    while (X <= Last && Row[X] == Border) ++X;
    return X;
}

// Finds the runs of row Y that meet columns A..B, paints and queues the new
// ones. Parent run: L..R of the row the caller came from.
static void ScanRow(int Y, int A, int B, int Dir, int L, int R, uint8_t Border, uint8_t Colour) {
    if (Y < 0 || Y >= ScreenHeight || A > B) return;
    int Width = FillRowLength;
    uint8_t* Row = VideoFramebuffer() + Y * Width;
    int X = A;
    while (X <= B) {
        X = SkipBorder(Row, X, B, Border);
        if (X > B) break;
        // Left end: past a border pixel just skipped, or found by a scan back.
        int Left = X;
        if (X == A && X > 0) {
            const void* Hit = memrchr(Row, Border, static_cast<size_t>(X));
            Left = Hit ? static_cast<int>(static_cast<const uint8_t*>(Hit) - Row) + 1 : 0;
        }
        const void* End = std::memchr(Row + X, Border, static_cast<size_t>(Width - X));
        int Right = End ? static_cast<int>(static_cast<const uint8_t*>(End) - Row) - 1 : Width - 1;
        int Bit = Y * Width + Left;
        uint8_t Mask = static_cast<uint8_t>(1u << (Bit & 7));
        if (!(FillVisited[Bit >> 3] & Mask)) {
            FillVisited[Bit >> 3] |= Mask;
            std::memset(Row + Left, Colour, static_cast<size_t>(Right - Left + 1));
            FillStack.push_back({static_cast<int16_t>(Y), static_cast<int16_t>(Left),
                                 static_cast<int16_t>(Right), static_cast<int16_t>(L),
                                 static_cast<int16_t>(R), static_cast<int16_t>(Dir)});
        }
        X = Right + 2;
    }
}

void FloodFill(int16_t X, int16_t Y, uint16_t Border) {
    RequireGraphics();
    if (X < 0 || X >= ScreenWidth || Y < 0 || Y >= ScreenHeight) return;
    uint8_t Edge = static_cast<uint8_t>(Border & 15);
    uint8_t Colour = FillValue();
    if (VideoFramebuffer()[Y * FillRowLength + X] == Edge) return;
    std::memset(FillVisited, 0, sizeof FillVisited);
    FillStack.clear();
    // The seed run, then every run reached from a queued one.
    ScanRow(Y, X, X, 0, X, X, Edge, Colour);
    while (!FillStack.empty()) {
        FillRun Run = FillStack.back();
        FillStack.pop_back();
        if (Run.Dir == 0) {
            ScanRow(Run.Y - 1, Run.L, Run.R, -1, Run.L, Run.R, Edge, Colour);
            ScanRow(Run.Y + 1, Run.L, Run.R, 1, Run.L, Run.R, Edge, Colour);
            continue;
        }
        ScanRow(Run.Y + Run.Dir, Run.L, Run.R, Run.Dir, Run.L, Run.R, Edge, Colour);
        ScanRow(Run.Y - Run.Dir, Run.L, Run.PL - 1, -Run.Dir, Run.L, Run.R, Edge, Colour);
        ScanRow(Run.Y - Run.Dir, Run.PR + 1, Run.R, -Run.Dir, Run.L, Run.R, Edge, Colour);
    }
    VideoTouched();
}
