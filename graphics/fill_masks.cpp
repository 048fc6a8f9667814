// fill_masks.cpp - the flood fill by row masks: the way for pictures of many
// short runs (labyrinths, combs, noise, dithering), where a fill run by run
// spends its time on branches it cannot predict.
//
// Each row is ten words of 64 bits (bit 0 of word 0 the leftmost column),
// each word made the first time the fill reaches it, before anything in it
// is painted (so a fill in the border colour works): its bits are the
// pixels that are not border and not yet painted, and a word's pixels are
// painted in whole runs of those bits, so its runs stay whole. The work is
// a stack of words, each on it at most once: those whose seeds (left by
// other words) are not all painted. Taking a word, its seeds grow to the
// whole runs that hold them without a branch per run (GrowToRuns). The new
// pixels are painted (a blend of 32- or 64-pixel blocks at the vector
// levels) and seed the same word of the rows above and below, and the word
// beside where a run reaches the word's end. A word is then walked to the
// row below if that gets seeds, else to the row above, in registers and
// without the stack (a corridor is walked row after row); when both get
// seeds, the one above goes on the stack. The walk keeps the open bits of
// the words above and below in registers and reads those two rows away a
// step ahead, so the way it goes is chosen by conditional moves: in a
// labyrinth it turns at random, and a branch there would be mispredicted
// half the time. A word is the unit, not a row: a corridor one pixel wide
// costs one word a row, not ten, and a fill that reaches few words makes no
// other word's bits.
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "cpu/level.h"
#include "graphics/fill.h"
#include "graphics/fill_words.h"
#include "machine/video.h"

namespace dialogkit {
static_assert(ScreenWidth % 64 == 0, "a row is whole mask words");
// Word W of row Y is word (Y + 2) * MaskWords + W: two rows of words above
// the screen and two below have no open pixel, so the words two rows away
// from any row's always exist, and their pixels are never read.
constexpr int MaskPadWords = 2 * MaskWords, MaskWordCount = (ScreenHeight + 4) * MaskWords;
struct MaskFillState {
    // Its pixels not border and not yet painted (column 64 * w + i in bit
    // i), made for the fill numbered Made (a byte, so that the marks of a
    // whole column of rows share a few cache lines).
    uint64_t Open[MaskWordCount];
    uint8_t Made[MaskWordCount];
    uint8_t Fill; // this fill's number, from 1
    // The seeds other words left in it; not zero exactly when the word is on
    // the stack.
    uint64_t Seeds[MaskWordCount];
    uint32_t Stack[ScreenHeight * MaskWords];
};
static MaskFillState MaskFill;

// ---- the open bits of 64 pixels, by processor level ----
// Portable: 16 pixels a step by the base instruction set of x86-64 (SSE2:
// a compare and a movemask); elsewhere eight pixels a step (fill_words.h).
static inline uint64_t WordBitsPlain(const uint8_t* Pixels, uint8_t Border) {
#if defined(__SSE2__)
    const __m128i Edge = _mm_set1_epi8(static_cast<char>(Border));
    uint64_t Bits = 0;
    for (int i = 0; i < 4; ++i)
        Bits |= uint64_t{static_cast<uint16_t>(~_mm_movemask_epi8(_mm_cmpeq_epi8(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(Pixels + 16 * i)), Edge)))}
                << (16 * i);
    return Bits;
#else
    return WordBitsByBytes(Pixels, Border);
#endif
}

#if defined(__x86_64__)
// 32 pixels a step: a compare and a movemask (bit i, byte i).
__attribute__((target("avx2"))) static uint64_t WordBitsAvx2(const uint8_t* Pixels,
                                                             uint8_t Border) {
    const __m256i Edge = _mm256_set1_epi8(static_cast<char>(Border));
    auto Half = [&](int H) __attribute__((target("avx2"))) {
        return ~static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Pixels + 32 * H)), Edge)));
    };
    return uint64_t{Half(0)} | uint64_t{Half(1)} << 32;
}
#endif

