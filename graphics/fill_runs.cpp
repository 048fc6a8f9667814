// fill_runs.cpp - the flood fill run by run: the way for pictures of few,
// long runs (windows, outlines, a cleared screen).
//
// The area is made of maximal runs of non-border pixels on each row. Each
// run is found and painted in one pass over its pixels (32 at a time at the
// AVX2 level, the middle of long runs 64 at a time at the AVX-512 level,
// else memchr then PaintRow) and marked visited by one bit at its left end.
// A run found from a neighbour row (its parent) looks for new runs in the
// row beyond it, and back in the parent row only where it sticks out past
// the parent's ends: inside them the parent row is the parent run itself.
// The rows that go on with a run of the same two ends (the inside of a box,
// the sides of a frame) are checked and painted in whole blocks, without a
// visited bit. When the seed's row holds no border pixel, it and the free
// rows next to it are painted whole first (a cleared screen in one pass),
// and the runs go on from the outermost of them. Pixels that already have
// the fill colour are painted over like any other, so only border pixels
// stop the spread. Work is a stack, never recursion.
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "cpu/level.h"
#include "graphics/fill.h"
#include "graphics/paint.h"
#include "machine/video.h"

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

// ---- finding and painting one run, portable ----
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

// Count pixels from Pixel painted, portably: PaintRow's few stores for a
// short run, the C library's memset for a long one (it runs with the
// processor's widest stores, which take half the time of PaintRow's loop
// of 16-byte ones over a screen).
static void PaintRunPlain(uint8_t* Pixel, size_t Count, uint8_t Colour) {
    if (Count >= 128)
        std::memset(Pixel, Colour, Count);
    else
        PaintRow(Pixel, Count, Colour);
}

// Paints from column X rightwards up to the first Border pixel or the row's
// end, looking at each pixel once; returns the last column painted. Each
// block is read before it is written, so a fill in the border colour works.
// Portable form: find the end with memchr, then paint.
static int PaintToBorderPlain(uint8_t* Row, int X, int Width, uint8_t Border, uint8_t Colour) {
    const void* End = std::memchr(Row + X, Border, static_cast<size_t>(Width - X));
    int Right = End ? static_cast<int>(static_cast<const uint8_t*>(End) - Row) - 1 : Width - 1;
    PaintRunPlain(Row + X, static_cast<size_t>(Right - X + 1), Colour);
    return Right;
}

#if defined(__x86_64__)
// ---- the same with AVX2, and AVX-512 for the middle of long runs ----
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

// The border and fill colours in every lane, and each lane's number.
struct BlockPaint {
    __m256i Edge, Paint, Lanes;
};

// Lanes First..End-1 of the block at Block painted, the others kept as Old.
__attribute__((target("avx2"), always_inline)) inline void
PaintLanes(uint8_t* Block, __m256i Old, const BlockPaint& B, int First, int End) {
    __m256i Inside = _mm256_and_si256(
        _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(End)), B.Lanes),
        _mm256_cmpgt_epi8(B.Lanes, _mm256_set1_epi8(static_cast<char>(First - 1))));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Block),
                        _mm256_blendv_epi8(Old, B.Paint, Inside));
}

// One block from column X painted up to its first border pixel: true, with
// the run's last column in Right, when the block holds one.
__attribute__((target("avx2"), always_inline)) inline bool
PaintBlockToBorder(uint8_t* Row, int X, const BlockPaint& B, int& Right) {
    const __m256i Old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Row + X));
    const unsigned Hit =
        static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(Old, B.Edge)));
    if (Hit == 0) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(Row + X), B.Paint);
        return false;
    }
    const int Count = __builtin_ctz(Hit);
    PaintLanes(Row + X, Old, B, 0, Count);
    Right = X + Count - 1;
    return true;
}

// The middle of a run at the AVX-512 level: two whole cache lines a step
// from column X (on a line boundary) while neither holds a border pixel;
// returns the column where it stopped. Inlined into the AVX-512 form of the
// fill in place of the four-block step of PaintRunOnAvx2, which takes about
// 15% longer on long runs.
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

