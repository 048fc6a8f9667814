// fill.cpp - FloodFill: the 4-connected area of non-border pixels around a
// seed, painted run by run.
//
// The area is made of maximal runs of non-border pixels on each row. Each
// run is found and painted in one pass over its pixels (32 at a time where
// the processor has AVX2, the middle of long runs 64 at a time with AVX-512,
// else memchr then PaintRow) and marked visited by one bit at its left end.
// A run found from a neighbour row (its parent) looks for new runs in the
// row beyond it, and back in the parent row only where it sticks out past
// the parent's ends: inside them the parent row is the parent run itself.
// When the seed's row holds no border pixel, it and the free rows next to it
// are painted whole first (a cleared screen in one pass), and the runs go on
// from the outermost of them. Pixels that already have the fill colour are
// painted over like any other, so only border pixels stop the spread. Work
// is a stack, never recursion.
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "dialogkit/graph.h"
#include "graphics/graph_state.h"
#include "machine/hostcpu.h"
#include "machine/video.h"

using namespace dialogkit;

namespace dialogkit {
// ---- fill state ----
// One bit per pixel, set at the left end of each run already painted. It is
// all clear between fills: each fill clears the bytes it marked, which is
// far less than the whole map.
static uint8_t FillVisited[ScreenWidth * ScreenHeight / 8];
// A run to look around: row Y, columns L..R, reached from row Y - Dir
// (Dir 0 for the seed run) whose run spanned PL..PR.
struct FillRun {
    int32_t Y, L, R, PL, PR, Dir;
};
// Runs waiting to be looked around. Each run is queued at most once, and a
// row holds at most one run per two columns, so this never overflows.
constexpr int FillRunLimit = ScreenHeight * (ScreenWidth / 2 + 1);
static FillRun FillStack[FillRunLimit];
// Where each run of this fill set its visited bit, to clear them after.
static int32_t FillMarks[FillRunLimit];
// The row length, kept a run-time value so span lengths stay library calls.
static int FillRowLength = ScreenWidth;

// First column in X..Last whose pixel is not Border, or Last + 1; eight
// pixels at a time where the lowest byte of a word is the first pixel.
static int SkipBorderPlain(const uint8_t* Row, int X, int Last, uint8_t Border) {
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
// Portable form: find the end with memchr, then paint.
static int PaintToBorderPlain(uint8_t* Row, int X, int Width, uint8_t Border, uint8_t Colour) {
    const void* End = std::memchr(Row + X, Border, static_cast<size_t>(Width - X));
    int Right = End ? static_cast<int>(static_cast<const uint8_t*>(End) - Row) - 1 : Width - 1;
    PaintRow(Row + X, static_cast<size_t>(Right - X + 1), Colour);
    return Right;
}

#if defined(__x86_64__)
// The vector forms below read whole 32-pixel blocks inside the row.
static_assert(ScreenWidth >= 32, "a row holds a whole 32-pixel block");

// The border skip 32 pixels at a time, then as the portable form.
__attribute__((target("avx2"))) static int SkipBorderAvx2(const uint8_t* Row, int X, int Last,
                                                          uint8_t Border) {
    const __m256i Edge = _mm256_set1_epi8(static_cast<char>(Border));
    while (X + 32 <= Last + 1) {
        unsigned Other = ~static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Row + X)), Edge)));
        if (Other != 0) return X + __builtin_ctz(Other);
        X += 32;
    }
    return SkipBorderPlain(Row, X, Last, Border);
}

// Lanes First..End-1 of the block at Block painted, the others kept as Old.
__attribute__((target("avx2"), always_inline)) inline void
PaintLanes(uint8_t* Block, __m256i Old, __m256i Paint, __m256i Lanes, int First, int End) {
    __m256i Inside =
        _mm256_and_si256(_mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(End)), Lanes),
                         _mm256_cmpgt_epi8(Lanes, _mm256_set1_epi8(static_cast<char>(First - 1))));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Block), _mm256_blendv_epi8(Old, Paint, Inside));
}

