// simd_level.cpp - linked into each benchmark executable: the processor
// level of the run from DIALOGKIT_SIMD, as the programs take it (portable,
// avx2 or avx512, capped at the host's; the host's when unset), set before
// any benchmark runs and shown in the context lines as "simd".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "cpu/level.h"

namespace {
struct BenchLevel {
    BenchLevel() {
        const char* Name = std::getenv("DIALOGKIT_SIMD");
        dialogkit::SimdLevel Level = dialogkit::SimdLevel::Avx512;
        if (Name && *Name && !dialogkit::SimdLevelNamed(Name, Level)) {
            std::fprintf(stderr, "DIALOGKIT_SIMD: '%s' is not portable, avx2 or avx512\n", Name);
            std::exit(2);
        }
        benchmark::AddCustomContext("simd",
                                    dialogkit::SimdLevelName(dialogkit::UseSimdLevel(Level)));
    }
} Level;
} // namespace