// Under 32 pixels from column X to the row's end: the row's last block
// painted from lane Skip (column X) on, up to its first border pixel.
__attribute__((target("avx2"), always_inline)) inline int
PaintRowEndAvx2(uint8_t* Row, int X, int Width, const BlockPaint& B) {
    const int Base = Width - 32, Skip = X - Base;
    __m256i Old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Row + Base));
    unsigned Hit =
        static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(Old, B.Edge))) >> Skip;
    int End = Hit != 0 ? Skip + __builtin_ctz(Hit) : 32;
    PaintLanes(Row + Base, Old, B, Skip, End);
    return Base + End - 1;
}

// A run that goes on past its first block, from column X, which the first
// block (just read, no border pixel, nothing written yet) holds; returns
// the run's last column. It goes on in blocks on 32-byte boundaries of
// memory, which never straddle two cache lines: the aligned block that
// holds column X is painted from X on, then groups of four blocks from a
// cache-line boundary (two whole lines a group; Wide: PaintLinesAvx512),
// then single blocks, then the row's last part block.
template <bool Wide>
__attribute__((target("avx2"), always_inline)) inline int
PaintRunOnAvx2(uint8_t* Row, int X, int Width, uint8_t Border, uint8_t Colour,
               const BlockPaint& B) {
    auto At = [Row](int I) { return reinterpret_cast<__m256i*>(Row + I); };
    const int Offset = static_cast<int>(reinterpret_cast<uintptr_t>(Row + X) & 31);
    if (Offset != 0 && X >= Offset) {
        const int Base = X - Offset;
        PaintLanes(Row + Base, _mm256_loadu_si256(At(Base)), B, Offset, 32);
        X = Base + 32;
    } else {
        _mm256_storeu_si256(At(X), B.Paint);
        X += 32;
    }
    int Right;
    if ((reinterpret_cast<uintptr_t>(Row + X) & 32) != 0 && X + 32 <= Width) {
        if (PaintBlockToBorder(Row, X, B, Right)) return Right;
        X += 32;
    }
    if (Wide) X = PaintLinesAvx512(Row, X, Width, Border, Colour);
    while (!Wide && X + 128 <= Width) {
        __m256i Hits = _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_loadu_si256(At(X)), B.Edge),
                            _mm256_cmpeq_epi8(_mm256_loadu_si256(At(X + 32)), B.Edge)),
            _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_loadu_si256(At(X + 64)), B.Edge),
                            _mm256_cmpeq_epi8(_mm256_loadu_si256(At(X + 96)), B.Edge)));
        if (!_mm256_testz_si256(Hits, Hits)) break;
        _mm256_storeu_si256(At(X), B.Paint);
        _mm256_storeu_si256(At(X + 32), B.Paint);
        _mm256_storeu_si256(At(X + 64), B.Paint);
        _mm256_storeu_si256(At(X + 96), B.Paint);
        X += 128;
    }
    for (; X + 32 <= Width; X += 32)
        if (PaintBlockToBorder(Row, X, B, Right)) return Right;
    return X == Width ? Width - 1 : PaintRowEndAvx2(Row, X, Width, B);
}

// The paint in one pass of 32-byte blocks. The first block is looked at
// alone, as most runs end inside it; the block that holds the border pixel,
// the last block of the row, and the aligned block a longer run goes on
// from are written with the lanes outside the run kept as they were.
template <bool Wide>
__attribute__((target("avx2"))) static int PaintToBorderAvx2(uint8_t* Row, int X, int Width,
                                                             uint8_t Border, uint8_t Colour) {
    const BlockPaint B = {
        _mm256_set1_epi8(static_cast<char>(Border)), _mm256_set1_epi8(static_cast<char>(Colour)),
        _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                         21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31)};
    if (X + 32 > Width) return PaintRowEndAvx2(Row, X, Width, B);
    const __m256i Old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Row + X));
    const unsigned Hit =
        static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(Old, B.Edge)));
    if (Hit == 0) return PaintRunOnAvx2<Wide>(Row, X, Width, Border, Colour, B);
    const int Count = __builtin_ctz(Hit);
    PaintLanes(Row + X, Old, B, 0, Count);
    return X + Count - 1;
}

#endif

// ---- rows that repeat the run above ----
// From row Y on, Step rows apart, each row whose run has the ends L..R of
// the one before (a border pixel just before L unless L is the row's first
// column, none in L..R, one just past R unless R is its last), as every row
// inside a box has, is checked in whole vector loads and painted in whole
// stores (on boundaries of their width but the first and the last) without
// the search for its end; the rows stop at the first that is otherwise.
// Returns the row after the last one painted (Y when none was). These rows
// get no visited mark, which costs as much as the rest of a row: nothing
// looks for one, as their only neighbours in the area are the rows before
// and after them in the same run (a run found in the row past them looks
// back only outside L..R, where the border pixels stand), and a run that
// comes round to one of them from elsewhere only paints it again. A loop of
// its own, out of line, so that it keeps its few values in registers.

