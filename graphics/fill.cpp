// fill.cpp - FloodFill: the 4-connected area of non-border pixels around a
// seed, painted run by run.
//
// The area is made of maximal runs of non-border pixels on each row. Each
// run is found and painted in one pass over its pixels (32 at a time where
// the processor has AVX2, else memchr then memset) and marked visited by one
// bit at its left end. A run found from a neighbour row (its parent) looks
// for new runs in the row beyond it, and back in the parent row only where
// it sticks out past the parent's ends: inside them the parent row is the
// parent run itself.
// Pixels that already have the fill colour are painted over like any other,
// so only border pixels stop the spread. Work is a stack, never recursion.
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "graphics/graph.h"
#include "graphics/graph_state.h"
#include "platform/video.h"

// ---- fill state ----
// One bit per pixel, set at the left end of each run already painted. It is
// all clear between fills: each fill clears the bytes it marked, which is
// far less than the whole map.
static uint8_t FillVisited[ScreenWidth * ScreenHeight / 8];
// A run to look around: row Y, columns L..R, reached from row Y - Dir
// (Dir 0 for the seed run) whose run spanned PL..PR. Full-width fields: a
// run is popped right after it is pushed, and same-width stores and loads
// pass straight through.
struct FillRun {
    int32_t Y, L, R, PL, PR, Dir;
};
// Runs waiting to be looked around. Each run is queued at most once, and a
// row holds at most one run per two columns, so this never overflows.
constexpr int FillRunLimit = ScreenHeight * (ScreenWidth / 2 + 1);
static FillRun FillStack[FillRunLimit];
static int FillTop = 0;
// Where each run of this fill set its visited bit, to clear them after.
static int32_t FillMarks[FillRunLimit];
static int FillMarkCount = 0;
// The fill under way: framebuffer, border and paint colours.
static uint8_t* FillPixels = nullptr;
static uint8_t FillEdge = 0, FillPaint = 0;
// The row length, kept a run-time value so span lengths stay library calls.
static int FillRowLength = ScreenWidth;

// First column in X..Last whose pixel is not Border, or Last + 1; eight
// pixels at a time where the lowest byte of a word is the first pixel.
static int SkipBorder(const uint8_t* Row, int X, int Last, uint8_t Border) {
    uint64_t Pattern = 0x0101010101010101ULL * Border;
    while (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ && X + 8 <= Last + 1) {
        uint64_t Word;
        std::memcpy(&Word, Row + X, 8);
        Word ^= Pattern;
        if (Word != 0) return X + __builtin_ctzll(Word) / 8;
        X += 8;
    }
    while (X <= Last && Row[X] == Border) ++X;
    return X;
}

// Paints from column X rightwards up to the first Border pixel or the row's
// end, looking at each pixel once; returns the last column painted. Each
// block is read before it is written, so a fill in the border colour works.
// Portable form: find the end, then paint.
static int PaintToBorderPlain(uint8_t* Row, int X, int Width, uint8_t Border, uint8_t Colour) {
    const void* End = std::memchr(Row + X, Border, static_cast<size_t>(Width - X));
    int Right = End ? static_cast<int>(static_cast<const uint8_t*>(End) - Row) - 1 : Width - 1;
    std::memset(Row + X, Colour, static_cast<size_t>(Right - X + 1));
    return Right;
}

#if defined(__x86_64__)
// The same in one pass of 32-byte blocks, for processors with AVX2.
__attribute__((target("avx2"))) static int PaintToBorderAvx2(uint8_t* Row, int X, int Width,
                                                             uint8_t Border, uint8_t Colour) {
    const __m256i Edge = _mm256_set1_epi8(static_cast<char>(Border));
    const __m256i Paint = _mm256_set1_epi8(static_cast<char>(Colour));
    const __m256i Lanes =
        _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                         21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
    auto At = [Row](int I) { return reinterpret_cast<__m256i*>(Row + I); };
    while (X + 128 <= Width) {
        __m256i Hit = _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_loadu_si256(At(X)), Edge),
                            _mm256_cmpeq_epi8(_mm256_loadu_si256(At(X + 32)), Edge)),
            _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_loadu_si256(At(X + 64)), Edge),
                            _mm256_cmpeq_epi8(_mm256_loadu_si256(At(X + 96)), Edge)));
        if (!_mm256_testz_si256(Hit, Hit)) break;
        _mm256_storeu_si256(At(X), Paint);
        _mm256_storeu_si256(At(X + 32), Paint);
        _mm256_storeu_si256(At(X + 64), Paint);
        _mm256_storeu_si256(At(X + 96), Paint);
        X += 128;
    }
    while (X + 32 <= Width) {
        unsigned Hit = static_cast<unsigned>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_loadu_si256(At(X)), Edge)));
        if (Hit != 0) {
            // Paint the lanes before the border pixel, keep the others.
            int Count = __builtin_ctz(Hit);
            __m256i Before = _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(Count)), Lanes);
            __m256i Old = _mm256_loadu_si256(At(X));
            _mm256_storeu_si256(At(X), _mm256_blendv_epi8(Old, Paint, Before));
            return X + Count - 1;
        }
        _mm256_storeu_si256(At(X), Paint);
        X += 32;
    }
    // The rest of the row, under 32 pixels: a 16-pixel block, then single
    // pixels. Nothing here reads what was just written.
    if (X + 16 <= Width) {
        __m128i Old = _mm_loadu_si128(reinterpret_cast<__m128i*>(Row + X));
        unsigned Hit = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(Old, _mm256_castsi256_si128(Edge))));
        int Count = Hit != 0 ? __builtin_ctz(Hit) : 16;
        __m128i Before =
            _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(Count)), _mm256_castsi256_si128(Lanes));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Row + X),
                         _mm_blendv_epi8(Old, _mm256_castsi256_si128(Paint), Before));
        if (Hit != 0) return X + Count - 1;
        X += 16;
    }
    while (X < Width && Row[X] != Border) Row[X++] = Colour;
    return X - 1;
}
#endif

