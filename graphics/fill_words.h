// fill_words.h - the two steps of one 64-pixel word of the row masks
// (fill_masks.cpp): its open bits and the painting of its bits. The
// byte-wise forms are the ones of a build without SSE2 (the browser's);
// they are compiled everywhere, so the tests run them on the host too and
// check every form of the build against a plain loop.
#pragma once
#include <cstdint>
#include <cstring>
#include <span>

#include "cpu/level.h"

namespace dialogkit {
// The 8 * Groups pixels at Pixels that are not Border, pixel i in bit i.
// Eight pixels a step: each byte that differs from the border gets its top
// bit set, and a multiply gathers the eight top bits into a byte (byte j to
// bit j: the product's terms lie at distinct places, so nothing carries).
template <int Groups> inline uint64_t OpenBitsByBytes(const uint8_t* Pixels, uint8_t Border) {
    static_assert(Groups >= 1 && Groups <= 8, "at most 64 pixels");
    constexpr uint64_t Low7 = 0x7F7F7F7F7F7F7F7FULL, Top = 0x8080808080808080ULL;
    const uint64_t Pattern = 0x0101010101010101ULL * Border;
    uint64_t Bits = 0;
    for (int i = 0; i < Groups; ++i) {
        uint64_t Word;
        std::memcpy(&Word, Pixels + 8 * i, 8);
        if (__BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__) Word = __builtin_bswap64(Word);
        Word ^= Pattern;
        const uint64_t Differs = (((Word & Low7) + Low7) | Word) & Top;
        Bits |= ((Differs >> 7) * 0x0102040810204080ULL) >> 56 << (8 * i);
    }
    return Bits;
}
// A word's 64 pixels.
inline uint64_t WordBitsByBytes(const uint8_t* Pixels, uint8_t Border) {
    return OpenBitsByBytes<8>(Pixels, Border);
}

// Pixel i of the 64 at Pixels painted Colour where bit i of Bits is set,
// the others left as they are. Eight pixels a step where any of them is
// painted, each bit spread to its byte by the multiply the other way.
inline void PaintWordByBytes(uint8_t* Pixels, uint64_t Bits, uint8_t Colour) {
    const uint64_t Paint = 0x0101010101010101ULL * Colour;
    while (Bits != 0) {
        const int Shift = __builtin_ctzll(Bits) & ~7;
        const uint64_t Byte = (Bits >> Shift) & 0xFF;
        Bits &= ~(uint64_t{0xFF} << Shift);
        // Byte j holds bit j of Byte, then all ones where it is set.
        uint64_t Spread = (Byte * 0x0101010101010101ULL) & 0x8040201008040201ULL;
        Spread = ((Spread + 0x7F7F7F7F7F7F7F7FULL) | Spread) & 0x8080808080808080ULL;
        uint64_t Mask = (Spread >> 7) * 0xFF;
        if (__BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__) Mask = __builtin_bswap64(Mask);
        uint64_t Word;
        std::memcpy(&Word, Pixels + Shift, 8);
        Word = (Word & ~Mask) | (Paint & Mask);
        std::memcpy(Pixels + Shift, &Word, 8);
    }
}

// One form of the two steps and the level it needs, with the form's growth
// of seeds to runs: each seed (a bit of Open) grown to the whole run of
// Open's bits that holds it.
struct MaskWordForm {
    const char* Name;
    SimdLevel Level;
    uint64_t (*WordBits)(const uint8_t* Pixels, uint8_t Border);
    void (*PaintWord)(uint8_t* Pixels, uint64_t Bits, uint8_t Colour);
    uint64_t (*GrowToRuns)(uint64_t Open, uint64_t Seeds);
};
// Every form this build compiles, the byte-wise one first.
std::span<const MaskWordForm> MaskWordForms();
} // namespace dialogkit