// The columns a row's check looks at: from the border pixel before L (or
// L), up to the one past R (or R); and whether the first and the last
// block looked at must hold a border pixel (in bit 0 of the first, the top
// bit of the last: the runs are longer than a block, so these two blocks
// are not one).
struct RepeatSpan {
    int Start, End;
    bool EdgeFirst, EdgeLast;
};
static RepeatSpan SpanOf(int L, int R) {
    return RepeatSpan{L > 0 ? L - 1 : L, R + 1 < ScreenWidth ? R + 2 : ScreenWidth, L > 0,
                      R + 1 < ScreenWidth};
}

// Runs of at most a block's width whose columns looked at fit one block of
// Lanes pixels are checked in one load of the block from column Base (inside
// the row): its bits Look of the compare with the border colour must be
// Want, the border pixels at the two ends. They are painted by PaintRow's
// few stores.
struct NarrowSpan {
    int Base;
    uint64_t Look, Want;
};
static NarrowSpan NarrowOf(int L, int R, int Lanes) {
    const RepeatSpan S = SpanOf(L, R);
    const int Base = S.Start < ScreenWidth - Lanes ? S.Start : ScreenWidth - Lanes;
    const int Count = S.End - S.Start, Offset = S.Start - Base;
    const uint64_t Bits = Count >= 64 ? ~uint64_t{0} : (uint64_t{1} << Count) - 1;
    return NarrowSpan{Base, Bits << Offset,
                      uint64_t{S.EdgeFirst} << Offset | uint64_t{S.EdgeLast} << (S.End - 1 - Base)};
}

// Portable: the narrow runs in a 16-pixel block of the compiler's vectors
// (lanes of all ones for Look and Want), the longer ones told by memchr.
using Block16 = uint8_t __attribute__((vector_size(16)));
static int RepeatNarrowPlain(uint8_t* Pixels, int Y, int Step, int L, int R, uint8_t Border,
                             uint8_t Colour) {
    const NarrowSpan S = NarrowOf(L, R, 16);
    Block16 Look{}, Want{};
    for (int i = 0; i < 16; ++i) {
        Look[i] = static_cast<uint8_t>(S.Look >> i & 1 ? 0xFF : 0);
        Want[i] = static_cast<uint8_t>(S.Want >> i & 1 ? 0xFF : 0);
    }
    const Block16 Edge = Block16{} + Border;
    const auto Count = static_cast<size_t>(R - L + 1);
    for (; Y >= 0 && Y < ScreenHeight; Y += Step) {
        uint8_t* const Row = Pixels + Y * ScreenWidth;
        Block16 Old;
        std::memcpy(&Old, Row + S.Base, 16);
        const Block16 Off = (reinterpret_cast<Block16>(Old == Edge) & Look) ^ Want;
        uint64_t Halves[2];
        std::memcpy(Halves, &Off, 16);
        if ((Halves[0] | Halves[1]) != 0) break;
        PaintRow(Row + L, Count, Colour);
    }
    return Y;
}

static int RepeatRowsPlain(uint8_t* Pixels, int Y, int Step, int L, int R, uint8_t Border,
                           uint8_t Colour) {
    const RepeatSpan S = SpanOf(L, R);
    const auto Count = static_cast<size_t>(R - L + 1);
    for (; Y >= 0 && Y < ScreenHeight; Y += Step) {
        uint8_t* const Row = Pixels + Y * ScreenWidth;
        if ((S.EdgeFirst && Row[L - 1] != Border) || (S.EdgeLast && Row[R + 1] != Border) ||
            std::memchr(Row + L, Border, Count) != nullptr)
            break;
        PaintRunPlain(Row + L, Count, Colour);
    }
    return Y;
}