// ---- the set bits of a word ----
// In a few plain steps: the processor's own count is not in the portable
// instruction set, and the library's takes a call.
static inline int CountBitsPlain(uint64_t X) {
    X -= (X >> 1) & 0x5555555555555555ULL;
    X = (X & 0x3333333333333333ULL) + ((X >> 2) & 0x3333333333333333ULL);
    X = (X + (X >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((X * 0x0101010101010101ULL) >> 56);
}
#if defined(__x86_64__)
// The instruction, which every processor of the AVX2 level has.
__attribute__((target("avx2,popcnt"))) static int CountBitsAvx2(uint64_t X) {
    return __builtin_popcountll(X);
}
#endif

// ---- painting the pixels of a word's bits, by processor level ----
// Portable: 16 pixels a step where any of them is painted by the base SSE2
// of x86-64 (each bit of the step compared in its byte, and the block
// written with the painted bytes blended in); elsewhere eight pixels a
// step (fill_words.h).
static inline void PaintWordPlain(uint8_t* Pixels, uint64_t Bits, uint8_t Colour) {
#if defined(__SSE2__)
    const __m128i Bit = _mm_set1_epi64x(static_cast<long long>(0x8040201008040201ULL));
    const __m128i Paint = _mm_set1_epi8(static_cast<char>(Colour));
    while (Bits != 0) {
        const int Shift = __builtin_ctzll(Bits) & ~15;
        const uint64_t Part = Bits >> Shift;
        Bits &= ~(uint64_t{0xFFFF} << Shift);
        const __m128i Mine =
            _mm_and_si128(_mm_unpacklo_epi64(_mm_set1_epi8(static_cast<char>(Part)),
                                             _mm_set1_epi8(static_cast<char>(Part >> 8))),
                          Bit);
        const __m128i Mask = _mm_cmpeq_epi8(Mine, Bit);
        __m128i* Block = reinterpret_cast<__m128i*>(Pixels + Shift);
        const __m128i Old = _mm_loadu_si128(Block);
        _mm_storeu_si128(Block,
                         _mm_or_si128(_mm_andnot_si128(Mask, Old), _mm_and_si128(Mask, Paint)));
    }
#else
    PaintWordByBytes(Pixels, Bits, Colour);
#endif
}

#if defined(__x86_64__)
// 32 pixels a step: each bit spread to its byte, and the block written with
// the painted bytes blended in; both blocks always, as a branch on which
// of them a short run lies in would be mispredicted.
__attribute__((target("avx2"))) static void PaintWordAvx2(uint8_t* Pixels, uint64_t Bits,
                                                          uint8_t Colour) {
    const __m256i Spread = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2,
                                            2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
    const __m256i Bit = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201ULL));
    const __m256i Paint = _mm256_set1_epi8(static_cast<char>(Colour));
    for (int Half = 0; Half < 2; ++Half) {
        const uint32_t Part = static_cast<uint32_t>(Bits >> (32 * Half));
        __m256i* Block = reinterpret_cast<__m256i*>(Pixels + 32 * Half);
        const __m256i Mine = _mm256_and_si256(
            _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(Part)), Spread), Bit);
        _mm256_storeu_si256(Block, _mm256_blendv_epi8(_mm256_loadu_si256(Block), Paint,
                                                      _mm256_cmpeq_epi8(Mine, Bit)));
    }
}

// AVX-512: the 64 pixels compared into a mask register at once, and painted
// by one blend of the 64 under the bits.
#define DIALOGKIT_AVX512 "avx2,popcnt,bmi,bmi2,avx512f,avx512bw"
__attribute__((target(DIALOGKIT_AVX512))) static uint64_t WordBitsAvx512(const uint8_t* Pixels,
                                                                         uint8_t Border) {
    return _mm512_cmpneq_epi8_mask(_mm512_loadu_si512(Pixels),
                                   _mm512_set1_epi8(static_cast<char>(Border)));
}
__attribute__((target(DIALOGKIT_AVX512))) static void
PaintWordAvx512(uint8_t* Pixels, uint64_t Bits, uint8_t Colour) {
    _mm512_storeu_si512(Pixels,
                        _mm512_mask_blend_epi8(Bits, _mm512_loadu_si512(Pixels),
                                               _mm512_set1_epi8(static_cast<char>(Colour))));
}
#endif

