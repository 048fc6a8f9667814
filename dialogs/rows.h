// rows.h - the row copy every repaint uses (rows.cpp).
#pragma once
#include <cstddef>
#include <cstdint>

namespace dialogkit {
// Rows rows of Width bytes from From to To, each row Stride bytes after the
// one before (a FromStride of 0 copies one row again and again); the form
// of the processor level in use.
using RowCopy = void (*)(uint8_t* To, size_t ToStride, const uint8_t* From, size_t FromStride,
                         size_t Width, size_t Rows);
extern RowCopy CopyRows;
// The portable form, the reference of the tests.
RowCopy PortableRowCopy();
} // namespace dialogkit
