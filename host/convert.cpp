// convert.cpp - palette indices to 32-bit host pixels.
//
// A frame is 640 x 480 indices and 1.2 MB of pixels, converted each time the
// screen is presented after a change. The shuffle form looks up 16 pixels at
// once: each of the four bytes of a pixel comes from a 16-byte table indexed
// by the 16 indices (pshufb), and unpacking interleaves the four byte planes
// into pixels. With AVX-512 the 16 colours sit in one register and one
// permute looks up 16 pixels. The form in use follows the processor level
// (cpu/level.h): pairs, the shuffle 32 pixels a step, the permute; the
// 16-pixel shuffle finishes the rows of both vector forms.
#include "host/convert.h"

#include <bit>
#include <cstring>

#include "cpu/level.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define DIALOGKIT_X86 1
#endif
namespace dialogkit {

// ---- plain forms ----
void ConvertFrameByLookup(const uint8_t* Indices, int Width, int Height, uint8_t* Pixels, int Pitch,
                          const uint32_t (&Colours)[16]) {
    for (int Y = 0; Y < Height; Y++) {
        const uint8_t* Src = Indices + static_cast<long>(Y) * Width;
        uint8_t* Row = Pixels + static_cast<long>(Y) * Pitch;
        for (int X = 0; X < Width; X++) {
            const uint32_t Pixel = Colours[Src[X] & 15];
            std::memcpy(Row + 4 * X, &Pixel, 4);
        }
    }
}

void ConvertFrameByPairs(const uint8_t* Indices, int Width, int Height, uint8_t* Pixels, int Pitch,
                         const uint32_t (&Colours)[16]) {
    // Pair table: entry (first | second << 4) holds both pixels in memory order.
    uint64_t Pairs[256];
    for (int I = 0; I < 256; I++) {
        const uint32_t Pair[2] = {Colours[I & 15], Colours[I >> 4]};
        std::memcpy(&Pairs[I], Pair, 8);
    }
    constexpr bool Little = std::endian::native == std::endian::little;
    for (int Y = 0; Y < Height; Y++) {
        const uint8_t* Src = Indices + static_cast<long>(Y) * Width;
        uint8_t* Row = Pixels + static_cast<long>(Y) * Pitch;
        int X = 0;
        // Eight indices a load: with the low four bits of each, the even
        // bytes of Keys | Keys >> 4 are the four pair keys.
        for (; Little && X + 8 <= Width; X += 8) {
            uint64_t Keys;
            std::memcpy(&Keys, Src + X, 8);
            Keys &= 0x0F0F0F0F0F0F0F0F;
            Keys |= Keys >> 4;
            uint8_t* Out = Row + 4 * X;
            std::memcpy(Out, &Pairs[Keys & 0xFF], 8);
            std::memcpy(Out + 8, &Pairs[(Keys >> 16) & 0xFF], 8);
            std::memcpy(Out + 16, &Pairs[(Keys >> 32) & 0xFF], 8);
            std::memcpy(Out + 24, &Pairs[(Keys >> 48) & 0xFF], 8);
        }
        for (; X + 2 <= Width; X += 2) {
            const int Key = (Src[X] & 15) | ((Src[X + 1] & 15) << 4);
            std::memcpy(Row + 4 * X, &Pairs[Key], 8);
        }
        for (; X < Width; X++) {
            const uint32_t Pixel = Colours[Src[X] & 15];
            std::memcpy(Row + 4 * X, &Pixel, 4);
        }
    }
}

#ifdef DIALOGKIT_X86
// Byte plane N: byte N of every palette colour, the table each shuffle
// form looks bytes up in.
static void BytePlanes(const uint32_t (&Colours)[16], uint8_t (&Plane)[4][16]) {
    for (int I = 0; I < 16; I++)
        for (int N = 0; N < 4; N++) Plane[N][I] = static_cast<uint8_t>(Colours[I] >> (8 * N));
}

// ---- the shuffle form (SSSE3) ----
__attribute__((target("ssse3"))) static void ConvertFrameShuffle(const uint8_t* Indices, int Width,
                                                                 int Height, uint8_t* Pixels,
                                                                 int Pitch,
                                                                 const uint32_t (&Colours)[16]) {
    alignas(16) uint8_t Plane[4][16];
    BytePlanes(Colours, Plane);
    const __m128i P0 = _mm_load_si128(reinterpret_cast<const __m128i*>(Plane[0]));
    const __m128i P1 = _mm_load_si128(reinterpret_cast<const __m128i*>(Plane[1]));
    const __m128i P2 = _mm_load_si128(reinterpret_cast<const __m128i*>(Plane[2]));
    const __m128i P3 = _mm_load_si128(reinterpret_cast<const __m128i*>(Plane[3]));
    const __m128i Low = _mm_set1_epi8(15);
    for (int Y = 0; Y < Height; Y++) {
        const uint8_t* Src = Indices + static_cast<long>(Y) * Width;
        uint8_t* Row = Pixels + static_cast<long>(Y) * Pitch;
        int X = 0;
        for (; X + 16 <= Width; X += 16) {
            const __m128i Index =
                _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Src + X)), Low);
            const __m128i B0 = _mm_shuffle_epi8(P0, Index);
            const __m128i B1 = _mm_shuffle_epi8(P1, Index);
            const __m128i B2 = _mm_shuffle_epi8(P2, Index);
            const __m128i B3 = _mm_shuffle_epi8(P3, Index);
            const __m128i Lo01 = _mm_unpacklo_epi8(B0, B1), Hi01 = _mm_unpackhi_epi8(B0, B1);
            const __m128i Lo23 = _mm_unpacklo_epi8(B2, B3), Hi23 = _mm_unpackhi_epi8(B2, B3);
            __m128i* Out = reinterpret_cast<__m128i*>(Row + 4 * X);
            _mm_storeu_si128(Out + 0, _mm_unpacklo_epi16(Lo01, Lo23));
            _mm_storeu_si128(Out + 1, _mm_unpackhi_epi16(Lo01, Lo23));
            _mm_storeu_si128(Out + 2, _mm_unpacklo_epi16(Hi01, Hi23));
            _mm_storeu_si128(Out + 3, _mm_unpackhi_epi16(Hi01, Hi23));
        }
        for (; X < Width; X++) {
            const uint32_t Pixel = Colours[Src[X] & 15];
            std::memcpy(Row + 4 * X, &Pixel, 4);
        }
    }
}