// ---- growing seeds to their runs ----
// Each seed (a bit of Open) grown to the whole run of Open that holds it.
// Plain: Open + Seeds clears each run's bits from its lowest seed up (the
// seeds themselves excepted) and carries past the run's upper end, where
// Open has no bit; a shift-and-mask smear by 1, 2, 4 ... 32 places, through
// bits whose whole stretch below is open, reaches the lower ends.
static inline uint64_t GrowToRunsPlain(uint64_t Open, uint64_t Seeds) {
    const uint64_t Up = (Open & ~(Open + Seeds)) | Seeds;
    for (int Shift = 1; Shift < 64; Shift *= 2) {
        Seeds |= (Seeds >> Shift) & Open;
        Open &= Open >> Shift;
    }
    return Up | Seeds;
}

#if defined(__x86_64__)
// By the runs' ends, in a few steps with no smear: the carry of Open +
// Seeds leaves the top bit of each run that holds a seed clear (or it is a
// seed); PEXT gathers one bit per run from the runs' tops, and PDEP puts
// each touched run's bit on its lowest bit. Each touched run is then
// 2^(top + 1) - 2^lowest: the differences of distinct runs do not overlap,
// so the subtraction borrows from no other run, and for a run up to bit 63
// the 2^64 it lacks is nothing modulo 2^64. BMI2, which is fast on every
// processor with AVX-512 (on some older ones with only AVX2 it is
// microcoded and slow).
__attribute__((target("bmi,bmi2"))) static inline uint64_t GrowToRunsBmi2(uint64_t Open,
                                                                          uint64_t Seeds) {
    const uint64_t Tops = _andn_u64(Open >> 1, Open), Lowest = _andn_u64(Open << 1, Open);
    const uint64_t Touched = _andn_u64(Open + Seeds, Tops) | (Seeds & Tops);
    const uint64_t Starts = _pdep_u64(_pext_u64(Touched, Tops), Lowest);
    return (Touched << 1) - Starts;
}
#endif

// ---- the fill ----
using WordBitsFunction = uint64_t (*)(const uint8_t*, uint8_t);
using PaintWordFunction = void (*)(uint8_t*, uint64_t, uint8_t);
using GrowFunction = uint64_t (*)(uint64_t, uint64_t);
using CountBitsFunction = int (*)(uint64_t);

// One fill's working state; every step is inlined into the fill of its form.
struct WordFill {
    MaskFillState& M;
    uint8_t* Pixels;
    uint8_t Border, Fill;
    int Top;
};
#define DIALOGKIT_FILL_STEP __attribute__((always_inline)) inline

// Word I, its bits made for this fill once.
template <WordBitsFunction WordBits> DIALOGKIT_FILL_STEP void Ready(WordFill& F, int I) {
    if (F.M.Made[I] == F.Fill) return;
    F.M.Made[I] = F.Fill;
    F.M.Open[I] = WordBits(F.Pixels + 64 * (I - MaskPadWords), F.Border);
    F.M.Seeds[I] = 0;
}

// Seeds left in word I where its pixels are open; the word on the stack if
// it was not.
template <WordBitsFunction WordBits>
DIALOGKIT_FILL_STEP void SeedWord(WordFill& F, int I, uint64_t Seeds) {
    Ready<WordBits>(F, I);
    Seeds &= F.M.Open[I];
    if (Seeds == 0) return;
    const uint64_t Before = F.M.Seeds[I];
    F.M.Seeds[I] = Before | Seeds;
    if (Before == 0) F.M.Stack[F.Top++] = static_cast<uint32_t>(I);
}

// IfNot where Flag is not zero, else IfZero: by a conditional move on
// x86-64, where the compiler would often branch.
template <class T> DIALOGKIT_FILL_STEP T Choose(uint64_t Flag, T IfZero, T IfNot) {
#if defined(__x86_64__)
    asm("test %1, %1\n\tcmovnz %2, %0" : "+r"(IfZero) : "r"(Flag), "r"(IfNot) : "cc");
    return IfZero;
#else
    return Flag != 0 ? IfNot : IfZero;
#endif
}