#if defined(__x86_64__)
// Each row's check ends in one branch: the blocks' compare results are
// joined (less the border pixels wanted at the ends) and tested once, which
// takes about a fifth less time than a test per block.
__attribute__((target("avx512f,avx512bw"), noinline)) static int
RepeatRowsAvx512(uint8_t* Pixels, int Y, int Step, int L, int R, uint8_t Border, uint8_t Colour) {
    const __m512i Edge = _mm512_set1_epi8(static_cast<char>(Border));
    const __m512i Paint = _mm512_set1_epi8(static_cast<char>(Colour));
    const RepeatSpan S = SpanOf(L, R);
    const __mmask64 First = S.EdgeFirst, Last = __mmask64{S.EdgeLast} << 63;
    auto Hits = [Edge](const uint8_t* At) __attribute__((target("avx512f,avx512bw"))) {
        return _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(At), Edge);
    };
    for (; Y >= 0 && Y < ScreenHeight; Y += Step) {
        uint8_t* const Row = Pixels + Y * ScreenWidth;
        __mmask64 Other = _kxor_mask64(Hits(Row + S.Start), First);
        for (int X = S.Start + 64; X + 64 < S.End; X += 64)
            Other = _kor_mask64(Other, Hits(Row + X));
        Other = _kor_mask64(Other, _kxor_mask64(Hits(Row + S.End - 64), Last));
        if (!_ktestz_mask64_u8(Other, Other)) break;
        uint8_t* const Final = Row + R + 1 - 64;
        _mm512_storeu_si512(Row + L, Paint);
        auto* Block = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(Row + L) + 64) &
                                                 ~uintptr_t{63});
        for (; Block < Final; Block += 64) _mm512_store_si512(Block, Paint);
        _mm512_storeu_si512(Final, Paint);
    }
    return Y;
}

__attribute__((target("avx2"), noinline)) static int
RepeatRowsAvx2(uint8_t* Pixels, int Y, int Step, int L, int R, uint8_t Border, uint8_t Colour) {
    const __m256i Edge = _mm256_set1_epi8(static_cast<char>(Border));
    const __m256i Paint = _mm256_set1_epi8(static_cast<char>(Colour));
    const RepeatSpan S = SpanOf(L, R);
    // All ones in the lane that must hold a border pixel.
    const __m256i First = _mm256_setr_epi64x(S.EdgeFirst ? 0xFF : 0, 0, 0, 0);
    const __m256i Last = _mm256_setr_epi64x(0, 0, 0, S.EdgeLast ? int64_t{-1} << 56 : 0);
    auto Hits = [Edge](const uint8_t* At) __attribute__((target("avx2"))) {
        return _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(At)), Edge);
    };
    auto Put = [Paint](uint8_t * At) __attribute__((target("avx2"))) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(At), Paint);
    };
    for (; Y >= 0 && Y < ScreenHeight; Y += Step) {
        uint8_t* const Row = Pixels + Y * ScreenWidth;
        __m256i Other = _mm256_xor_si256(Hits(Row + S.Start), First);
        for (int X = S.Start + 32; X + 32 < S.End; X += 32)
            Other = _mm256_or_si256(Other, Hits(Row + X));
        Other = _mm256_or_si256(Other, _mm256_xor_si256(Hits(Row + S.End - 32), Last));
        if (!_mm256_testz_si256(Other, Other)) break;
        uint8_t* const Final = Row + R + 1 - 32;
        Put(Row + L);
        auto* Block = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(Row + L) + 32) &
                                                 ~uintptr_t{31});
        for (; Block < Final; Block += 32) Put(Block);
        Put(Final);
    }
    return Y;
}

// The narrow runs: one compare of a block a row, then PaintRow's stores.
__attribute__((target("avx2"), noinline)) static int
RepeatNarrowAvx2(uint8_t* Pixels, int Y, int Step, int L, int R, uint8_t Border, uint8_t Colour) {
    const NarrowSpan S = NarrowOf(L, R, 32);
    const auto Look = static_cast<uint32_t>(S.Look), Want = static_cast<uint32_t>(S.Want);
    const __m256i Edge = _mm256_set1_epi8(static_cast<char>(Border));
    const auto Count = static_cast<size_t>(R - L + 1);
    for (; Y >= 0 && Y < ScreenHeight; Y += Step) {
        uint8_t* const Row = Pixels + Y * ScreenWidth;
        const auto Hits = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Row + S.Base)), Edge)));
        if ((Hits & Look) != Want) break;
        PaintRow(Row + L, Count, Colour);
    }
    return Y;
}

