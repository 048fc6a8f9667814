// fill_masks.cpp - the flood fill by row masks: the way for pictures of many
// short runs (labyrinths, combs, noise, dithering), where a fill run by run
// spends its time on branches it cannot predict.
//
// Each row is a mask of 640 bits in ten words, bit x set where column x is
// not a border pixel (bit 0 of word 0 the leftmost column), made when the
// row is first reached, before anything on it is painted (so a fill in the
// border colour works). The work is a stack of words, each on it at most
// once, with the seeds other words left in it. Taking a word, its seeds not
// yet painted grow to the whole runs of the word that hold them without a
// branch per run: adding the seeds to the mask carries each seed to its
// run's upper end, and a shift-and-mask smear in six steps reaches the
// lower ends. The new pixels are painted (a blend of 32-pixel blocks at the
// vector levels) and seed the same word of the rows above and below, and
// the word beside where a run reaches the word's end. A word is the unit,
// not a row: a corridor one pixel wide costs one word a row, not ten (the
// whole-row steps of an earlier form made labyrinths five times slower).
// Rows are made ready by fill number, so a fill that reaches few rows
// touches no other row's state.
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
struct MaskFillState {
    RowMask Open[ScreenHeight];    // not border, column x in bit x
    RowMask Painted[ScreenHeight]; // painted by this fill
    RowMask Seeds[ScreenHeight];   // left by other words, for a word on the stack
    uint16_t Queued[ScreenHeight]; // bit w: word w on the stack
    uint32_t Made[ScreenHeight];   // the fill that made the row's masks
    uint32_t Fill;                 // this fill's number, from 1
    // Words on the stack, Y * 16 + W; each at most once.
    uint32_t Stack[ScreenHeight * MaskWords];
};
static MaskFillState MaskFill;