// The walk from word I with its seeds (within its open bits), until a word
// passes seeds to neither row beside it.
template <WordBitsFunction WordBits, PaintWordFunction PaintWord, GrowFunction Grow>
DIALOGKIT_FILL_STEP void Walk(WordFill& F, long I, uint64_t Seeds, uint8_t Colour) {
    MaskFillState& M = F.M;
    const bool HasRight = I % MaskWords + 1 < MaskWords, HasLeft = I % MaskWords > 0;
    Ready<WordBits>(F, static_cast<int>(I - MaskWords));
    Ready<WordBits>(F, static_cast<int>(I + MaskWords));
    uint64_t Open = M.Open[I], Above = M.Open[I - MaskWords], Below = M.Open[I + MaskWords];
    for (;;) {
        Ready<WordBits>(F, static_cast<int>(I - 2 * MaskWords));
        Ready<WordBits>(F, static_cast<int>(I + 2 * MaskWords));
        const uint64_t Above2 = M.Open[I - 2 * MaskWords], Below2 = M.Open[I + 2 * MaskWords];
        const uint64_t StackedAbove = M.Seeds[I - MaskWords], StackedBelow = M.Seeds[I + MaskWords];
        const uint64_t New = Grow(Open, Seeds);
        const uint64_t Left = Open ^ New;
        M.Open[I] = Left;
        PaintWord(F.Pixels + 64 * (I - MaskPadWords), New, Colour);
        if ((New >> 63) != 0 && HasRight) SeedWord<WordBits>(F, static_cast<int>(I + 1), 1);
        if ((New & 1) != 0 && HasLeft)
            SeedWord<WordBits>(F, static_cast<int>(I - 1), uint64_t{1} << 63);
        uint64_t ToAbove = New & Above, ToBelow = New & Below;
        // A word on the stack gets its seeds there, to be grown once.
        if (StackedAbove != 0) {
            M.Seeds[I - MaskWords] = StackedAbove | ToAbove;
            ToAbove = 0;
        }
        if (StackedBelow != 0) {
            M.Seeds[I + MaskWords] = StackedBelow | ToBelow;
            ToBelow = 0;
        }
        const uint64_t Stacked = Choose<uint64_t>(ToBelow, 0, ToAbove);
        if (Stacked != 0) SeedWord<WordBits>(F, static_cast<int>(I - MaskWords), Stacked);
        Seeds = Choose(ToBelow, ToAbove, ToBelow);
        if (Seeds == 0) return;
        Open = Choose(ToBelow, Above, Below);
        const uint64_t NextAbove = Choose(ToBelow, Above2, Left);
        Below = Choose(ToBelow, Left, Below2);
        Above = NextAbove;
        I = Choose(ToBelow, I - MaskWords, I + MaskWords);
    }
}

template <WordBitsFunction WordBits, PaintWordFunction PaintWord, GrowFunction Grow>
DIALOGKIT_FILL_STEP void FillByWords(uint8_t* Pixels, uint8_t Border, uint8_t Colour, int SeedX,
                                     int SeedY) {
    MaskFillState& M = MaskFill;
    if (++M.Fill == 0) { // numbers wrapped: no word is made for the new one
        std::memset(M.Made, 0, sizeof M.Made);
        M.Fill = 1;
    }
    for (int i = 0; i < MaskPadWords; ++i) // the rows off the screen, made and never open
        M.Made[i] = M.Made[MaskWordCount - 1 - i] = M.Fill;
    WordFill F{M, Pixels, Border, M.Fill, 0};
    SeedWord<WordBits>(F, (SeedY + 2) * MaskWords + SeedX / 64, uint64_t{1} << (SeedX % 64));
    while (F.Top > 0) {
        const int I = static_cast<int>(M.Stack[--F.Top]);
        // Seeds the walk has painted since they were left are no longer open.
        const uint64_t Seeds = M.Seeds[I] & M.Open[I];
        M.Seeds[I] = 0;
        if (Seeds != 0) Walk<WordBits, PaintWord, Grow>(F, I, Seeds, Colour);
    }
}

