// font8x8.h - the built-in 8 x 8 bitmap font, code page 437. Internal to
// graphics/.
#pragma once
#include <cstdint>

namespace dialogkit {
// Glyph rows top to bottom; bit 7 is the leftmost pixel.
extern const uint8_t Font8x8[256][8];

} // namespace dialogkit
