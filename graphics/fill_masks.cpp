// fill_masks.cpp - the flood fill by row masks: the way for pictures of many
// short runs (noise, dithering), where the run-by-run fill spends its time
// on branches it cannot predict.
//
// Each row is a mask of 640 bits, bit x set where column x is not a border
// pixel (bit 0 of word 0 the leftmost column). A row is looked at whenever a
// neighbour row has painted new pixels: those pixels, where this row is open
// and not painted, seed it, and every run of the row that holds a seed is
// painted at once. A row's runs holding seeds are found without a branch
// per run: adding the seeds to the mask carries each seed to its run's
// right end (the addition clears those bits), and the same on the row
// reversed reaches the left ends. A row's mask is made when the row is
// first looked at, before anything on it is painted, so a fill in the
// border colour works.
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "cpu/level.h"
#include "graphics/fill.h"
#include "machine/video.h"

namespace dialogkit {
static_assert(ScreenWidth % 64 == 0, "a row is whole mask words");
using RowMask = uint64_t[MaskWords];
struct RowMaskState {
    RowMask Open[ScreenHeight];                     // not border, column x in bit x
    RowMask OpenRev[ScreenHeight];                  // the same, columns reversed
    RowMask Painted[ScreenHeight];                  // painted by this fill
    RowMask Seeds[ScreenHeight];                    // left by neighbour rows
    bool Ready[ScreenHeight], Queued[ScreenHeight]; // Open made; on the stack
    int Stack[ScreenHeight];                        // each row at most once
};
static RowMaskState RowMasks;

// ---- the open bits of a row, by processor level ----
// Plain, one pixel at a time.
static void RowBitsPlain(const uint8_t* Row, uint8_t Border, RowMask& Out) {
    for (int w = 0; w < MaskWords; ++w) {
        uint64_t Bits = 0;
        for (int i = 0; i < 64; ++i) Bits |= uint64_t{Row[64 * w + i] != Border} << i;
        Out[w] = Bits;
    }
}

#if defined(__x86_64__)
// 32 pixels a step: a compare and a movemask (bit i, byte i).
__attribute__((target("avx2"))) static void RowBitsAvx2(const uint8_t* Row, uint8_t Border,
                                                        RowMask& Out) {
    const __m256i Edge = _mm256_set1_epi8(static_cast<char>(Border));
    uint32_t Halves[2 * MaskWords];
    for (int h = 0; h < 2 * MaskWords; ++h)
        Halves[h] = ~static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Row + 32 * h)), Edge)));
    for (int w = 0; w < MaskWords; ++w)
        Out[w] = uint64_t{Halves[2 * w]} | uint64_t{Halves[2 * w + 1]} << 32;
}
#endif

// ---- bit steps ----
// The 64 bits of a word in reverse order.
static inline uint64_t Reverse64(uint64_t X) {
    X = __builtin_bswap64(X);
    X = (X >> 4 & 0x0F0F0F0F0F0F0F0FULL) | (X & 0x0F0F0F0F0F0F0F0FULL) << 4;
    X = (X >> 2 & 0x3333333333333333ULL) | (X & 0x3333333333333333ULL) << 2;
    return (X >> 1 & 0x5555555555555555ULL) | (X & 0x5555555555555555ULL) << 1;
}

// Bits of the row reversed: column x moves to column ScreenWidth - 1 - x.
static inline void ReverseRow(const RowMask& In, RowMask& Out) {
    for (int w = 0; w < MaskWords; ++w) Out[MaskWords - 1 - w] = Reverse64(In[w]);
}

// From each seed to the right end of its run of Open: Open + Seeds clears
// the run's bits from its lowest seed up (the seeds themselves excepted)
// and carries past the run's end, where Open has no bit.
static inline void ReachRight(const RowMask& Open, const RowMask& Seeds, RowMask& Out) {
    unsigned long long Carry = 0;
    for (int w = 0; w < MaskWords; ++w) {
        unsigned long long Sum;
        const bool Over = __builtin_uaddll_overflow(Open[w], Seeds[w], &Sum);
        const bool Over2 = __builtin_uaddll_overflow(Sum, Carry, &Sum);
        Carry = Over || Over2;
        Out[w] = (Open[w] & ~Sum) | Seeds[w];
    }
}

// Paints the pixels of Row whose bits are set in Bits.
static inline void PaintBits(uint8_t* Row, const RowMask& Bits, uint8_t Colour) {
    for (int w = 0; w < MaskWords; ++w)
        for (uint64_t Rest = Bits[w]; Rest != 0; Rest &= Rest - 1)
            Row[64 * w + __builtin_ctzll(Rest)] = Colour;
}

