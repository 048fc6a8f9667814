// fill_small.cpp - the flood fill of a small area, tried first: in a picture
// of many short runs the area around a seed is often a few pixels (an
// island of noise), and a whole fill's start (the row masks' words, a run
// fill's stack) costs more than those few pixels.
//
// The area is grown inside a window of 32 columns and 16 rows around the
// seed, held as one 32-bit mask a row of its pixels that are not border
// (bit i for column X0 + i), all rows in a few vector registers. It starts
// as the seed's run, and each step widens every row's part by a pixel to
// either side and adds the parts of the rows above and below, within the
// open pixels, until a step adds nothing; only then is it painted, each row
// in one blend. The window's outer rows and columns (where they are not the
// screen's own edge) are its guard: an area that reaches one may go on
// beyond the window, and the fill gives up there, having painted nothing,
// as it does when the seed's run alone reaches a side or is longer than 8
// pixels (a box, a cleared screen: one row's mask tells it) or the area
// takes more steps than MostSteps. Painting nothing until it knows, it serves a fill in the
// border colour too.
#include <algorithm>
#include <cstdint>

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
constexpr int WindowColumns = 32, WindowRows = 16;
// A path through the window's 14 x 30 inside can take more steps than this;
// such an area is left to the other ways.
constexpr int MostSteps = 48;

// ---- the forms ----
// Each holds the window's rows in vectors of Lanes rows (V), and gives the
// open bits of a row's 32 pixels, the painting of a row's bits, the rows
// shifted by one (the row above or below each row, from the vector before or
// after), and whether any bit of a vector is set.

// Byte-wise: four rows a vector of plain 32-bit words, eight pixels a step; the
// portable form of a build without SSE2 (the browser's), compiled everywhere
// so that the tests run it on the host too.
struct ByteRows {
    static constexpr int Lanes = 4;
    typedef uint32_t V __attribute__((vector_size(16)));
    static uint32_t RowBits(const uint8_t* Pixels, uint8_t Border) {
        return static_cast<uint32_t>(OpenBitsByBytes<WindowColumns / 8>(Pixels, Border));
    }
    static void Paint(uint8_t* Pixels, uint32_t Bits, uint8_t Colour) {
        for (; Bits != 0; Bits &= Bits - 1) Pixels[__builtin_ctz(Bits)] = Colour;
    }
    static void Above(const V& Before, const V& Rows, V& Up) {
        Up = __builtin_shufflevector(Before, Rows, 3, 4, 5, 6);
    }
    static void Below(const V& Rows, const V& After, V& Down) {
        Down = __builtin_shufflevector(Rows, After, 1, 2, 3, 4);
    }
    static bool Any(const V& Rows) { return (Rows[0] | Rows[1] | Rows[2] | Rows[3]) != 0; }
};

#if defined(__SSE2__)
// Portable where there is x86-64's base SSE2: the same vectors, a row's bits
// in two compares and its painting in two blends.
struct Sse2Rows : ByteRows {
    static uint32_t RowBits(const uint8_t* Pixels, uint8_t Border) {
        const __m128i Edge = _mm_set1_epi8(static_cast<char>(Border));
        auto Half = [&](int H) {
            return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(Pixels + 16 * H)), Edge)));
        };
        return ~(Half(0) | Half(1) << 16);
    }
    // Each bit of 16 compared in its byte, the block written with the
    // painted bytes blended in.
    static void Paint(uint8_t* Pixels, uint32_t Bits, uint8_t Colour) {
        const __m128i Bit = _mm_set1_epi64x(static_cast<long long>(0x8040201008040201ULL));
        const __m128i Paint = _mm_set1_epi8(static_cast<char>(Colour));
        for (int H = 0; H < 2; ++H, Bits >>= 16) {
            if ((Bits & 0xFFFF) == 0) continue;
            const __m128i Mask = _mm_cmpeq_epi8(
                _mm_and_si128(_mm_unpacklo_epi64(_mm_set1_epi8(static_cast<char>(Bits)),
                                                 _mm_set1_epi8(static_cast<char>(Bits >> 8))),
                              Bit),
                Bit);
            __m128i* Block = reinterpret_cast<__m128i*>(Pixels + 16 * H);
            _mm_storeu_si128(Block, _mm_or_si128(_mm_andnot_si128(Mask, _mm_loadu_si128(Block)),
                                                 _mm_and_si128(Mask, Paint)));
        }
    }
};
#endif

