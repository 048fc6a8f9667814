// hostcpu.cpp - the host processor's features (see hostcpu.h).
#include "machine/hostcpu.h"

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
bool HostHas(HostFeature Feature) {
#if defined(DIALOGKIT_LIBC_CPU_TABLE)
    switch (Feature) {
    case HostFeature::Ssse3:
        return CPU_FEATURE_ACTIVE(SSSE3);
    case HostFeature::Avx2:
        return CPU_FEATURE_ACTIVE(AVX2);
    case HostFeature::Avx512F:
        return CPU_FEATURE_ACTIVE(AVX512F);
    case HostFeature::Avx512BW:
        return CPU_FEATURE_ACTIVE(AVX512BW);
    }
    return false;
#elif defined(__x86_64__)
    __builtin_cpu_init();
    switch (Feature) {
    case HostFeature::Ssse3:
        return __builtin_cpu_supports("ssse3");
    case HostFeature::Avx2:
        return __builtin_cpu_supports("avx2");
    case HostFeature::Avx512F:
        return __builtin_cpu_supports("avx512f");
    case HostFeature::Avx512BW:
        return __builtin_cpu_supports("avx512bw");
    }
    return false;
#else
    (void)Feature;
    return false;
#endif
}
} // namespace dialogkit
