// paint.cpp - long stretches of pixels: whole rows end to end (a cleared
// screen, a bar across the screen).
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "graphics/graph_state.h"
#include "machine/hostcpu.h"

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

static const bool StretchAvx2 = HostHas(HostFeature::Avx2);
#endif

void PaintStretch(uint8_t* Pixel, size_t Count, uint8_t Colour) {
#if defined(__x86_64__)
    if (StretchAvx2 && Count >= 64) {
        PaintStretchAvx2(Pixel, Count, Colour);
        return;
    }
#endif
    std::memset(Pixel, Colour, Count);
}
} // namespace dialogkit