// ---- the shuffle form, 32 pixels a step (AVX2) ----
// vpshufb and the unpacks work within each 128-bit half, so each half ends
// with the pixels of its own 16 indices in four groups of four. Loading the
// indices with their groups of four in the order 0 2 4 6 | 1 3 5 7 (one
// vpermd) puts pixels 0-7, 8-15, 16-23 and 24-31 in the four results.
__attribute__((target("avx2"))) static void ConvertFrameShuffleWide(const uint8_t* Indices,
                                                                    int Width, int Height,
                                                                    uint8_t* Pixels, int Pitch,
                                                                    const uint32_t (&Colours)[16]) {
    alignas(16) uint8_t Plane[4][16];
    BytePlanes(Colours, Plane);
    __m256i P[4];
    for (int N = 0; N < 4; N++)
        P[N] =
            _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(Plane[N])));
    const __m256i P0 = P[0], P1 = P[1], P2 = P[2], P3 = P[3];
    const __m256i Low = _mm256_set1_epi8(15);
    const __m256i Groups = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    for (int Y = 0; Y < Height; Y++) {
        const uint8_t* Src = Indices + static_cast<long>(Y) * Width;
        uint8_t* Row = Pixels + static_cast<long>(Y) * Pitch;
        int X = 0;
        for (; X + 32 <= Width; X += 32) {
            const __m256i Loaded = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Src + X));
            const __m256i Index =
                _mm256_and_si256(_mm256_permutevar8x32_epi32(Loaded, Groups), Low);
            const __m256i B0 = _mm256_shuffle_epi8(P0, Index);
            const __m256i B1 = _mm256_shuffle_epi8(P1, Index);
            const __m256i B2 = _mm256_shuffle_epi8(P2, Index);
            const __m256i B3 = _mm256_shuffle_epi8(P3, Index);
            const __m256i Lo01 = _mm256_unpacklo_epi8(B0, B1), Hi01 = _mm256_unpackhi_epi8(B0, B1);
            const __m256i Lo23 = _mm256_unpacklo_epi8(B2, B3), Hi23 = _mm256_unpackhi_epi8(B2, B3);
            __m256i* Out = reinterpret_cast<__m256i*>(Row + 4 * X);
            _mm256_storeu_si256(Out + 0, _mm256_unpacklo_epi16(Lo01, Lo23));
            _mm256_storeu_si256(Out + 1, _mm256_unpackhi_epi16(Lo01, Lo23));
            _mm256_storeu_si256(Out + 2, _mm256_unpacklo_epi16(Hi01, Hi23));
            _mm256_storeu_si256(Out + 3, _mm256_unpackhi_epi16(Hi01, Hi23));
        }
        if (X < Width) ConvertFrameShuffle(Src + X, Width - X, 1, Row + 4 * X, Pitch, Colours);
    }
}