#if defined(__x86_64__)
// AVX2: eight rows a vector; a row's bits in one compare, its painting in
// one blend.
struct Avx2Rows {
    static constexpr int Lanes = 8;
    typedef uint32_t V __attribute__((vector_size(32)));
    __attribute__((target("avx2"))) static uint32_t RowBits(const uint8_t* Pixels, uint8_t Border) {
        return ~static_cast<uint32_t>(_mm256_movemask_epi8(
            _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(Pixels)),
                              _mm256_set1_epi8(static_cast<char>(Border)))));
    }
    // Each bit spread to its byte and compared there.
    __attribute__((target("avx2"))) static void Paint(uint8_t* Pixels, uint32_t Bits,
                                                      uint8_t Colour) {
        const __m256i Spread = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2,
                                                2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
        const __m256i Bit = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201ULL));
        const __m256i Mine = _mm256_and_si256(
            _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(Bits)), Spread), Bit);
        __m256i* Block = reinterpret_cast<__m256i*>(Pixels);
        _mm256_storeu_si256(Block, _mm256_blendv_epi8(_mm256_loadu_si256(Block),
                                                      _mm256_set1_epi8(static_cast<char>(Colour)),
                                                      _mm256_cmpeq_epi8(Mine, Bit)));
    }
    __attribute__((target("avx2"))) static void Above(const V& Before, const V& Rows, V& Up) {
        Up = __builtin_shufflevector(Before, Rows, 7, 8, 9, 10, 11, 12, 13, 14);
    }
    __attribute__((target("avx2"))) static void Below(const V& Rows, const V& After, V& Down) {
        Down = __builtin_shufflevector(Rows, After, 1, 2, 3, 4, 5, 6, 7, 8);
    }
    __attribute__((target("avx2"))) static bool Any(const V& Rows) {
        const __m256i R = reinterpret_cast<__m256i>(Rows);
        return !_mm256_testz_si256(R, R);
    }
};

// AVX-512: the whole window in one vector (a row shifted in by one
// instruction); rows read and painted as at AVX2.
struct Avx512Rows {
    static constexpr int Lanes = 16;
    typedef uint32_t V __attribute__((vector_size(64)));
    __attribute__((target("avx512f,avx512bw"))) static uint32_t RowBits(const uint8_t* Pixels,
                                                                        uint8_t Border) {
        return Avx2Rows::RowBits(Pixels, Border);
    }
    __attribute__((target("avx512f,avx512bw"))) static void Paint(uint8_t* Pixels, uint32_t Bits,
                                                                  uint8_t Colour) {
        Avx2Rows::Paint(Pixels, Bits, Colour);
    }
    __attribute__((target("avx512f,avx512bw"))) static void Above(const V& Before, const V& Rows,
                                                                  V& Up) {
        Up = __builtin_shufflevector(Before, Rows, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                                     27, 28, 29, 30);
    }
    __attribute__((target("avx512f,avx512bw"))) static void Below(const V& Rows, const V& After,
                                                                  V& Down) {
        Down = __builtin_shufflevector(Rows, After, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                                       15, 16);
    }
    __attribute__((target("avx512f,avx512bw"))) static bool Any(const V& Rows) {
        const __m512i R = reinterpret_cast<__m512i>(Rows);
        return _mm512_test_epi32_mask(R, R) != 0;
    }
};
#endif

// The run of Open holding bit S (S open).
static inline uint32_t RunAt(uint32_t Open, int S) {
    const uint32_t Above = ~Open >> S, Below = ~Open << (31 - S);
    const uint32_t Up = Above == 0 ? ~0u : ~0u >> (32 - S - __builtin_ctz(Above));
    const uint32_t Down = Below == 0 ? ~0u : ~0u << (S + 1 - __builtin_clz(Below));
    return Up & Down;
}