// The runs of border pixels in a row: its border pixels whose left
// neighbour is none, counted a word at a time until they reach Enough.
template <WordBitsFunction WordBits, CountBitsFunction CountBits>
DIALOGKIT_FILL_STEP int CountBorderRuns(const uint8_t* Row, uint8_t Border, int Enough) {
    int Runs = 0;
    uint64_t LeftIsBorder = 0; // the last pixel of the word before
    for (int w = 0; w < MaskWords && Runs < Enough; ++w) {
        const uint64_t Edge = ~WordBits(Row + 64 * w, Border);
        Runs += CountBits(Edge & ~(Edge << 1 | LeftIsBorder));
        LeftIsBorder = Edge >> 63;
    }
    return Runs;
}
#undef DIALOGKIT_FILL_STEP

// ---- the forms, by processor level ----
static void MaskFillPlain(uint8_t* Pixels, uint8_t Border, uint8_t Colour, int X, int Y) {
    FillByWords<WordBitsPlain, PaintWordPlain, GrowToRunsPlain>(Pixels, Border, Colour, X, Y);
}
static int BorderRunsPlain(const uint8_t* Row, uint8_t Border, int Enough) {
    return CountBorderRuns<WordBitsPlain, CountBitsPlain>(Row, Border, Enough);
}
#if defined(__x86_64__)
__attribute__((target("avx2"), flatten)) static void MaskFillAvx2(uint8_t* Pixels, uint8_t Border,
                                                                  uint8_t Colour, int X, int Y) {
    FillByWords<WordBitsAvx2, PaintWordAvx2, GrowToRunsPlain>(Pixels, Border, Colour, X, Y);
}
__attribute__((target("avx2,popcnt"), flatten)) static int
BorderRunsAvx2(const uint8_t* Row, uint8_t Border, int Enough) {
    return CountBorderRuns<WordBitsAvx2, CountBitsAvx2>(Row, Border, Enough);
}
__attribute__((target(DIALOGKIT_AVX512), flatten)) static void
MaskFillAvx512(uint8_t* Pixels, uint8_t Border, uint8_t Colour, int X, int Y) {
    FillByWords<WordBitsAvx512, PaintWordAvx512, GrowToRunsBmi2>(Pixels, Border, Colour, X, Y);
}
#endif

using MaskFillFunction = void (*)(uint8_t*, uint8_t, uint8_t, int, int);
using BorderRunsFunction = int (*)(const uint8_t*, uint8_t, int);
static const Form<MaskFillFunction> MaskFillForms[] = {
    {SimdLevel::Portable, MaskFillPlain},
#if defined(__x86_64__)
    {SimdLevel::Avx2, MaskFillAvx2},
    {SimdLevel::Avx512, MaskFillAvx512},
#endif
};
static const Form<BorderRunsFunction> BorderRunsForms[] = {
    {SimdLevel::Portable, BorderRunsPlain},
#if defined(__x86_64__)
    {SimdLevel::Avx2, BorderRunsAvx2},
#endif
};
static MaskFillFunction MaskFillForm = MaskFillPlain;
static BorderRunsFunction BorderRunsForm = BorderRunsPlain;
static void UseMaskFillForms(SimdLevel Level) {
    MaskFillForm = ChooseForm(MaskFillForms, Level);
    BorderRunsForm = ChooseForm(BorderRunsForms, Level);
}
static KernelSetup MaskFillSetup(UseMaskFillForms);

void FillByRowMasks(uint8_t* Pixels, uint8_t Border, uint8_t Colour, int X, int Y) {
    MaskFillForm(Pixels, Border, Colour, X, Y);
}

int RowBorderRuns(const uint8_t* Row, uint8_t Border, int Enough) {
    return BorderRunsForm(Row, Border, Enough);
}

static const MaskWordForm WordForms[] = {
    {"bytes", SimdLevel::Portable, WordBitsByBytes, PaintWordByBytes, GrowToRunsPlain},
#if defined(__SSE2__)
    {"sse2", SimdLevel::Portable, WordBitsPlain, PaintWordPlain, GrowToRunsPlain},
#endif
#if defined(__x86_64__)
    {"avx2", SimdLevel::Avx2, WordBitsAvx2, PaintWordAvx2, GrowToRunsPlain},
    {"avx512", SimdLevel::Avx512, WordBitsAvx512, PaintWordAvx512, GrowToRunsBmi2},
#endif
};
std::span<const MaskWordForm> MaskWordForms() {
    return WordForms;
}
} // namespace dialogkit