// ---- the open bits of a row, by processor level ----
// Plain, eight pixels a step: each byte that differs from the border gets
// its top bit set, and a multiply gathers the eight top bits into a byte
// (byte j to bit j: the product's terms lie at distinct places, so nothing
// carries).
static void RowBitsPlain(const uint8_t* Row, uint8_t Border, RowMask& Out) {
    constexpr uint64_t Low7 = 0x7F7F7F7F7F7F7F7FULL, Top = 0x8080808080808080ULL;
    const uint64_t Pattern = 0x0101010101010101ULL * Border;
    for (int w = 0; w < MaskWords; ++w) {
        uint64_t Bits = 0;
        for (int i = 0; i < 8; ++i) {
            uint64_t Word;
            std::memcpy(&Word, Row + 64 * w + 8 * i, 8);
            if (__BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__) Word = __builtin_bswap64(Word);
            Word ^= Pattern;
            const uint64_t Differs = (((Word & Low7) + Low7) | Word) & Top;
            Bits |= ((Differs >> 7) * 0x0102040810204080ULL) >> 56 << (8 * i);
        }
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

// 64 pixels a step: one compare into a mask register.
__attribute__((target("avx512f,avx512bw"))) static void
RowBitsAvx512(const uint8_t* Row, uint8_t Border, RowMask& Out) {
    const __m512i Edge = _mm512_set1_epi8(static_cast<char>(Border));
    for (int w = 0; w < MaskWords; ++w)
        Out[w] = _mm512_cmpneq_epi8_mask(_mm512_loadu_si512(Row + 64 * w), Edge);
}
#endif

// ---- painting the pixels of a word's bits, by processor level ----
// Plain: one store a pixel.
static inline void PaintWordPlain(uint8_t* Pixels, uint64_t Bits, uint8_t Colour) {
    for (; Bits != 0; Bits &= Bits - 1) Pixels[__builtin_ctzll(Bits)] = Colour;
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
using RowBitsFunction = void (*)(const uint8_t*, uint8_t, RowMask&);
using PaintWordFunction = void (*)(uint8_t*, uint64_t, uint8_t);

// One fill's working state; every step is inlined into the fill of its form.
struct WordFill {
    MaskFillState& M;
    uint8_t* Pixels;
    uint8_t Border, Colour;
    int Top;
};
#define DIALOGKIT_FILL_STEP __attribute__((always_inline)) inline

// Row Y's masks made for this fill, once.
template <RowBitsFunction RowBits> DIALOGKIT_FILL_STEP void MakeReady(WordFill& F, int Y) {
    MaskFillState& M = F.M;
    if (M.Made[Y] == M.Fill) return;
    M.Made[Y] = M.Fill;
    RowBits(F.Pixels + Y * ScreenWidth, F.Border, M.Open[Y]);
    for (int w = 0; w < MaskWords; ++w) M.Painted[Y][w] = M.Seeds[Y][w] = 0;
    M.Queued[Y] = 0;
}

// Seeds left in word W of the ready row Y, where it is open and unpainted;
// the word queued if it holds any and is not on the stack.
DIALOGKIT_FILL_STEP void SeedWord(WordFill& F, int Y, int W, uint64_t Seeds) {
    MaskFillState& M = F.M;
    Seeds &= M.Open[Y][W] & ~M.Painted[Y][W];
    if (Seeds == 0) return;
    M.Seeds[Y][W] |= Seeds;
    if (M.Queued[Y] & (1u << W)) return;
    M.Queued[Y] = static_cast<uint16_t>(M.Queued[Y] | 1u << W);
    M.Stack[F.Top++] = static_cast<uint32_t>(Y * 16 + W);
}

// Word W of row Y taken from the stack: its seeds grown to whole runs,
// painted, and passed on to the rows above and below and to the words
// beside where a run reaches the word's end.
template <RowBitsFunction RowBits, PaintWordFunction PaintWord>
DIALOGKIT_FILL_STEP void TakeWord(WordFill& F, int Y, int W) {
    MaskFillState& M = F.M;
    M.Queued[Y] = static_cast<uint16_t>(M.Queued[Y] & ~(1u << W));
    const uint64_t Open = M.Open[Y][W], Seeds = M.Seeds[Y][W];
    M.Seeds[Y][W] = 0;
    const uint64_t New = (ReachUp(Open, Seeds) | ReachDown(Open, Seeds)) & ~M.Painted[Y][W];
    M.Painted[Y][W] |= New;
    PaintWord(F.Pixels + Y * ScreenWidth + 64 * W, New, F.Colour);
    if (W + 1 < MaskWords && (New >> 63) != 0) SeedWord(F, Y, W + 1, 1);
    if (W > 0 && (New & 1) != 0) SeedWord(F, Y, W - 1, uint64_t{1} << 63);
    if (Y > 0) {
        MakeReady<RowBits>(F, Y - 1);
        SeedWord(F, Y - 1, W, New);
    }
    if (Y + 1 < ScreenHeight) {
        MakeReady<RowBits>(F, Y + 1);
        SeedWord(F, Y + 1, W, New);
    }
}

template <RowBitsFunction RowBits, PaintWordFunction PaintWord>
DIALOGKIT_FILL_STEP void FillByWords(uint8_t* Pixels, uint8_t Border, uint8_t Colour, int SeedX,
                                     int SeedY) {
    MaskFillState& M = MaskFill;
    if (++M.Fill == 0) { // numbers wrapped: no row is made for the new one
        std::memset(M.Made, 0, sizeof M.Made);
        M.Fill = 1;
    }
    WordFill F{M, Pixels, Border, Colour, 0};
    MakeReady<RowBits>(F, SeedY);
    SeedWord(F, SeedY, SeedX / 64, uint64_t{1} << (SeedX % 64));
    while (F.Top > 0) {
        const uint32_t Word = M.Stack[--F.Top];
        TakeWord<RowBits, PaintWord>(F, static_cast<int>(Word >> 4), static_cast<int>(Word & 15));
    }
}
#undef DIALOGKIT_FILL_STEP

// ---- the forms, by processor level ----
static void MaskFillPlain(uint8_t* Pixels, uint8_t Border, uint8_t Colour, int X, int Y) {
    FillByWords<RowBitsPlain, PaintWordPlain>(Pixels, Border, Colour, X, Y);
}
#if defined(__x86_64__)
__attribute__((target("avx2"), flatten)) static void MaskFillAvx2(uint8_t* Pixels, uint8_t Border,
                                                                  uint8_t Colour, int X, int Y) {
    FillByWords<RowBitsAvx2, PaintWordAvx2>(Pixels, Border, Colour, X, Y);
}
// The AVX-512 level's: the row bits of one compare a word, called; the
// steps themselves compiled for AVX2, since for AVX-512 the compiler keeps
// the words' bit operations in mask registers, which takes longer.
__attribute__((target("avx2"), flatten)) static void MaskFillAvx512(uint8_t* Pixels, uint8_t Border,
                                                                    uint8_t Colour, int X, int Y) {
    FillByWords<RowBitsAvx512, PaintWordAvx2>(Pixels, Border, Colour, X, Y);
}
#endif

using MaskFillFunction = void (*)(uint8_t*, uint8_t, uint8_t, int, int);
static const Form<MaskFillFunction> MaskFillForms[] = {
    {SimdLevel::Portable, MaskFillPlain},
#if defined(__x86_64__)
    {SimdLevel::Avx2, MaskFillAvx2},
    {SimdLevel::Avx512, MaskFillAvx512},
#endif
};
static const Form<RowBitsFunction> RowBitsForms[] = {
    {SimdLevel::Portable, RowBitsPlain},
#if defined(__x86_64__)
    {SimdLevel::Avx2, RowBitsAvx2},
    {SimdLevel::Avx512, RowBitsAvx512},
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
