// heap.cpp - the program's bounded heap.
//
// Every block is its own host allocation, so a sanitizer sees overruns. The
// heap counts each block as its size rounded up to 8 bytes plus 8 bytes of
// bookkeeping, as a DOS heap would; MemAvail reports what is left of
// DIALOGKIT_HEAP after that. Blocks are never given back.
#include "dialogkit/heap.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "dialogkit/machine.h"
#include "machine/private/heap.h"
#include "machine/private/run.h"

using namespace dialogkit;

namespace dialogkit {
// Granularity and per-block bookkeeping of the heap.
constexpr std::size_t HeapGrain = 8;
constexpr std::size_t BlockOverhead = 8;
// New blocks are filled with this pattern: no defined contents, but the same
// on every run.
constexpr int FreshBlockPattern = 0xA5;

// ---- heap state ----
static std::size_t HeapSize = 524288; // DIALOGKIT_HEAP
static std::size_t HeapUsed = 0;      // counted against HeapSize
// Every block handed out, so they stay reachable for the leak checker; the
// list itself is never destroyed, not even at process end.
static std::vector<void*>& HeapBlocks() {
    static auto* Blocks = new std::vector<void*>;
    return *Blocks;
}

void HeapReset(std::size_t Bytes) {
    HeapSize = Bytes;
    HeapUsed = 0;
}
} // namespace dialogkit

void* GetMem(std::size_t Size) {
    MachineCheckStarted();
    MachineEntry Entry;
    const std::size_t Free = HeapSize - HeapUsed;
    // Size + grain - 1 must not wrap; Free bounds everything afterwards.
    if (Size > Free) RunError(203);
    const std::size_t Cost = (Size + HeapGrain - 1) / HeapGrain * HeapGrain + BlockOverhead;
    if (Cost > Free) RunError(203);
    void* Block = std::malloc(Size == 0 ? 1 : Size);
    if (!Block) RunError(203);
    std::memset(Block, FreshBlockPattern, Size);
    HeapBlocks().push_back(Block);
    HeapUsed += Cost;
    return Block;
}

std::size_t MemAvail() {
    MachineCheckStarted();
    MachineEntry Entry;
    return HeapSize - HeapUsed;
}