__attribute__((target("avx512f,avx512bw"), noinline)) static int
RepeatNarrowAvx512(uint8_t* Pixels, int Y, int Step, int L, int R, uint8_t Border, uint8_t Colour) {
    const NarrowSpan S = NarrowOf(L, R, 64);
    const __m512i Edge = _mm512_set1_epi8(static_cast<char>(Border));
    const auto Count = static_cast<size_t>(R - L + 1);
    for (; Y >= 0 && Y < ScreenHeight; Y += Step) {
        uint8_t* const Row = Pixels + Y * ScreenWidth;
        const uint64_t Hits =
            _cvtmask64_u64(_mm512_cmpeq_epi8_mask(_mm512_loadu_si512(Row + S.Base), Edge));
        if ((Hits & S.Look) != S.Want) break;
        PaintRow(Row + L, Count, Colour);
    }
    return Y;
}
#endif

// The loops above by the run's width: Wide for runs longer than a block of
// Lanes pixels, Narrow for those whose columns looked at fit one; the few
// between (a block's width, or one less, with border pixels at both ends)
// are left to the fill's own steps.
template <int Lanes, auto Narrow, auto Wide>
__attribute__((always_inline)) inline int RepeatRun(uint8_t* Pixels, int Y, int Step, int L, int R,
                                                    uint8_t Border, uint8_t Colour) {
    if (R - L + 1 > Lanes) return Wide(Pixels, Y, Step, L, R, Border, Colour);
    const RepeatSpan S = SpanOf(L, R);
    return S.End - S.Start <= Lanes ? Narrow(Pixels, Y, Step, L, R, Border, Colour) : Y;
}

// ---- the fill ----
using SkipFunction = int (*)(const uint8_t*, int, int, uint8_t);
using PaintFunction = int (*)(uint8_t*, int, int, uint8_t, uint8_t);
using RepeatFunction = int (*)(uint8_t*, int, int, int, int, uint8_t, uint8_t);

// One fill's working state. Every step below is inlined into the fill of
// its form, so this lives in registers across the painting.
struct RunFill {
    uint8_t* Pixels;
    int Width;
    uint8_t Border, Colour;
    uint8_t* Visited;
    FillRun* Stack;
    int32_t* Marks;
    int Top, MarkCount;
    // The first run queued after the last one was taken is kept here rather
    // than on the stack: it is looked around next, straight from registers.
    FillRun Next;
    bool HaveNext;
};
#define DIALOGKIT_FILL_STEP __attribute__((always_inline)) inline

DIALOGKIT_FILL_STEP void Queue(RunFill& F, const FillRun& Run) {
    if (F.HaveNext) {
        F.Stack[F.Top++] = Run;
    } else {
        F.Next = Run;
        F.HaveNext = true;
    }
}

// The next run to look around: false when none is left.
DIALOGKIT_FILL_STEP bool Take(RunFill& F, FillRun& Run) {
    if (F.HaveNext) {
        Run = F.Next;
        F.HaveNext = false;
    } else if (F.Top > 0) {
        Run = F.Stack[--F.Top];
    } else {
        return false;
    }
    return true;
}

// The visited bit of the run whose left end is pixel Bit set, and noted.
DIALOGKIT_FILL_STEP void Mark(RunFill& F, int Bit, uint8_t Mask) {
    F.Visited[Bit >> 3] |= Mask;
    F.Marks[F.MarkCount++] = Bit >> 3;
}

// The left end of the run that holds column X of Row, X not a border pixel:
// found by a scan back.
DIALOGKIT_FILL_STEP int RunStart(const uint8_t* Row, int X, uint8_t Border) {
    if (X == 0 || Row[X - 1] == Border) return X;
    const void* Hit = memrchr(Row, Border, static_cast<size_t>(X - 1));
    return Hit ? static_cast<int>(static_cast<const uint8_t*>(Hit) - Row) + 1 : 0;
}

