// level.h - the processor level the hot routines choose their forms by, a
// routine's table of forms and its one chooser, and the one switch that sets
// every routine's form together.
//
// A level is read once from the host, beside the machine (it is none of its
// devices). A module with fast forms keeps, for each routine, a table of
// {level, function} and a pointer to the form in use, and registers one
// setup function (KernelSetup) that points each of its routines at
// ChooseForm of its table. UseSimdLevel runs every registered setup: the
// start-up with DIALOGKIT_SIMD, tests and benchmarks with each level the
// host can run.
#pragma once
#include <cstddef>
#include <string_view>

namespace dialogkit {
// The vector units a form may use, in order: each level has all below it.
// Avx2 is AVX2 with the bit count (POPCNT); Avx512 is AVX-512 F and BW,
// with those and BMI1 and BMI2.
enum class SimdLevel { Portable, Avx2, Avx512 };
inline constexpr SimdLevel SimdLevels[] = {SimdLevel::Portable, SimdLevel::Avx2, SimdLevel::Avx512};

// The highest level the processor and the system run, read once.
SimdLevel HostSimdLevel();

// The level in use: the last one UseSimdLevel asked for (the highest until
// then), capped at the host's.
SimdLevel SimdLevelInUse();

// Sets every registered routine to its form for Level, capped at the host's;
// returns the level now in use.
SimdLevel UseSimdLevel(SimdLevel Level);

// "portable", "avx2", "avx512": the values of DIALOGKIT_SIMD.
const char* SimdLevelName(SimdLevel Level);
// The level of one of those names; false for any other text.
bool SimdLevelNamed(std::string_view Name, SimdLevel& Level);

// One form of a routine: the level it needs and the function.
template <class Function> struct Form {
    SimdLevel Level;
    Function Run;
};

// The form of the highest level at most Level. A table lists its portable
// form first and the others by rising level.
template <class Function, std::size_t Count>
constexpr Function ChooseForm(const Form<Function> (&Forms)[Count], SimdLevel Level) {
    Function Chosen = Forms[0].Run;
    for (const Form<Function>& F : Forms)
        if (F.Level <= Level) Chosen = F.Run;
    return Chosen;
}

// A module's setup, registered by defining one at namespace scope: Use is
// called with the level in use at once (among the static constructors) and
// again by every UseSimdLevel. Until it runs, a routine's pointer holds its
// portable form, which is always right.
class KernelSetup {
  public:
    explicit KernelSetup(void (*Use)(SimdLevel Level));
    KernelSetup(const KernelSetup&) = delete;
    KernelSetup& operator=(const KernelSetup&) = delete;

  private:
    friend SimdLevel UseSimdLevel(SimdLevel Level);
    void (*const Use)(SimdLevel Level);
    KernelSetup* const Next;
};
} // namespace dialogkit