// One block from column X painted up to its first border pixel: true, with
// the run's last column in Right, when the block holds one.
__attribute__((target("avx2"), always_inline)) inline bool
PaintBlockToBorder(uint8_t* Row, int X, __m256i Edge, __m256i Paint, __m256i Lanes, int& Right) {
    const __m256i Old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Row + X));
    const unsigned Hit = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(Old, Edge)));
    if (Hit == 0) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(Row + X), Paint);
        return false;
    }
    const int Count = __builtin_ctz(Hit);
    PaintLanes(Row + X, Old, Paint, Lanes, 0, Count);
    Right = X + Count - 1;
    return true;
}

// The middle of a run where the processor has AVX-512: two whole cache
// lines a step from column X (on a line boundary) while neither holds a
// border pixel; returns the column where it stopped. Used by the AVX2 form
// below in its AVX-512 instance (FillAvx512, where it is inlined) in place
// of its own four-block step, which takes about 15% longer on long runs.
__attribute__((target("avx512f,avx512bw"))) static int
PaintLinesAvx512(uint8_t* Row, int X, int Width, uint8_t Border, uint8_t Colour) {
    const __m512i Edge = _mm512_set1_epi8(static_cast<char>(Border));
    const __m512i Paint = _mm512_set1_epi8(static_cast<char>(Colour));
    for (; X + 128 <= Width; X += 128) {
        const __m512i A = _mm512_loadu_si512(Row + X), B = _mm512_loadu_si512(Row + X + 64);
        if ((_mm512_cmpeq_epi8_mask(A, Edge) | _mm512_cmpeq_epi8_mask(B, Edge)) != 0) break;
        _mm512_storeu_si512(Row + X, Paint);
        _mm512_storeu_si512(Row + X + 64, Paint);
    }
    return X;
}

// The paint in one pass of 32-byte blocks, for processors with AVX2. The
// first block is looked at alone, as most runs end inside it; the block that
// holds the border pixel, the last block of the row, and the aligned block
// a longer run goes on from are written with the lanes outside the run kept
// as they were. Wide: the middle of a run by PaintLinesAvx512.
template <bool Wide>
__attribute__((target("avx2"))) static int PaintToBorderAvx2(uint8_t* Row, int X, int Width,
                                                             uint8_t Border, uint8_t Colour) {
    const __m256i Edge = _mm256_set1_epi8(static_cast<char>(Border));
    const __m256i Paint = _mm256_set1_epi8(static_cast<char>(Colour));
    const __m256i Lanes =
        _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                         21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
    auto At = [Row](int I) { return reinterpret_cast<__m256i*>(Row + I); };
    if (X + 32 <= Width) {
        __m256i Old = _mm256_loadu_si256(At(X));
        unsigned Hit = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(Old, Edge)));
        if (Hit != 0) {
            int Count = __builtin_ctz(Hit);
            PaintLanes(Row + X, Old, Paint, Lanes, 0, Count);
            return X + Count - 1;
        }
        // A longer run goes on in blocks on 32-byte boundaries of memory,
        // which never straddle two cache lines: the aligned block that
        // holds column X is painted from X on (those lanes were just read
        // and hold no border pixel; nothing has been written yet).
        const int Offset = static_cast<int>(reinterpret_cast<uintptr_t>(Row + X) & 31);
        if (Offset != 0 && X >= Offset) {
            const int Base = X - Offset;
            PaintLanes(Row + Base, _mm256_loadu_si256(At(Base)), Paint, Lanes, Offset, 32);
            X = Base + 32;
        } else {
            _mm256_storeu_si256(At(X), Paint);
            X += 32;
        }
        // Groups of four blocks from a cache-line boundary, so that each
        // group covers two whole lines.
        int Right;
        if ((reinterpret_cast<uintptr_t>(Row + X) & 32) != 0 && X + 32 <= Width) {
            if (PaintBlockToBorder(Row, X, Edge, Paint, Lanes, Right)) return Right;
            X += 32;
        }
        if (Wide) X = PaintLinesAvx512(Row, X, Width, Border, Colour);
        while (!Wide && X + 128 <= Width) {
            __m256i Hits = _mm256_or_si256(
                _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_loadu_si256(At(X)), Edge),
                                _mm256_cmpeq_epi8(_mm256_loadu_si256(At(X + 32)), Edge)),
                _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_loadu_si256(At(X + 64)), Edge),
                                _mm256_cmpeq_epi8(_mm256_loadu_si256(At(X + 96)), Edge)));
            if (!_mm256_testz_si256(Hits, Hits)) break;
            _mm256_storeu_si256(At(X), Paint);
            _mm256_storeu_si256(At(X + 32), Paint);
            _mm256_storeu_si256(At(X + 64), Paint);
            _mm256_storeu_si256(At(X + 96), Paint);
            X += 128;
        }
        for (; X + 32 <= Width; X += 32)
            if (PaintBlockToBorder(Row, X, Edge, Paint, Lanes, Right)) return Right;
        if (X == Width) return Width - 1;
    }
    // Under 32 pixels to the row's end: the row's last block, from lane
    // Skip (column X) on.
    const int Base = Width - 32, Skip = X - Base;
    __m256i Old = _mm256_loadu_si256(At(Base));
    unsigned Hit =
        static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(Old, Edge))) >> Skip;
    int End = Hit != 0 ? Skip + __builtin_ctz(Hit) : 32;
    PaintLanes(Row + Base, Old, Paint, Lanes, Skip, End);
    return Base + End - 1;
}
#endif

