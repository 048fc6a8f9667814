// heap.h - the heap's size. Private to machine/ (heap.cpp).
#pragma once
#include <cstddef>

namespace dialogkit {
// A heap of Bytes, all free; blocks handed out before stay valid.
void HeapReset(std::size_t Bytes);

} // namespace dialogkit
