// paint.h - painting pixels of one colour: a row's few stores (PaintRow)
// and long stretches of whole rows end to end (PaintStretch, paint.cpp).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace dialogkit {
// 16 bytes of one colour, as PaintRow stores them: a 16-byte vector, or two
// words of 8 in WebAssembly without its SIMD, which has no 16-byte store
// (there the compiler writes a 16-byte vector a byte at a time). PaintRow
// takes either, the build's by default, so the tests run the browser
// build's form on the host too.
struct RowBlockOfVector {
    uint8_t __attribute__((vector_size(16))) Bytes;
};
struct RowBlockOfWords {
    uint64_t Half[2];
};
#if defined(__wasm__) && !defined(__wasm_simd128__)
using RowBlock = RowBlockOfWords;
#else
using RowBlock = RowBlockOfVector;
#endif

// Count bytes from Pixel set to Colour, as memset does, written as a few
// plain stores: 16 bytes a store, the last one overlapping the one before,
// and two overlapping stores of 8, 4, 2 or 1 bytes under 16. Nothing outside
// the Count bytes is written. The compiler turns a memset of a length it
// does not know into `rep stos`, which takes some ten nanoseconds to start:
// longer than painting a short row.
template <class Block = RowBlock>
inline void PaintRow(uint8_t* Pixel, size_t Count, uint8_t Colour) {
    if (Count >= 16) {
        Block Fill; // Colour in every byte
        static_assert(sizeof Fill == 16);
        if constexpr (std::is_same_v<Block, RowBlockOfWords>) {
            const uint64_t Half = 0x0101010101010101ULL * Colour;
            Fill = {{Half, Half}};
        } else {
            Fill.Bytes = decltype(Fill.Bytes){} + Colour;
        }
        uint8_t* const Last = Pixel + Count - 16;
        for (; Pixel < Last; Pixel += 16) std::memcpy(Pixel, &Fill, 16);
        std::memcpy(Last, &Fill, 16);
        return;
    }
    const uint64_t Word = 0x0101010101010101ULL * Colour;
    if (Count >= 8) {
        std::memcpy(Pixel, &Word, 8);
        std::memcpy(Pixel + Count - 8, &Word, 8);
    } else if (Count >= 4) {
        std::memcpy(Pixel, &Word, 4);
        std::memcpy(Pixel + Count - 4, &Word, 4);
    } else if (Count >= 2) {
        std::memcpy(Pixel, &Word, 2);
        std::memcpy(Pixel + Count - 2, &Word, 2);
    } else if (Count == 1) {
        *Pixel = Colour;
    }
}

// Count bytes from Pixel set to Colour, for long stretches such as whole
// rows end to end; the same result as memset.
void PaintStretch(uint8_t* Pixel, size_t Count, uint8_t Colour);
} // namespace dialogkit