using SkipFunction = int (*)(const uint8_t*, int, int, uint8_t);
using PaintFunction = int (*)(uint8_t*, int, int, uint8_t, uint8_t);

// The whole fill from the seed (X, Y): the seed run, then every run reached
// from a queued one: the row beyond it, and the row it came from where it
// sticks out past its parent. The fill's state lives in locals here, so it
// stays in registers across the painting. Always inlined, so each form of
// the fill is one loop with its paint and skip steps inside.
template <SkipFunction Skip, PaintFunction Paint>
__attribute__((always_inline)) inline void FillFrom(uint8_t* Pixels, uint8_t Border, uint8_t Colour,
                                                    int SeedX, int SeedY, bool SeedRowClear) {
    const int Width = FillRowLength;
    uint8_t* const Visited = FillVisited;
    FillRun* const Stack = FillStack;
    int32_t* const Marks = FillMarks;
    int Top = 0, MarkCount = 0;
    // The first run queued after the last one was taken is kept here rather
    // than on the stack: it is looked around next, straight from registers.
    FillRun Next{};
    bool HaveNext = false;

    auto Queue = [&](const FillRun& Run) __attribute__((always_inline)) {
        if (HaveNext) {
            Stack[Top++] = Run;
        } else {
            Next = Run;
            HaveNext = true;
        }
    };

    // Finds the runs of row Y that meet columns A..B, paints and queues the
    // new ones. Parent run: PL..PR of the row the caller came from.
    auto ScanRow = [&](int Y, int A, int B, int Dir, int PL, int PR)
        __attribute__((always_inline)) {
        uint8_t* Row = Pixels + Y * Width;
        int X = A;
        int Left;
        // The first run may reach left past A: its left end is found by a
        // scan back; every later one starts just past a border pixel.
        if (Row[X] != Border) {
            Left = X;
            if (X > 0 && Row[X - 1] != Border) {
                const void* Hit = memrchr(Row, Border, static_cast<size_t>(X - 1));
                Left = Hit ? static_cast<int>(static_cast<const uint8_t*>(Hit) - Row) + 1 : 0;
            }
        } else {
            X = Skip(Row, X + 1, B, Border);
            if (X > B) return;
            Left = X;
        }
        for (;;) {
            int Bit = Y * Width + Left;
            uint8_t Mask = static_cast<uint8_t>(1u << (Bit & 7));
            int Right;
            if (Visited[Bit >> 3] & Mask) {
                // Painted already: only its end is wanted, to go on past it.
                const void* End = std::memchr(Row + X, Border, static_cast<size_t>(Width - X));
                Right =
                    End ? static_cast<int>(static_cast<const uint8_t*>(End) - Row) - 1 : Width - 1;
            } else {
                Visited[Bit >> 3] |= Mask;
                Marks[MarkCount++] = Bit >> 3;
                if (Left < X) PaintRow(Row + Left, static_cast<size_t>(X - Left), Colour);
                Right = Paint(Row, X, Width, Border, Colour);
                Queue(FillRun{Y, Left, Right, PL, PR, Dir});
            }
            // Past the border pixel that ends this run.
            X = Right + 2;
            if (X > B) return;
            if (Row[X] == Border) {
                X = Skip(Row, X + 1, B, Border);
                if (X > B) return;
            }
            Left = X;
        }
    };

    if (SeedRowClear) {
        // A seed row without border pixels is one run, and so is every row
        // free of them next to it: each such row is wholly in the area. They
        // are painted in one read of each pixel (the first row that holds a
        // border pixel, each way, gets its part up to that pixel painted,
        // which lies in the area too). A whole screen ends here; otherwise
        // the rows are marked and the two outermost looked on from.
        auto RowAt = [&](int Y) { return Pixels + Y * Width; };
        // Downwards the rows lie end to end: one paint from the seed row's
        // start to the first border pixel below it.
        const int Stretch = (ScreenHeight - SeedY) * Width;
        const int Painted = Paint(RowAt(SeedY), 0, Stretch, Border, Colour) + 1;
        int First = SeedY, Last = SeedY + Painted / Width - 1;
        while (First > 0 && Paint(RowAt(First - 1), 0, Width, Border, Colour) == Width - 1) --First;
        if (First == 0 && Last == ScreenHeight - 1) return;
        for (int Y = First; Y <= Last; ++Y) {
            int Bit = Y * Width;
            Visited[Bit >> 3] |= static_cast<uint8_t>(1u << (Bit & 7));
            Marks[MarkCount++] = Bit >> 3;
        }
        if (Last + 1 < ScreenHeight) Stack[Top++] = FillRun{Last, 0, Width - 1, 0, Width - 1, 1};
        if (First > 0) Stack[Top++] = FillRun{First, 0, Width - 1, 0, Width - 1, -1};
    } else {
        ScanRow(SeedY, SeedX, SeedX, 0, SeedX, SeedX);
    }
    for (;;) {
        FillRun Run;
        if (HaveNext) {
            Run = Next;
            HaveNext = false;
        } else if (Top > 0) {
            Run = Stack[--Top];
        } else {
            break;
        }
        const int Step = Run.Dir == 0 ? 1 : Run.Dir, L = Run.L, R = Run.R;
        // The row it came from, where it sticks out past its parent (all
        // of it for the seed run).
        const int Back = Run.Y - Step;
        if (Back >= 0 && Back < ScreenHeight) {
            if (Run.Dir == 0) {
                ScanRow(Back, L, R, -Step, L, R);
            } else {
                if (L < Run.PL) ScanRow(Back, L, Run.PL - 1, -Step, L, R);
                if (Run.PR < R) ScanRow(Back, Run.PR + 1, R, -Step, L, R);
            }
        }
        // The rows beyond. While each one goes on with a run of the same
        // two ends, that run is painted here: it has nothing to look at
        // back, and the row after it is the next to look at. Any other row
        // is scanned as usual.
        for (int Ahead = Run.Y + Step; Ahead >= 0 && Ahead < ScreenHeight; Ahead += Step) {
            uint8_t* Row = Pixels + Ahead * Width;
            const int Bit = Ahead * Width + L;
            const uint8_t Mask = static_cast<uint8_t>(1u << (Bit & 7));
            if (Row[L] == Border || (L > 0 && Row[L - 1] != Border) || (Visited[Bit >> 3] & Mask)) {
                ScanRow(Ahead, L, R, Step, L, R);
                break;
            }
            Visited[Bit >> 3] |= Mask;
            Marks[MarkCount++] = Bit >> 3;
            const int Right = Paint(Row, L, Width, Border, Colour);
            if (Right != R) {
                // A run of other ends: queued, and the rest of the row
                // (past the border pixel that ends it) scanned.
                Queue(FillRun{Ahead, L, Right, L, R, Step});
                if (Right + 2 <= R) ScanRow(Ahead, Right + 2, R, Step, L, R);
                break;
            }
        }
    }
    for (int i = 0; i < MarkCount; ++i) Visited[Marks[i]] = 0;
}

