// heap.h - the program's bounded heap (DIALOGKIT_HEAP bytes).
#pragma once
#include <cstddef>

// A block of Size bytes with no defined contents. When the heap cannot
// supply it, the run-time error stop 203 ends the program.
void* GetMem(std::size_t Size);

// Bytes still free.
std::size_t MemAvail();
