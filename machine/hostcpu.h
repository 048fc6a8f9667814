// hostcpu.h - what the host processor can run, for the drawing and
// conversion loops that have forms for wider vector units.
#pragma once

namespace dialogkit {
enum class HostFeature { Ssse3, Avx2, Avx512F, Avx512BW };

// True when the processor has the feature and the system has it enabled.
// Read from the table the C library filled in at start where it keeps one:
// asking the processor again costs tens of microseconds in a virtual machine
// (each CPUID leaves it), a noticeable part of a short program's start.
bool HostHas(HostFeature Feature);
} // namespace dialogkit
