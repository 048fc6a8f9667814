// fuzz_screen.cpp - checks over the whole framebuffer. Kept apart so the
// fuzz build can leave its loop without comparison tracing (CMakeLists.txt):
// it runs over every pixel and has nothing to tell the fuzzer.
#include "tests/fuzz/fuzz_screen.h"

#include <cstdint>
#include <cstring>

#include "machine/video.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

bool ScreenHoldsColoursOnly() {
    const uint8_t* Screen = VideoFramebuffer();
    uint64_t High = 0;
    for (int I = 0; I < ScreenWidth * ScreenHeight; I += 8) {
        uint64_t Eight;
        std::memcpy(&Eight, Screen + I, 8);
        High |= Eight & 0xF0F0F0F0F0F0F0F0ull;
    }
    return High == 0;
}
