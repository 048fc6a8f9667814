// convert.h - palette indices to 32-bit host pixels, for the window's
// streaming texture.
#pragma once
#include <cstdint>

namespace dialogkit {
// Turns Width x Height palette indices (row-major, Width bytes a row) into
// 32-bit pixels, Pitch bytes a row, each pixel Colours[index & 15]. Pitch is
// at least Width * 4. Uses the form of the processor level in use.
void ConvertFrame(const uint8_t* Indices, int Width, int Height, uint8_t* Pixels, int Pitch,
                  const uint32_t (&Colours)[16]);

// The same with one table lookup per pixel: the plain form, which the fast
// form must match and is measured against.
void ConvertFrameByLookup(const uint8_t* Indices, int Width, int Height, uint8_t* Pixels, int Pitch,
                          const uint32_t (&Colours)[16]);

// The same with two pixels per lookup (a table of 256 pixel pairs): the
// portable form.
void ConvertFrameByPairs(const uint8_t* Indices, int Width, int Height, uint8_t* Pixels, int Pitch,
                         const uint32_t (&Colours)[16]);

using ConvertFunction = void (*)(const uint8_t* Indices, int Width, int Height, uint8_t* Pixels,
                                 int Pitch, const uint32_t (&Colours)[16]);

} // namespace dialogkit