using PaintFunction = int (*)(uint8_t*, int, int, uint8_t, uint8_t);

// Finds the runs of row Y that meet columns A..B, paints and queues the new
// ones. Parent run: L..R of the row the caller came from. Always inlined, so
// each form of the fill is one loop with its paint step inside.
template <PaintFunction Paint>
__attribute__((always_inline)) inline void ScanRow(int Y, int A, int B, int Dir, int L, int R) {
    int Width = FillRowLength;
    uint8_t Border = FillEdge, Colour = FillPaint;
    uint8_t* Row = FillPixels + Y * Width;
    int X = A;
    while (X <= B) {
        X = SkipBorder(Row, X, B, Border);
        if (X > B) break;
        // Left end: past a border pixel just skipped, or found by a scan back.
        int Left = X;
        if (X == A && X > 0 && Row[X - 1] != Border) {
            const void* Hit = memrchr(Row, Border, static_cast<size_t>(X - 1));
            Left = Hit ? static_cast<int>(static_cast<const uint8_t*>(Hit) - Row) + 1 : 0;
        }
        int Bit = Y * Width + Left;
        uint8_t Mask = static_cast<uint8_t>(1u << (Bit & 7));
        int Right;
        if (FillVisited[Bit >> 3] & Mask) {
            // Painted already: only its end is wanted, to go on past it.
            const void* End = std::memchr(Row + X, Border, static_cast<size_t>(Width - X));
            Right = End ? static_cast<int>(static_cast<const uint8_t*>(End) - Row) - 1 : Width - 1;
        } else {
            FillVisited[Bit >> 3] |= Mask;
            FillMarks[FillMarkCount++] = Bit >> 3;
            if (Left < X) std::memset(Row + Left, Colour, static_cast<size_t>(X - Left));
            Right = Paint(Row, X, Width, Border, Colour);
            FillRun& Slot = FillStack[FillTop++];
            Slot.Y = Y;
            Slot.L = Left;
            Slot.R = Right;
            Slot.PL = L;
            Slot.PR = R;
            Slot.Dir = Dir;
        }
        X = Right + 2;
    }
}

// The seed run at (X, Y), then every run reached from a queued one: the row
// beyond it, and the row it came from where it sticks out past its parent.
template <PaintFunction Paint> __attribute__((always_inline)) inline void FillFrom(int X, int Y) {
    ScanRow<Paint>(Y, X, X, 0, X, X);
    while (FillTop > 0) {
        FillRun Run = FillStack[--FillTop];
        int Ahead = Run.Y + (Run.Dir == 0 ? 1 : Run.Dir),
            Back = Run.Y - (Run.Dir == 0 ? 1 : Run.Dir);
        if (Ahead >= 0 && Ahead < ScreenHeight)
            ScanRow<Paint>(Ahead, Run.L, Run.R, Ahead - Run.Y, Run.L, Run.R);
        if (Back < 0 || Back >= ScreenHeight) continue;
        if (Run.Dir == 0) {
            ScanRow<Paint>(Back, Run.L, Run.R, Back - Run.Y, Run.L, Run.R);
            continue;
        }
        if (Run.L < Run.PL) ScanRow<Paint>(Back, Run.L, Run.PL - 1, -Run.Dir, Run.L, Run.R);
        if (Run.PR < Run.R) ScanRow<Paint>(Back, Run.PR + 1, Run.R, -Run.Dir, Run.L, Run.R);
    }
}

// The two forms of the whole fill.
static void FillPlain(int X, int Y) {
    FillFrom<PaintToBorderPlain>(X, Y);
}
#if defined(__x86_64__)
__attribute__((target("avx2"), flatten)) static void FillAvx2(int X, int Y) {
    FillFrom<PaintToBorderAvx2>(X, Y);
}
#endif

// The form for this processor, chosen once (the processor model is read
// first: this runs among the static constructors).
using FillFunction = void (*)(int, int);
static FillFunction ChooseFill() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return FillAvx2;
#endif
    return FillPlain;
}
static FillFunction FillRuns = ChooseFill();

// Tests run the fill with either form.
void FillUsePortableScan(bool Portable) {
    FillRuns = Portable ? FillPlain : ChooseFill();
}

void FloodFill(int16_t X, int16_t Y, uint16_t Border) {
    RequireGraphics();
    if (X < 0 || X >= ScreenWidth || Y < 0 || Y >= ScreenHeight) return;
    FillPixels = VideoFramebuffer();
    FillEdge = static_cast<uint8_t>(Border & 15);
    FillPaint = FillValue();
    if (FillPixels[Y * FillRowLength + X] == FillEdge) return;
    // A screen without a single border pixel is one area, the whole screen:
    // the desktop fills after a clear take this way. The seed's row is looked
    // at first: most fills inside an outline have a border pixel there, and
    // so never pay for a scan of the rows above.
    const size_t ScreenBytes = static_cast<size_t>(FillRowLength) * ScreenHeight;
    const uint8_t* SeedRow = FillPixels + Y * FillRowLength;
    if (!std::memchr(SeedRow, FillEdge, static_cast<size_t>(FillRowLength)) &&
        !std::memchr(FillPixels, FillEdge, ScreenBytes)) {
        std::memset(FillPixels, FillPaint, ScreenBytes);
        VideoTouched();
        return;
    }
    FillTop = 0;
    FillMarkCount = 0;
    FillRuns(X, Y);
    for (int i = 0; i < FillMarkCount; ++i) FillVisited[FillMarks[i]] = 0;
    VideoTouched();
}
