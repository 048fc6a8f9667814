// rows_test.cpp - the layer's row copy in every form the host runs against
// a byte-by-byte reference: every width up to two wide blocks and long
// rows, strides of their own and 0 (one row again), nothing outside the
// rows written.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "cpu/level.h"
#include "dialogs/rows.h"

using namespace dialogkit;

TEST(DialogsRows, EveryFormCopiesAsTheReference) {
    std::mt19937 Random(7);
    for (SimdLevel Level : SimdLevels) {
        if (Level > HostSimdLevel()) continue;
        UseSimdLevel(Level);
        for (size_t Width = 1; Width <= 700; Width += Width < 80 ? 1 : 37) {
            const size_t Rows = 3, FromStride = Width + 5, ToStride = 800;
            for (size_t Stride : {FromStride, size_t{0}}) {
                std::vector<uint8_t> From(FromStride * Rows), To(ToStride * Rows + 64), Want;
                for (uint8_t& B : From) B = uint8_t(Random());
                for (uint8_t& B : To) B = uint8_t(Random());
                Want = To;
                for (size_t R = 0; R < Rows; ++R)
                    for (size_t i = 0; i < Width; ++i)
                        Want[R * ToStride + 8 + i] = From[R * Stride + i];
                CopyRows(To.data() + 8, ToStride, From.data(), Stride, Width, Rows);
                ASSERT_EQ(To, Want)
                    << SimdLevelName(Level) << " width " << Width << " stride " << Stride;
            }
        }
    }
    UseSimdLevel(HostSimdLevel());
}