// The forms of the whole fill: portable, AVX2, and AVX2 with the AVX-512
// middle of runs.
static void FillPlain(uint8_t* Pixels, uint8_t Border, uint8_t Colour, int X, int Y, bool Clear) {
    FillFrom<SkipBorderPlain, PaintToBorderPlain>(Pixels, Border, Colour, X, Y, Clear);
}
#if defined(__x86_64__)
__attribute__((target("avx2"), flatten)) static void
FillAvx2(uint8_t* Pixels, uint8_t Border, uint8_t Colour, int X, int Y, bool Clear) {
    FillFrom<SkipBorderAvx2, PaintToBorderAvx2<false>>(Pixels, Border, Colour, X, Y, Clear);
}
__attribute__((target("avx2,avx512f,avx512bw"), flatten)) static void
FillAvx512(uint8_t* Pixels, uint8_t Border, uint8_t Colour, int X, int Y, bool Clear) {
    FillFrom<SkipBorderAvx2, PaintToBorderAvx2<true>>(Pixels, Border, Colour, X, Y, Clear);
}
#endif

// ---- the fill by row masks ----
// For pictures of many short runs (noise, dithering), where the run-by-run
// fill spends its time on branches it cannot predict. Each row is a mask of
// 640 bits, bit x set where column x is not a border pixel (bit 0 of word 0
// the leftmost column). A row is looked at whenever a neighbour row has
// painted new pixels: those pixels, where this row is open and not painted,
// seed it, and every run of the row that holds a seed is painted at once.
// A row's runs holding seeds are found without a branch per run: adding
// the seeds to the mask carries each seed to its run's right end (the
// addition clears those bits), and the same on the row reversed reaches
// the left ends. A row's mask is made when the row is first looked at,
// before anything on it is painted, so a fill in the border colour works.
constexpr int MaskWords = ScreenWidth / 64;
static_assert(ScreenWidth % 64 == 0, "a row is whole mask words");
struct RowMaskState {
    uint64_t Open[ScreenHeight][MaskWords];         // not border, column x in bit x
    uint64_t OpenRev[ScreenHeight][MaskWords];      // the same, columns reversed
    uint64_t Painted[ScreenHeight][MaskWords];      // painted by this fill
    uint64_t Seeds[ScreenHeight][MaskWords];        // left by neighbour rows
    bool Ready[ScreenHeight], Queued[ScreenHeight]; // Open made; on the stack
    int Stack[ScreenHeight];                        // each row at most once
};
static RowMaskState RowMasks;

