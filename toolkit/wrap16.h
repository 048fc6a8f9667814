// wrap16.h - a coordinate sum as a 16-bit machine forms it.
#pragma once
#include <cstdint>

namespace dialogkit {
// Value wrapped to signed 16 bits: a right bound X1 + 18 past 32767 comes
// out negative.
inline int16_t Wrap16(int32_t Value) {
    return static_cast<int16_t>(Value);
}
} // namespace dialogkit
