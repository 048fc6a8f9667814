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
// whole runs that hold them without a branch per run: adding the seeds to
// the bits carries each seed to its run's upper end, and a shift-and-mask
// smear in six steps reaches the lower ends. The new pixels are painted (a
// blend of 32-pixel blocks at the vector levels) and seed the same word of
// the rows above and below, and the word beside where a run reaches the
// word's end. The word above or below that gets its first seeds is taken
// next with them in registers, without the stack (a corridor is walked row
// after row); the other one goes on the stack. A word is the unit, not a
// row: a corridor one pixel wide costs one word a row, not ten, and a fill
// that reaches few words makes no other word's bits.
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
// One word of a row: its pixels not border and not yet painted (column
// 64 * w + i in bit i), and the seeds other words left in it. A word is on
// the stack exactly when its seeds are not zero.
struct MaskWord {
    uint64_t Open, Seeds;
};
// The fill that last made words of a row, and which of them (bit w).
struct RowMade {
    uint32_t Fill, Words;
};
struct MaskFillState {
    MaskWord Words[ScreenHeight][MaskWords];
    RowMade Made[ScreenHeight];
    uint32_t Fill; // this fill's number, from 1
    // Words on the stack, Y * 16 + W; each at most once.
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
// the painted bytes blended in. Also the AVX-512 level's: a masked store of
// 64 bytes (or a blend of 64) takes longer on some processors (AMD Zen 4).
__attribute__((target("avx2"))) static void PaintWordAvx2(uint8_t* Pixels, uint64_t Bits,
                                                          uint8_t Colour) {
    const __m256i Spread = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2,
                                            2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
    const __m256i Bit = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201ULL));
    const __m256i Paint = _mm256_set1_epi8(static_cast<char>(Colour));
    for (int Half = 0; Half < 2; ++Half) {
        const uint32_t Part = static_cast<uint32_t>(Bits >> (32 * Half));
        if (Part == 0) continue;
        __m256i* Block = reinterpret_cast<__m256i*>(Pixels + 32 * Half);
        const __m256i Mine = _mm256_and_si256(
            _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(Part)), Spread), Bit);
        _mm256_storeu_si256(Block, _mm256_blendv_epi8(_mm256_loadu_si256(Block), Paint,
                                                      _mm256_cmpeq_epi8(Mine, Bit)));
    }
}
#endif

// ---- bit steps ----
// From each seed to the upper end of its run of Open: Open + Seeds clears
// the run's bits from its lowest seed up (the seeds themselves excepted)
// and carries past the run's end, where Open has no bit.
static inline uint64_t ReachUp(uint64_t Open, uint64_t Seeds) {
    return (Open & ~(Open + Seeds)) | Seeds;
}

// From each seed down to the lower end of its run of Open: a smear by 1, 2,
// 4 ... 32 places through bits whose whole stretch below is open.
static inline uint64_t ReachDown(uint64_t Open, uint64_t Seeds) {
    for (int Shift = 1; Shift < 64; Shift *= 2) {
        Seeds |= (Seeds >> Shift) & Open;
        Open &= Open >> Shift;
    }
    return Seeds;
}

// ---- the fill ----
using WordBitsFunction = uint64_t (*)(const uint8_t*, uint8_t);
using PaintWordFunction = void (*)(uint8_t*, uint64_t, uint8_t);
using CountBitsFunction = int (*)(uint64_t);

// One fill's working state; every step is inlined into the fill of its form.
struct WordFill {
    MaskFillState& M;
    uint8_t* Pixels;
    uint8_t Border, Colour;
    uint32_t Fill;
    int Top;
};
#define DIALOGKIT_FILL_STEP __attribute__((always_inline)) inline

// Word W of row Y, its bits made for this fill once.
template <WordBitsFunction WordBits>
DIALOGKIT_FILL_STEP MaskWord& Ready(WordFill& F, int Y, int W) {
    RowMade& Row = F.M.Made[Y];
    if (Row.Fill != F.Fill) Row = RowMade{F.Fill, 0};
    MaskWord& Word = F.M.Words[Y][W];
    if ((Row.Words >> W & 1) == 0) {
        Row.Words |= 1u << W;
        Word = MaskWord{WordBits(F.Pixels + Y * ScreenWidth + 64 * W, F.Border), 0};
    }
    return Word;
}

DIALOGKIT_FILL_STEP void Push(WordFill& F, int Y, int W) {
    F.M.Stack[F.Top++] = static_cast<uint32_t>(Y * 16 + W);
}

// Seeds left in word W of row Y where its pixels are open; the word on the
// stack if it was not.
template <WordBitsFunction WordBits>
DIALOGKIT_FILL_STEP void SeedWord(WordFill& F, int Y, int W, uint64_t Seeds) {
    MaskWord& Word = Ready<WordBits>(F, Y, W);
    Seeds &= Word.Open;
    if (Seeds == 0) return;
    const uint64_t Before = Word.Seeds;
    Word.Seeds = Before | Seeds;
    if (Before == 0) Push(F, Y, W);
}