// The fill in the form of Rows; every step inlined into the form's function.
template <class Rows>
__attribute__((always_inline)) inline bool FillWindow(uint8_t* Pixels, uint8_t Border,
                                                      uint8_t Colour, int X, int Y) {
    using V = typename Rows::V;
    constexpr int Lanes = Rows::Lanes, Count = WindowRows / Lanes;
    const int X0 = std::clamp(X - WindowColumns / 2, 0, ScreenWidth - WindowColumns);
    const int Y0 = std::clamp(Y - WindowRows / 2, 0, ScreenHeight - WindowRows);
    uint8_t* const Window = Pixels + Y0 * ScreenWidth + X0;
    const uint32_t Sides = (X0 > 0 ? 1u : 0u) | (X0 < ScreenWidth - WindowColumns ? 1u << 31 : 0u);
    const uint32_t Seed = RunAt(Rows::RowBits(Window + (Y - Y0) * ScreenWidth, Border), X - X0);
    // A seed's run of more than 8 pixels is most likely a box's, whose rows
    // the fill run by run paints in whole blocks.
    if ((Seed & Sides) != 0 || (Seed & Seed >> 8) != 0) return false;
    const V None = V{};
    V Open[Count], Guard[Count], Area[Count];
#pragma GCC unroll 16
    for (int k = 0; k < Count; ++k) {
        V Bits, Row;
#pragma GCC unroll 16
        for (int i = 0; i < Lanes; ++i) {
            Bits[i] = Rows::RowBits(Window + (k * Lanes + i) * ScreenWidth, Border);
            Row[i] = static_cast<uint32_t>(k * Lanes + i);
        }
        Open[k] = Bits;
        Area[k] = reinterpret_cast<V>(Row == None + static_cast<uint32_t>(Y - Y0)) & Seed;
        Guard[k] = None + Sides;
    }
    if (Y0 > 0) Guard[0][0] = ~0u;
    if (Y0 < ScreenHeight - WindowRows) Guard[Count - 1][Lanes - 1] = ~0u;
    for (int Step = 0;; ++Step) {
        if (Step == MostSteps) return false;
        V Grown[Count], Added = None, Out = None;
#pragma GCC unroll 16
        for (int k = 0; k < Count; ++k) {
            V Up, Down;
            Rows::Above(k > 0 ? Area[k - 1] : None, Area[k], Up);
            Rows::Below(Area[k], k + 1 < Count ? Area[k + 1] : None, Down);
            Grown[k] = (Area[k] | Area[k] << 1 | Area[k] >> 1 | Up | Down) & Open[k];
        }
#pragma GCC unroll 16
        for (int k = 0; k < Count; ++k) {
            Added |= Grown[k] ^ Area[k];
            Out |= Grown[k] & Guard[k];
            Area[k] = Grown[k];
        }
        if (Rows::Any(Out)) return false;
        if (!Rows::Any(Added)) break;
    }
#pragma GCC unroll 16
    for (int k = 0; k < Count; ++k)
#pragma GCC unroll 16
        for (int i = 0; i < Lanes; ++i)
            if (Area[k][i] != 0)
                Rows::Paint(Window + (k * Lanes + i) * ScreenWidth, Area[k][i], Colour);
    return true;
}

static bool SmallFillByBytes(uint8_t* Pixels, uint8_t Border, uint8_t Colour, int X, int Y) {
    return FillWindow<ByteRows>(Pixels, Border, Colour, X, Y);
}
#if defined(__SSE2__)
static bool SmallFillSse2(uint8_t* Pixels, uint8_t Border, uint8_t Colour, int X, int Y) {
    return FillWindow<Sse2Rows>(Pixels, Border, Colour, X, Y);
}
#endif
#if defined(__x86_64__)
__attribute__((target("avx2"), flatten)) static bool SmallFillAvx2(uint8_t* Pixels, uint8_t Border,
                                                                   uint8_t Colour, int X, int Y) {
    return FillWindow<Avx2Rows>(Pixels, Border, Colour, X, Y);
}
__attribute__((target("avx512f,avx512bw"), flatten)) static bool
SmallFillAvx512(uint8_t* Pixels, uint8_t Border, uint8_t Colour, int X, int Y) {
    return FillWindow<Avx512Rows>(Pixels, Border, Colour, X, Y);
}
#endif

// Every form, by rising level: the byte-wise one, then the portable form of
// x86-64 where there is one.
static const SmallFillForm SmallForms[] = {
    {"bytes", SimdLevel::Portable, SmallFillByBytes},
#if defined(__SSE2__)
    {"sse2", SimdLevel::Portable, SmallFillSse2},
#endif
#if defined(__x86_64__)
    {"avx2", SimdLevel::Avx2, SmallFillAvx2},
    {"avx512", SimdLevel::Avx512, SmallFillAvx512},
#endif
};
static SmallFillFunction SmallFillInUse = SmallFillByBytes;
static void UseSmallFillForms(SimdLevel Level) {
    for (const SmallFillForm& Form : SmallForms)
        if (Form.Level <= Level) SmallFillInUse = Form.Fill;
}
static KernelSetup SmallFillSetup(UseSmallFillForms);

bool FillSmallArea(uint8_t* Pixels, uint8_t Border, uint8_t Colour, int X, int Y) {
    return SmallFillInUse(Pixels, Border, Colour, X, Y);
}

std::span<const SmallFillForm> SmallFillForms() {
    return SmallForms;
}
} // namespace dialogkit
