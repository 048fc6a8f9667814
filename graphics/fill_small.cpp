// fill_small.cpp - the flood fill of a small area, tried first where the
// row masks are chosen: in a picture of many short runs the area around a
// seed is often a few pixels (an island of noise), and the masks' start
// (each word made before it is grown) costs more than the few runs. Run by
// run from a short stack of seed pixels, with the runs painted so far as
// the only record of what is done; it gives up once the area holds more
// runs than that record, or more seeds wait than the stack holds, and the
// masks then fill the whole area from the seed again. Only for a fill
// colour other than the border's: the pixels it painted are then still
// open to the masks, which paint them again.
#include <cstdint>

#include "graphics/fill.h"
#include "graphics/graph_state.h"
#include "machine/video.h"

namespace dialogkit {
// The most runs and waiting seeds of an area filled here.
constexpr int SmallAreaRuns = 16, SmallAreaSeeds = 48;

bool FillSmallArea(uint8_t* Pixels, uint8_t Border, uint8_t Colour, int X, int Y) {
    struct Run {
        int Y, L, R;
    };
    // A pixel to fill from, and the run it was found from: columns PL..PR
    // of the row Dir before it (Dir 0 for the first seed).
    struct Seed {
        int X, Y, PL, PR, Dir;
    };
    Run Runs[SmallAreaRuns];
    Seed Seeds[SmallAreaSeeds];
    int RunCount = 0, Top = 0;
    Seeds[Top++] = Seed{X, Y, 0, -1, 0};
    // A seed for each run of row Ny that meets columns A..B, found from the
    // run L..R of row Sy; false when the stack is full.
    auto Look = [&](int Ny, int A, int B, int L, int R, int Sy) {
        const uint8_t* Next = Pixels + Ny * ScreenWidth;
        for (int i = A; i <= B; ++i) {
            if (Next[i] == Border) continue;
            if (Top == SmallAreaSeeds) return false;
            Seeds[Top++] = Seed{i, Ny, L, R, Ny - Sy};
            while (i < B && Next[i + 1] != Border) ++i;
        }
        return true;
    };
    while (Top > 0) {
        const Seed S = Seeds[--Top];
        // Every pixel painted here has the fill colour: only a seed of that
        // colour may lie in a run already painted.
        uint8_t* Row = Pixels + S.Y * ScreenWidth;
        if (Row[S.X] == Colour) {
            bool Done = false;
            for (int i = 0; i < RunCount; ++i)
                Done |= Runs[i].Y == S.Y && Runs[i].L <= S.X && S.X <= Runs[i].R;
            if (Done) continue;
        }
        if (RunCount == SmallAreaRuns) return false;
        int L = S.X, R = S.X;
        while (L > 0 && Row[L - 1] != Border) --L;
        while (R < ScreenWidth - 1 && Row[R + 1] != Border) ++R;
        Runs[RunCount++] = Run{S.Y, L, R};
        PaintRow(Row + L, static_cast<size_t>(R - L + 1), Colour);
        // The row beyond, and the row it came from outside its parent run,
        // which inside PL..PR is the parent itself.
        const int Ahead = S.Y + (S.Dir == 0 ? 1 : S.Dir), Back = S.Y - (S.Dir == 0 ? 1 : S.Dir);
        if (Ahead >= 0 && Ahead < ScreenHeight && !Look(Ahead, L, R, L, R, S.Y)) return false;
        if (Back < 0 || Back >= ScreenHeight) continue;
        if (S.Dir == 0) {
            if (!Look(Back, L, R, L, R, S.Y)) return false;
            continue;
        }
        if (L < S.PL && !Look(Back, L, S.PL - 1, L, R, S.Y)) return false;
        if (S.PR < R && !Look(Back, S.PR + 1, R, L, R, S.Y)) return false;
    }
    return true;
}
} // namespace dialogkit
