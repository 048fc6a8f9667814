// paint.cpp - long stretches of pixels: whole rows end to end (a cleared
// screen, a bar across the screen).
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "cpu/level.h"
#include "graphics/paint.h"

namespace dialogkit {
// Whole rows end to end (a cleared screen, a bar across the screen) are
// painted with 32-byte stores on 32-byte boundaries: on the processors
// measured, those take about two thirds of the time of memset's `rep stos`
// over the framebuffer, while 16-byte or unaligned 32-byte stores take
// longer than it.
#if defined(__x86_64__)
__attribute__((target("avx2"))) static void PaintStretchAvx2(uint8_t* Pixel, size_t Count,
                                                             uint8_t Colour) {
    const __m256i Fill = _mm256_set1_epi8(static_cast<char>(Colour));
    uint8_t* const End = Pixel + Count;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Pixel), Fill);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(End - 32), Fill);
    uint8_t* Block =
        reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(Pixel) + 32) & ~uintptr_t{31});
    for (; Block + 128 <= End; Block += 128) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(Block), Fill);
        _mm256_store_si256(reinterpret_cast<__m256i*>(Block + 32), Fill);
        _mm256_store_si256(reinterpret_cast<__m256i*>(Block + 64), Fill);
        _mm256_store_si256(reinterpret_cast<__m256i*>(Block + 96), Fill);
    }
    for (; Block + 32 <= End; Block += 32)
        _mm256_store_si256(reinterpret_cast<__m256i*>(Block), Fill);
}

#endif

// The portable form: memset.
static void PaintStretchPlain(uint8_t* Pixel, size_t Count, uint8_t Colour) {
    std::memset(Pixel, Colour, Count);
}

using StretchFunction = void (*)(uint8_t*, size_t, uint8_t);
static const Form<StretchFunction> StretchForms[] = {
    {SimdLevel::Portable, PaintStretchPlain},
#if defined(__x86_64__)
    {SimdLevel::Avx2, PaintStretchAvx2},
#endif
};
static StretchFunction StretchForm = PaintStretchPlain;
static void UseStretchForms(SimdLevel Level) {
    StretchForm = ChooseForm(StretchForms, Level);
}
static KernelSetup StretchSetup(UseStretchForms);

// The vector form needs two blocks' worth; shorter stretches are memset's.
void PaintStretch(uint8_t* Pixel, size_t Count, uint8_t Colour) {
    if (Count >= 64)
        StretchForm(Pixel, Count, Colour);
    else
        std::memset(Pixel, Colour, Count);
}
} // namespace dialogkit