// ---- the table in a register, 16 pixels a lookup (AVX-512) ----
// The 16 colours fill one 512-bit register; vpermd picks a colour for each
// of 16 zero-extended indices at once (it reads their low four bits).
__attribute__((target("avx512f"), always_inline)) inline void
PermuteStep(const __m512i& Table, const uint8_t* Src, uint8_t* Out) {
    // The zero-masked forms of both: g++ 12 warns of an uninitialised
    // register in the plain ones.
    const __m512i Index =
        _mm512_maskz_cvtepu8_epi32(0xFFFF, _mm_loadu_si128(reinterpret_cast<const __m128i*>(Src)));
    _mm512_storeu_si512(Out, _mm512_maskz_permutexvar_epi32(0xFFFF, Index, Table));
}

__attribute__((target("avx512f"))) static void ConvertFramePermute(const uint8_t* Indices,
                                                                   int Width, int Height,
                                                                   uint8_t* Pixels, int Pitch,
                                                                   const uint32_t (&Colours)[16]) {
    const __m512i Table = _mm512_loadu_si512(Colours);
    for (int Y = 0; Y < Height; Y++) {
        const uint8_t* Src = Indices + static_cast<long>(Y) * Width;
        uint8_t* Row = Pixels + static_cast<long>(Y) * Pitch;
        int X = 0;
        for (; X + 64 <= Width; X += 64) {
            PermuteStep(Table, Src + X, Row + 4 * X);
            PermuteStep(Table, Src + X + 16, Row + 4 * X + 64);
            PermuteStep(Table, Src + X + 32, Row + 4 * X + 128);
            PermuteStep(Table, Src + X + 48, Row + 4 * X + 192);
        }
        for (; X + 16 <= Width; X += 16) PermuteStep(Table, Src + X, Row + 4 * X);
        if (X < Width) ConvertFrameShuffle(Src + X, Width - X, 1, Row + 4 * X, Pitch, Colours);
    }
}
#endif

// ---- the form in use ----
static const Form<ConvertFunction> ConvertForms[] = {
    {SimdLevel::Portable, ConvertFrameByPairs},
#ifdef DIALOGKIT_X86
    {SimdLevel::Avx2, ConvertFrameShuffleWide},
    {SimdLevel::Avx512, ConvertFramePermute},
#endif
};
static ConvertFunction ConvertForm = ConvertFrameByPairs;
static void UseConvertForms(SimdLevel Level) {
    ConvertForm = ChooseForm(ConvertForms, Level);
}
static KernelSetup ConvertSetup(UseConvertForms);

void ConvertFrame(const uint8_t* Indices, int Width, int Height, uint8_t* Pixels, int Pitch,
                  const uint32_t (&Colours)[16]) {
    ConvertForm(Indices, Width, Height, Pixels, Pitch, Colours);
}

} // namespace dialogkit