// The 64 bits of a word in reverse order.
static inline uint64_t Reverse64(uint64_t X) {
    X = __builtin_bswap64(X);
    X = (X >> 4 & 0x0F0F0F0F0F0F0F0FULL) | (X & 0x0F0F0F0F0F0F0F0FULL) << 4;
    X = (X >> 2 & 0x3333333333333333ULL) | (X & 0x3333333333333333ULL) << 2;
    return (X >> 1 & 0x5555555555555555ULL) | (X & 0x5555555555555555ULL) << 1;
}

// Bits of the row reversed: column x moves to column ScreenWidth - 1 - x.
static inline void ReverseRow(const uint64_t (&In)[MaskWords], uint64_t (&Out)[MaskWords]) {
    for (int w = 0; w < MaskWords; ++w) Out[MaskWords - 1 - w] = Reverse64(In[w]);
}

// From each seed to the right end of its run of Open: Open + Seeds clears
// the run's bits from its lowest seed up (the seeds themselves excepted)
// and carries past the run's end, where Open has no bit.
static inline void ReachRight(const uint64_t (&Open)[MaskWords], const uint64_t (&Seeds)[MaskWords],
                              uint64_t (&Out)[MaskWords]) {
    unsigned long long Carry = 0;
    for (int w = 0; w < MaskWords; ++w) {
        unsigned long long Sum;
        const bool Over = __builtin_uaddll_overflow(Open[w], Seeds[w], &Sum);
        const bool Over2 = __builtin_uaddll_overflow(Sum, Carry, &Sum);
        Carry = Over || Over2;
        Out[w] = (Open[w] & ~Sum) | Seeds[w];
    }
}

// Open bits of one row: plain, one pixel at a time.
static void RowBitsPlain(const uint8_t* Row, uint8_t Border, uint64_t (&Out)[MaskWords]) {
    for (int w = 0; w < MaskWords; ++w) {
        uint64_t Bits = 0;
        for (int i = 0; i < 64; ++i) Bits |= uint64_t{Row[64 * w + i] != Border} << i;
        Out[w] = Bits;
    }
}

