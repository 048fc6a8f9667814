// level.cpp - the host's processor level and the switch over every
// registered routine (see level.h).
#include "cpu/level.h"

#if defined(__x86_64__) && defined(__has_include)
#if __has_include(<sys/platform/x86.h>)
// The header is written for C: its inline readers return _Bool, which g++
// accepts in C++ and clang++ does not, so clang reads it with the C++ type.
#if defined(__clang__)
#define _Bool bool
#endif
#include <sys/platform/x86.h>
#if defined(__clang__)
#undef _Bool
#endif
#define DIALOGKIT_LIBC_CPU_TABLE 1
#endif
#endif

namespace dialogkit {
// Read from the table the C library filled in at start where it keeps one:
// asking the processor again costs tens of microseconds in a virtual machine
// (each CPUID leaves it), a noticeable part of a short program's start. The
// C library's answer also says whether the system saves the wide registers.
// The AVX2 level's forms may also count bits with POPCNT, which every
// processor with AVX2 has; the AVX-512 level's may use BMI1 and BMI2, which
// every processor with AVX-512 has, with a fast PDEP and PEXT.
static SimdLevel ReadHostLevel() {
#if defined(DIALOGKIT_LIBC_CPU_TABLE)
    const bool Avx2 = CPU_FEATURE_ACTIVE(AVX2) && CPU_FEATURE_ACTIVE(POPCNT);
    const bool Avx512 = CPU_FEATURE_ACTIVE(AVX512F) && CPU_FEATURE_ACTIVE(AVX512BW) &&
                        CPU_FEATURE_ACTIVE(BMI1) && CPU_FEATURE_ACTIVE(BMI2);
#elif defined(__x86_64__)
    __builtin_cpu_init();
    const bool Avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    const bool Avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                        __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
#else
    const bool Avx2 = false, Avx512 = false;
#endif
    return !Avx2 ? SimdLevel::Portable : Avx512 ? SimdLevel::Avx512 : SimdLevel::Avx2;
}

SimdLevel HostSimdLevel() {
    static const SimdLevel Level = ReadHostLevel();
    return Level;
}

// The level asked for, and every registered setup, newest first. Both are
// constant-initialised, so setups may register from any static constructor.
static SimdLevel Wanted = SimdLevel::Avx512;
static KernelSetup* Setups = nullptr;

SimdLevel SimdLevelInUse() {
    const SimdLevel Host = HostSimdLevel();
    return Wanted < Host ? Wanted : Host;
}

KernelSetup::KernelSetup(void (*UseLevel)(SimdLevel)) : Use(UseLevel), Next(Setups) {
    Setups = this;
    Use(SimdLevelInUse());
}

SimdLevel UseSimdLevel(SimdLevel Level) {
    Wanted = Level;
    const SimdLevel InUse = SimdLevelInUse();
    for (const KernelSetup* Setup = Setups; Setup; Setup = Setup->Next) Setup->Use(InUse);
    return InUse;
}

// Indexed by the level.
static const char* const LevelNames[] = {"portable", "avx2", "avx512"};

const char* SimdLevelName(SimdLevel Level) {
    return LevelNames[static_cast<int>(Level)];
}

bool SimdLevelNamed(std::string_view Name, SimdLevel& Level) {
    for (SimdLevel L : SimdLevels)
        if (Name == LevelNames[static_cast<int>(L)]) {
            Level = L;
            return true;
        }
    return false;
}
} // namespace dialogkit
