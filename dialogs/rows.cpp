// rows.cpp - the one hot routine of the layer: rows of pixels copied
// between a dialog's picture and the framebuffer, in a portable form and a
// 32-byte form where the processor has AVX2 (chosen by the processor
// level, cpu/level.h). Each row is a few wide stores, the last overlapping
// the one before: a copy of a length the compiler does not know would
// become `rep movs`, whose start costs more than a dialog's row.
#include <cstring>

#include "cpu/level.h"
#include "dialogs/rows.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace dialogkit {
// Count bytes, Count below 32, as two overlapping stores of the largest
// power of two that fits.
static inline void CopyShort(uint8_t* To, const uint8_t* From, size_t Count) {
    if (Count >= 16) {
        std::memcpy(To, From, 16);
        std::memcpy(To + Count - 16, From + Count - 16, 16);
    } else if (Count >= 8) {
        std::memcpy(To, From, 8);
        std::memcpy(To + Count - 8, From + Count - 8, 8);
    } else if (Count >= 4) {
        std::memcpy(To, From, 4);
        std::memcpy(To + Count - 4, From + Count - 4, 4);
    } else {
        for (size_t i = 0; i < Count; ++i) To[i] = From[i];
    }
}

static void CopyRowsPortable(uint8_t* To, size_t ToStride, const uint8_t* From, size_t FromStride,
                             size_t Width, size_t Rows) {
    for (size_t Row = 0; Row < Rows; ++Row, To += ToStride, From += FromStride) {
        if (Width < 32) {
            CopyShort(To, From, Width);
            continue;
        }
        for (size_t i = 0; i + 32 < Width; i += 32) std::memcpy(To + i, From + i, 32);
        std::memcpy(To + Width - 32, From + Width - 32, 32);
    }
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) static void CopyRowsAvx2(uint8_t* To, size_t ToStride,
                                                         const uint8_t* From, size_t FromStride,
                                                         size_t Width, size_t Rows) {
    for (size_t Row = 0; Row < Rows; ++Row, To += ToStride, From += FromStride) {
        if (Width < 32) {
            CopyShort(To, From, Width);
            continue;
        }
        for (size_t i = 0; i + 32 < Width; i += 32)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(To + i),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(From + i)));
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(To + Width - 32),
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(From + Width - 32)));
    }
}
#endif

static const Form<RowCopy> RowCopyForms[] = {
    {SimdLevel::Portable, CopyRowsPortable},
#if defined(__x86_64__)
    {SimdLevel::Avx2, CopyRowsAvx2},
#endif
};
RowCopy CopyRows = CopyRowsPortable;
static void UseRowCopyForms(SimdLevel Level) {
    CopyRows = ChooseForm(RowCopyForms, Level);
}
static KernelSetup RowCopySetup(UseRowCopyForms);

RowCopy PortableRowCopy() {
    return CopyRowsPortable;
}
} // namespace dialogkit