// ---- the fill ----
using RowBitsFunction = void (*)(const uint8_t*, uint8_t, RowMask&);

// The seeds of row Y that fall on open pixels not yet painted, taken (the
// row's seed mask cleared): false when there are none.
__attribute__((always_inline)) inline bool TakeSeeds(RowMaskState& M, int Y, RowMask& Seeds) {
    uint64_t Any = 0;
    for (int w = 0; w < MaskWords; ++w) {
        Seeds[w] = M.Seeds[Y][w] & M.Open[Y][w] & ~M.Painted[Y][w];
        M.Seeds[Y][w] = 0;
        Any |= Seeds[w];
    }
    return Any != 0;
}

// The pixels of row Y newly painted from Seeds: the runs that hold a seed,
// reached rightwards, and leftwards as rightwards on the reversed row, less
// what was painted before; marked painted.
__attribute__((always_inline)) inline void ReachRuns(RowMaskState& M, int Y, const RowMask& Seeds,
                                                     RowMask& New) {
    RowMask Right, SeedsRev, LeftRev, Left;
    ReachRight(M.Open[Y], Seeds, Right);
    ReverseRow(Seeds, SeedsRev);
    ReachRight(M.OpenRev[Y], SeedsRev, LeftRev);
    ReverseRow(LeftRev, Left);
    for (int w = 0; w < MaskWords; ++w) {
        New[w] = (Right[w] | Left[w]) & ~M.Painted[Y][w];
        M.Painted[Y][w] |= New[w];
    }
}

// The rows above and below Y seeded with the pixels Y painted, and queued.
__attribute__((always_inline)) inline void SeedNeighbours(RowMaskState& M, int Y,
                                                          const RowMask& New, int& Top) {
    for (int Next : {Y - 1, Y + 1}) {
        if (Next < 0 || Next >= ScreenHeight) continue;
        for (int w = 0; w < MaskWords; ++w) M.Seeds[Next][w] |= New[w];
        if (!M.Queued[Next]) {
            M.Queued[Next] = true;
            M.Stack[Top++] = Next;
        }
    }
}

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
        RowMask Seeds, New;
        if (!TakeSeeds(M, Y, Seeds)) continue;
        ReachRuns(M, Y, Seeds, New);
        PaintBits(Row, New, Colour);
        SeedNeighbours(M, Y, New, Top);
    }
}

// ---- the forms, by processor level ----
static void MaskFillPlain(uint8_t* Pixels, uint8_t Border, uint8_t Colour, int X, int Y) {
    FillByMasks<RowBitsPlain>(Pixels, Border, Colour, X, Y);
}
#if defined(__x86_64__)
__attribute__((target("avx2"), flatten)) static void MaskFillAvx2(uint8_t* Pixels, uint8_t Border,
                                                                  uint8_t Colour, int X, int Y) {
    FillByMasks<RowBitsAvx2>(Pixels, Border, Colour, X, Y);
}
#endif

using MaskFillFunction = void (*)(uint8_t*, uint8_t, uint8_t, int, int);
static const Form<MaskFillFunction> MaskFillForms[] = {
    {SimdLevel::Portable, MaskFillPlain},
#if defined(__x86_64__)
    {SimdLevel::Avx2, MaskFillAvx2},
#endif
};
static const Form<RowBitsFunction> RowBitsForms[] = {
    {SimdLevel::Portable, RowBitsPlain},
#if defined(__x86_64__)
    {SimdLevel::Avx2, RowBitsAvx2},
#endif
};
static MaskFillFunction MaskFillForm = MaskFillPlain;
static RowBitsFunction RowBitsForm = RowBitsPlain;
static void UseMaskFillForms(SimdLevel Level) {
    MaskFillForm = ChooseForm(MaskFillForms, Level);
    RowBitsForm = ChooseForm(RowBitsForms, Level);
}
static KernelSetup MaskFillSetup(UseMaskFillForms);

void FillByRowMasks(uint8_t* Pixels, uint8_t Border, uint8_t Colour, int X, int Y) {
    MaskFillForm(Pixels, Border, Colour, X, Y);
}

void RowOpenBits(const uint8_t* Row, uint8_t Border, uint64_t (&Out)[MaskWords]) {
    RowBitsForm(Row, Border, Out);
}
} // namespace dialogkit