// Finds the runs of row Y that meet columns A..B, paints and queues the new
// ones. Parent run: PL..PR of the row the caller came from. The first run
// may reach left past A; every later one starts just past a border pixel.
template <SkipFunction Skip, PaintFunction Paint>
DIALOGKIT_FILL_STEP void ScanRow(RunFill& F, int Y, int A, int B, int Dir, int PL, int PR) {
    const int Width = F.Width;
    const uint8_t Border = F.Border;
    uint8_t* Row = F.Pixels + Y * Width;
    int X = A;
    int Left;
    if (Row[X] != Border) {
        Left = RunStart(Row, X, Border);
    } else {
        X = Skip(Row, X + 1, B, Border);
        if (X > B) return;
        Left = X;
    }
    for (;;) {
        int Bit = Y * Width + Left;
        uint8_t Mask = static_cast<uint8_t>(1u << (Bit & 7));
        int Right;
        if (F.Visited[Bit >> 3] & Mask) {
            // Painted already: only its end is wanted, to go on past it.
            const void* End = std::memchr(Row + X, Border, static_cast<size_t>(Width - X));
            Right = End ? static_cast<int>(static_cast<const uint8_t*>(End) - Row) - 1 : Width - 1;
        } else {
            Mark(F, Bit, Mask);
            if (Left < X) PaintRow(Row + Left, static_cast<size_t>(X - Left), F.Colour);
            Right = Paint(Row, X, Width, Border, F.Colour);
            Queue(F, FillRun{Y, Left, Right, PL, PR, Dir});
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
}

// A seed row without border pixels is one run, and so is every row free of
// them next to it: each such row is wholly in the area. They are painted in
// one read of each pixel (the first row that holds a border pixel, each
// way, gets its part up to that pixel painted, which lies in the area too).
// True when that was the whole screen; otherwise the rows are marked and
// the two outermost queued to look on from.
template <PaintFunction Paint> DIALOGKIT_FILL_STEP bool PaintClearRows(RunFill& F, int SeedY) {
    const int Width = F.Width;
    auto RowAt = [&](int Y) { return F.Pixels + Y * Width; };
    // Downwards the rows lie end to end: one paint from the seed row's
    // start to the first border pixel below it.
    const int Stretch = (ScreenHeight - SeedY) * Width;
    const int Painted = Paint(RowAt(SeedY), 0, Stretch, F.Border, F.Colour) + 1;
    int First = SeedY, Last = SeedY + Painted / Width - 1;
    while (First > 0 && Paint(RowAt(First - 1), 0, Width, F.Border, F.Colour) == Width - 1) --First;
    if (First == 0 && Last == ScreenHeight - 1) return true;
    for (int Y = First; Y <= Last; ++Y) {
        int Bit = Y * Width;
        Mark(F, Bit, static_cast<uint8_t>(1u << (Bit & 7)));
    }
    if (Last + 1 < ScreenHeight) F.Stack[F.Top++] = FillRun{Last, 0, Width - 1, 0, Width - 1, 1};
    if (First > 0) F.Stack[F.Top++] = FillRun{First, 0, Width - 1, 0, Width - 1, -1};
    return false;
}

// The row a run came from, where it sticks out past its parent (all of it
// for the seed run).
template <SkipFunction Skip, PaintFunction Paint>
DIALOGKIT_FILL_STEP void LookBack(RunFill& F, const FillRun& Run) {
    const int Step = Run.Dir == 0 ? 1 : Run.Dir, Back = Run.Y - Step;
    if (Back < 0 || Back >= ScreenHeight) return;
    if (Run.Dir == 0) {
        ScanRow<Skip, Paint>(F, Back, Run.L, Run.R, -Step, Run.L, Run.R);
        return;
    }
    if (Run.L < Run.PL) ScanRow<Skip, Paint>(F, Back, Run.L, Run.PL - 1, -Step, Run.L, Run.R);
    if (Run.PR < Run.R) ScanRow<Skip, Paint>(F, Back, Run.PR + 1, Run.R, -Step, Run.L, Run.R);
}

// The rows beyond a run. While each one goes on with a run of the same two
// ends, that run is painted here: it has nothing to look at back, and the
// row after it is the next to look at. Any other row is scanned as usual.
// Repeat, where a form has it, paints the first of those rows in blocks.
template <SkipFunction Skip, PaintFunction Paint, RepeatFunction Repeat>
DIALOGKIT_FILL_STEP void LookAhead(RunFill& F, const FillRun& Run) {
    const int Step = Run.Dir == 0 ? 1 : Run.Dir, L = Run.L, R = Run.R;
    int Ahead = Run.Y + Step;
    if constexpr (Repeat != nullptr)
        Ahead = Repeat(F.Pixels, Ahead, Step, L, R, F.Border, F.Colour);
    for (; Ahead >= 0 && Ahead < ScreenHeight; Ahead += Step) {
        uint8_t* Row = F.Pixels + Ahead * F.Width;
        const int Bit = Ahead * F.Width + L;
        const uint8_t Mask = static_cast<uint8_t>(1u << (Bit & 7));
        if (Row[L] == F.Border || (L > 0 && Row[L - 1] != F.Border) ||
            (F.Visited[Bit >> 3] & Mask)) {
            ScanRow<Skip, Paint>(F, Ahead, L, R, Step, L, R);
            return;
        }
        Mark(F, Bit, Mask);
        const int Right = Paint(Row, L, F.Width, F.Border, F.Colour);
        if (Right != R) {
            // A run of other ends: queued, and the rest of the row (past the
            // border pixel that ends it) scanned.
            Queue(F, FillRun{Ahead, L, Right, L, R, Step});
            if (Right + 2 <= R) ScanRow<Skip, Paint>(F, Ahead, Right + 2, R, Step, L, R);
            return;
        }
    }
}

// The whole fill from the seed (X, Y): the seed run, then every run reached
// from a queued one. Each form of the fill is this one loop with its paint
// and skip steps inside.
template <SkipFunction Skip, PaintFunction Paint, RepeatFunction Repeat = nullptr>
DIALOGKIT_FILL_STEP void FillFrom(uint8_t* Pixels, uint8_t Border, uint8_t Colour, int SeedX,
                                  int SeedY, bool SeedRowClear) {
    RunFill F{Pixels, FillRowLength, Border, Colour, FillVisited, FillStack, FillMarks, 0, 0,
              {},     false};
    if (SeedRowClear) {
        if (PaintClearRows<Paint>(F, SeedY)) return;
    } else {
        ScanRow<Skip, Paint>(F, SeedY, SeedX, SeedX, 0, SeedX, SeedX);
    }
    FillRun Run;
    while (Take(F, Run)) {
        LookBack<Skip, Paint>(F, Run);
        LookAhead<Skip, Paint, Repeat>(F, Run);
    }
    for (int i = 0; i < F.MarkCount; ++i) F.Visited[F.Marks[i]] = 0;
}
#undef DIALOGKIT_FILL_STEP

// ---- the forms of the whole fill, by processor level ----
static void FillPlain(uint8_t* Pixels, uint8_t Border, uint8_t Colour, int X, int Y, bool Clear) {
    FillFrom<SkipBorderPlain, PaintToBorderPlain,
             RepeatRun<16, RepeatNarrowPlain, RepeatRowsPlain>>(Pixels, Border, Colour, X, Y,
                                                                Clear);
}
#if defined(__x86_64__)
__attribute__((target("avx2"), flatten)) static void
FillAvx2(uint8_t* Pixels, uint8_t Border, uint8_t Colour, int X, int Y, bool Clear) {
    FillFrom<SkipBorderAvx2, PaintToBorderAvx2<false>,
             RepeatRun<32, RepeatNarrowAvx2, RepeatRowsAvx2>>(Pixels, Border, Colour, X, Y, Clear);
}
__attribute__((target("avx2,avx512f,avx512bw"), flatten)) static void
FillAvx512(uint8_t* Pixels, uint8_t Border, uint8_t Colour, int X, int Y, bool Clear) {
    FillFrom<SkipBorderAvx2, PaintToBorderAvx2<true>,
             RepeatRun<64, RepeatNarrowAvx512, RepeatRowsAvx512>>(Pixels, Border, Colour, X, Y,
                                                                  Clear);
}
#endif

using RunFillFunction = void (*)(uint8_t*, uint8_t, uint8_t, int, int, bool);
static const Form<RunFillFunction> RunFillForms[] = {
    {SimdLevel::Portable, FillPlain},
#if defined(__x86_64__)
    {SimdLevel::Avx2, FillAvx2},
    {SimdLevel::Avx512, FillAvx512},
#endif
};
static RunFillFunction RunFillForm = FillPlain;
static void UseRunFillForms(SimdLevel Level) {
    RunFillForm = ChooseForm(RunFillForms, Level);
}
static KernelSetup RunFillSetup(UseRunFillForms);

void FillByRuns(uint8_t* Pixels, uint8_t Border, uint8_t Colour, int X, int Y, bool SeedRowClear) {
    RunFillForm(Pixels, Border, Colour, X, Y, SeedRowClear);
}
} // namespace dialogkit
