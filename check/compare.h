// compare.h - two pictures compared pixel for pixel, and the pictures that
// show where they differ.
#pragma once
#include <cstdint>

#include "check/picture.h"

namespace dialogkit {
// Where two pictures differ. Pictures of different sizes are compared over
// the larger width and height; a pixel only one of them has differs.
struct Difference {
    uint64_t Pixels = 0;                  // how many differ
    int X1 = 0, Y1 = 0, X2 = -1, Y2 = -1; // the rectangle that holds them all
};
Difference ComparePictures(const Picture& Expected, const Picture& Actual);

// The changed pixels bright magenta over a dimmed grey copy of Expected.
Picture DiffPicture(const Picture& Expected, const Picture& Actual);
// Expected | Actual | Diff, side by side on a mid-grey ground.
Picture SideBySide(const Picture& Expected, const Picture& Actual, const Picture& Diff);
} // namespace dialogkit