// The new pixels of a word passed to word W of row Y, above or below it.
// A word not on the stack that gets seeds is the one taken next (Next,
// with NextSeeds); if one was chosen before it, that one goes on the stack.
template <WordBitsFunction WordBits>
DIALOGKIT_FILL_STEP void PassOn(WordFill& F, int Y, int W, uint64_t New, int& Next,
                                uint64_t& NextSeeds) {
    MaskWord& Word = Ready<WordBits>(F, Y, W);
    const uint64_t Seeds = New & Word.Open;
    if (Seeds == 0) return;
    if (Word.Seeds != 0) {
        Word.Seeds |= Seeds;
        return;
    }
    if (Next >= 0) {
        F.M.Words[Next][W].Seeds = NextSeeds;
        Push(F, Next, W);
    }
    Next = Y;
    NextSeeds = Seeds;
}

// Word W of row Y with its seeds: grown to whole runs, painted, and passed
// on to the words beside where a run reaches the word's end and to the
// rows above and below. True with the row and seeds of the word to take
// next, false when the stack is next.
template <WordBitsFunction WordBits, PaintWordFunction PaintWord>
DIALOGKIT_FILL_STEP bool TakeWord(WordFill& F, int& Y, int W, uint64_t& Seeds) {
    MaskWord& Word = F.M.Words[Y][W];
    const uint64_t Open = Word.Open;
    const uint64_t New = ReachUp(Open, Seeds) | ReachDown(Open, Seeds);
    Word.Open = Open ^ New;
    PaintWord(F.Pixels + Y * ScreenWidth + 64 * W, New, F.Colour);
    if (W + 1 < MaskWords && (New >> 63) != 0) SeedWord<WordBits>(F, Y, W + 1, 1);
    if (W > 0 && (New & 1) != 0) SeedWord<WordBits>(F, Y, W - 1, uint64_t{1} << 63);
    int Next = -1;
    uint64_t NextSeeds = 0;
    if (Y > 0) PassOn<WordBits>(F, Y - 1, W, New, Next, NextSeeds);
    if (Y + 1 < ScreenHeight) PassOn<WordBits>(F, Y + 1, W, New, Next, NextSeeds);
    if (Next < 0) return false;
    Y = Next;
    Seeds = NextSeeds;
    return true;
}

template <WordBitsFunction WordBits, PaintWordFunction PaintWord>
DIALOGKIT_FILL_STEP void FillByWords(uint8_t* Pixels, uint8_t Border, uint8_t Colour, int SeedX,
                                     int SeedY) {
    MaskFillState& M = MaskFill;
    if (++M.Fill == 0) { // numbers wrapped: no row is made for the new one
        std::memset(M.Made, 0, sizeof M.Made);
        M.Fill = 1;
    }
    WordFill F{M, Pixels, Border, Colour, M.Fill, 0};
    SeedWord<WordBits>(F, SeedY, SeedX / 64, uint64_t{1} << (SeedX % 64));
    while (F.Top > 0) {
        const uint32_t Taken = M.Stack[--F.Top];
        int Y = static_cast<int>(Taken >> 4);
        const int W = static_cast<int>(Taken & 15);
        uint64_t Seeds = M.Words[Y][W].Seeds;
        M.Words[Y][W].Seeds = 0;
        while (TakeWord<WordBits, PaintWord>(F, Y, W, Seeds)) {
        }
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
// The AVX-512 level uses the AVX2 forms: compiled for AVX-512, the words'
// bit operations are kept in mask registers, which takes longer.
static void MaskFillPlain(uint8_t* Pixels, uint8_t Border, uint8_t Colour, int X, int Y) {
    FillByWords<WordBitsPlain, PaintWordPlain>(Pixels, Border, Colour, X, Y);
}
static int BorderRunsPlain(const uint8_t* Row, uint8_t Border, int Enough) {
    return CountBorderRuns<WordBitsPlain, CountBitsPlain>(Row, Border, Enough);
}
#if defined(__x86_64__)
__attribute__((target("avx2"), flatten)) static void MaskFillAvx2(uint8_t* Pixels, uint8_t Border,
                                                                  uint8_t Colour, int X, int Y) {
    FillByWords<WordBitsAvx2, PaintWordAvx2>(Pixels, Border, Colour, X, Y);
}
__attribute__((target("avx2,popcnt"), flatten)) static int
BorderRunsAvx2(const uint8_t* Row, uint8_t Border, int Enough) {
    return CountBorderRuns<WordBitsAvx2, CountBitsAvx2>(Row, Border, Enough);
}
#endif

using MaskFillFunction = void (*)(uint8_t*, uint8_t, uint8_t, int, int);
using BorderRunsFunction = int (*)(const uint8_t*, uint8_t, int);
static const Form<MaskFillFunction> MaskFillForms[] = {
    {SimdLevel::Portable, MaskFillPlain},
#if defined(__x86_64__)
    {SimdLevel::Avx2, MaskFillAvx2},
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
    {"bytes", SimdLevel::Portable, WordBitsByBytes, PaintWordByBytes},
#if defined(__SSE2__)
    {"sse2", SimdLevel::Portable, WordBitsPlain, PaintWordPlain},
#endif
#if defined(__x86_64__)
    {"avx2", SimdLevel::Avx2, WordBitsAvx2, PaintWordAvx2},
#endif
};
std::span<const MaskWordForm> MaskWordForms() {
    return WordForms;
}
} // namespace dialogkit
