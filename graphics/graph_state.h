// graph_state.h - the graphics library's module state, shared by its source
// files. Internal to graphics/: the system's code uses graph.h only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace dialogkit {
// ---- mode and result ----
extern bool GraphActive;   // InitGraph succeeded and CloseGraph has not run
extern int16_t GraphError; // the code GraphResult reports next

// ---- drawing settings (colours already reduced to 0..15) ----
extern uint8_t DrawColour;   // lines, outlines, text
extern uint16_t FillPattern; // as passed to SetFillStyle
extern uint8_t FillColour;   // as passed to SetFillStyle, low 4 bits

// ---- text settings ----
extern uint16_t TextFont, TextDirection, TextSize;
extern uint16_t TextHoriz, TextVert;

// Ends the program with the library's message unless graphics mode is on.
void RequireGraphics();

// The colour Bar and FloodFill paint with: colour 0 for the empty pattern,
// the fill colour for every other pattern.
uint8_t FillValue();

// Sets every drawing and text setting to its value after InitGraph.
void ResetGraphSettings();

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

// Paints the rectangle X1..X2 x Y1..Y2 clipped to the screen; true when any
// pixel lay on the screen. Coordinates may be anything in 32 bits.
bool PaintBlock(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint8_t Colour);

} // namespace dialogkit