#if defined(__x86_64__)
// Open bits 32 pixels a step: a compare and a movemask (bit i, byte i).
__attribute__((target("avx2"))) static void RowBitsAvx2(const uint8_t* Row, uint8_t Border,
                                                        uint64_t (&Out)[MaskWords]) {
    const __m256i Edge = _mm256_set1_epi8(static_cast<char>(Border));
    uint32_t Halves[2 * MaskWords];
    for (int h = 0; h < 2 * MaskWords; ++h)
        Halves[h] = ~static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Row + 32 * h)), Edge)));
    for (int w = 0; w < MaskWords; ++w)
        Out[w] = uint64_t{Halves[2 * w]} | uint64_t{Halves[2 * w + 1]} << 32;
}
#endif

// Paints the pixels of Row whose bits are set in Bits.
static inline void PaintBits(uint8_t* Row, const uint64_t (&Bits)[MaskWords], uint8_t Colour) {
    for (int w = 0; w < MaskWords; ++w)
        for (uint64_t Rest = Bits[w]; Rest != 0; Rest &= Rest - 1)
            Row[64 * w + __builtin_ctzll(Rest)] = Colour;
}

using RowBitsFunction = void (*)(const uint8_t*, uint8_t, uint64_t (&)[MaskWords]);

template <RowBitsFunction RowBits>
__attribute__((always_inline)) inline void FillByMasks(uint8_t* Pixels, uint8_t Border,
                                                       uint8_t Colour, int SeedX, int SeedY) {
    RowMaskState& M = RowMasks;
    std::memset(M.Painted, 0, sizeof M.Painted);
    std::memset(M.Seeds, 0, sizeof M.Seeds);
    std::memset(M.Ready, 0, sizeof M.Ready);
    std::memset(M.Queued, 0, sizeof M.Queued);
    int Top = 0;
    M.Seeds[SeedY][SeedX / 64] = uint64_t{1} << (SeedX % 64);
    M.Stack[Top++] = SeedY;
    M.Queued[SeedY] = true;
    while (Top > 0) {
        const int Y = M.Stack[--Top];
        M.Queued[Y] = false;
        uint8_t* Row = Pixels + Y * ScreenWidth;
        if (!M.Ready[Y]) {
            RowBits(Row, Border, M.Open[Y]);
            ReverseRow(M.Open[Y], M.OpenRev[Y]);
            M.Ready[Y] = true;
        }
        uint64_t Seeds[MaskWords];
        uint64_t Any = 0;
        for (int w = 0; w < MaskWords; ++w) {
            Seeds[w] = M.Seeds[Y][w] & M.Open[Y][w] & ~M.Painted[Y][w];
            M.Seeds[Y][w] = 0;
            Any |= Seeds[w];
        }
        if (Any == 0) continue;
        // The runs that hold a seed: reached rightwards, and leftwards as
        // rightwards on the reversed row.
        uint64_t Right[MaskWords], SeedsRev[MaskWords], LeftRev[MaskWords], Left[MaskWords];
        ReachRight(M.Open[Y], Seeds, Right);
        ReverseRow(Seeds, SeedsRev);
        ReachRight(M.OpenRev[Y], SeedsRev, LeftRev);
        ReverseRow(LeftRev, Left);
        uint64_t New[MaskWords];
        for (int w = 0; w < MaskWords; ++w) {
            New[w] = (Right[w] | Left[w]) & ~M.Painted[Y][w];
            M.Painted[Y][w] |= New[w];
        }
        PaintBits(Row, New, Colour);
        for (int Next : {Y - 1, Y + 1}) {
            if (Next < 0 || Next >= ScreenHeight) continue;
            for (int w = 0; w < MaskWords; ++w) M.Seeds[Next][w] |= New[w];
            if (!M.Queued[Next]) {
                M.Queued[Next] = true;
                M.Stack[Top++] = Next;
            }
        }
    }
}

