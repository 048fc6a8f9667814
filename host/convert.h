// convert.h - palette indices to 32-bit host pixels, for the window's
// streaming texture.
#pragma once
#include <cstdint>
#include <vector>

namespace dialogkit {
// Turns Width x Height palette indices (row-major, Width bytes a row) into
// 32-bit pixels, Pitch bytes a row, each pixel Colours[index & 15]. Pitch is
// at least Width * 4. Uses the fastest form the processor has.
void ConvertFrame(const uint8_t* Indices, int Width, int Height, uint8_t* Pixels, int Pitch,
                  const uint32_t (&Colours)[16]);

// The same with one table lookup per pixel: the plain form, which the fast
// form must match and is measured against.
void ConvertFrameByLookup(const uint8_t* Indices, int Width, int Height, uint8_t* Pixels, int Pitch,
                          const uint32_t (&Colours)[16]);

// The same with two pixels per lookup (a table of 256 pixel pairs): the form
// used where byte shuffles are missing.
void ConvertFrameByPairs(const uint8_t* Indices, int Width, int Height, uint8_t* Pixels, int Pitch,
                         const uint32_t (&Colours)[16]);

using ConvertFunction = void (*)(const uint8_t* Indices, int Width, int Height, uint8_t* Pixels,
                                 int Pitch, const uint32_t (&Colours)[16]);

// Every form this processor can run, fastest first (ConvertFrame's), down
// to ConvertFrameByPairs; for tests and benchmarks.
std::vector<ConvertFunction> ConvertFrameForms();

} // namespace dialogkit