using MaskFillFunction = void (*)(uint8_t*, uint8_t, uint8_t, int, int);
static void MaskFillPlain(uint8_t* Pixels, uint8_t Border, uint8_t Colour, int X, int Y) {
    FillByMasks<RowBitsPlain>(Pixels, Border, Colour, X, Y);
}
#if defined(__x86_64__)
__attribute__((target("avx2"), flatten)) static void MaskFillAvx2(uint8_t* Pixels, uint8_t Border,
                                                                  uint8_t Colour, int X, int Y) {
    FillByMasks<RowBitsAvx2>(Pixels, Border, Colour, X, Y);
}
#endif

// The form for this processor, chosen once among the static constructors.
using FillFunction = void (*)(uint8_t*, uint8_t, uint8_t, int, int, bool);
#if defined(__x86_64__)
static bool HaveAvx2() {
    return HostHas(HostFeature::Avx2);
}
static bool HaveAvx512() {
    return HaveAvx2() && HostHas(HostFeature::Avx512F) && HostHas(HostFeature::Avx512BW);
}
#endif
static FillFunction ChooseFill() {
#if defined(__x86_64__)
    if (HaveAvx512()) return FillAvx512;
    if (HaveAvx2()) return FillAvx2;
#endif
    return FillPlain;
}
static MaskFillFunction ChooseMaskFill() {
#if defined(__x86_64__)
    if (HaveAvx2()) return MaskFillAvx2;
#endif
    return MaskFillPlain;
}
static RowBitsFunction ChooseRowBits() {
#if defined(__x86_64__)
    if (HaveAvx2()) return RowBitsAvx2;
#endif
    return RowBitsPlain;
}
static FillFunction FillRuns = ChooseFill();
static MaskFillFunction FillMasks = ChooseMaskFill();
static RowBitsFunction SeedRowBits = ChooseRowBits();

// The runs of border pixels in a row: its border pixels whose left
// neighbour is none, counted a mask word (64 pixels) at a time.
static int BorderRuns(const uint8_t* Row, uint8_t Border) {
    uint64_t Open[MaskWords];
    SeedRowBits(Row, Border, Open);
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
static int MaskFillThreshold = MaskFillBorderRuns;

// Tests run the fill in each form the processor has.
bool FillUseScan(FillScan Form) {
    switch (Form) {
    case FillScan::Fastest:
        FillRuns = ChooseFill();
        FillMasks = ChooseMaskFill();
        SeedRowBits = ChooseRowBits();
        return true;
    case FillScan::Avx2:
#if defined(__x86_64__)
        if (!HaveAvx2()) return false;
        FillRuns = FillAvx2;
        FillMasks = MaskFillAvx2;
        SeedRowBits = RowBitsAvx2;
        return true;
#else
        return false;
#endif
    case FillScan::Portable:
        FillRuns = FillPlain;
        FillMasks = MaskFillPlain;
        SeedRowBits = RowBitsPlain;
        return true;
    }
    return false;
}

void FillUseRowMasks(RowMaskUse Use) {
    MaskFillThreshold = Use == RowMaskUse::Always  ? 0
                        : Use == RowMaskUse::Never ? ScreenWidth + 1
                                                   : MaskFillBorderRuns;
}
} // namespace dialogkit

void FloodFill(int16_t X, int16_t Y, uint16_t Border) {
    RequireGraphics();
    if (X < 0 || X >= ScreenWidth || Y < 0 || Y >= ScreenHeight) return;
    uint8_t* Pixels = VideoFramebuffer();
    const uint8_t Edge = static_cast<uint8_t>(Border & 15), Paint = FillValue();
    if (Pixels[Y * FillRowLength + X] == Edge) return;
    // Whether the seed's row holds no border pixel: then the fill starts
    // from whole rows (a cleared screen is painted in one pass). Not for a
    // fill in the border colour: the part of a row painted up to its first
    // border pixel would then read as border, and hide what lies beyond it.
    const uint8_t* SeedRow = Pixels + Y * FillRowLength;
    const bool SeedRowClear =
        Paint != Edge && !std::memchr(SeedRow, Edge, static_cast<size_t>(FillRowLength));
    // A seed row cut into many runs by border pixels hints at a picture of
    // short runs: that is filled by row masks.
    if (!SeedRowClear && BorderRuns(SeedRow, Edge) >= MaskFillThreshold)
        FillMasks(Pixels, Edge, Paint, X, Y);
    else
        FillRuns(Pixels, Edge, Paint, X, Y, SeedRowClear);
    VideoTouched();
}
