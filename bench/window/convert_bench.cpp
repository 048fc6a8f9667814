// convert_bench.cpp - converting a 640 x 480 frame of palette indices to
// 32-bit pixels, each form timed in the same iteration as its floor: a loop
// of aligned 64-byte stores of changing data over the same 1.2 MB of pixels,
// the least any conversion must do (a memset of the pixels, done by the
// processor's string store, takes about a fifth less than any such loop, so
// it is no floor a conversion can reach). The counter x_floor is the ratio
// of the median conversion time to the median time of that loop; x_memset
// the ratio to a memset of the pixels, timed too; x_widen the ratio to the
// same stores of the frame's indices widened to 32 bits, a conversion
// without its lookup: it reads the 307 KB of indices as any conversion
// must, so it shows how much of x_floor is that read and how much the
// lookup.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "bench/median.h"
#include "cpu/level.h"
#include "host/convert.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

namespace {

constexpr int Width = 640, Height = 480, Pitch = Width * 4;
using ConvertFn = void (*)(const uint8_t*, int, int, uint8_t*, int, const uint32_t (&)[16]);

// A frame that looks like a dialog: runs of colour with some detail.
std::vector<uint8_t> SampleFrame() {
    std::vector<uint8_t> Frame(Width * Height);
    for (int Y = 0; Y < Height; Y++)
        for (int X = 0; X < Width; X++)
            Frame[Y * Width + X] = static_cast<uint8_t>(((X / 37) ^ (Y / 23) ^ (X * Y % 7)) & 15);
    return Frame;
}

const uint32_t Colours[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};

// The floor: Bytes (a multiple of 64) from the 64-byte aligned Out written
// in aligned 64-byte stores, each of new data (the lanes of the one before
// plus Step), so no store repeats its predecessor. One 64-byte store a step
// where the processor has AVX-512, else the same 64 bytes as plain vector
// stores.
using Lanes = uint32_t __attribute__((vector_size(16)));
void StoreLinesPlain(uint8_t* Out, size_t Bytes, uint32_t Step) {
    Lanes Value = Lanes{0, 1, 2, 3} + Step;
    for (uint8_t* End = Out + Bytes; Out < End; Out += 64) {
        Lanes* Line = reinterpret_cast<Lanes*>(__builtin_assume_aligned(Out, 64));
        Line[0] = Value;
        Line[1] = Value + 1;
        Line[2] = Value + 2;
        Line[3] = Value + 3;
        Value += Step;
    }
}
#if defined(__x86_64__)
__attribute__((target("avx512f"))) void StoreLinesAvx512(uint8_t* Out, size_t Bytes,
                                                         uint32_t Step) {
    __m512i Value =
        _mm512_add_epi32(_mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                         _mm512_set1_epi32(static_cast<int>(Step)));
    const __m512i Add = _mm512_set1_epi32(static_cast<int>(Step));
    for (uint8_t* End = Out + Bytes; Out < End; Out += 64) {
        _mm512_store_si512(Out, Value);
        Value = _mm512_add_epi32(Value, Add);
    }
}
#endif
// The conversion without its lookup: Bytes from the aligned Out, each
// 32-bit lane the index under it, widened, in the stores of the loop above.
void WidenPlain(const uint8_t* Indices, uint8_t* Out, size_t Bytes) {
    for (uint8_t* End = Out + Bytes; Out < End; Out += 16, Indices += 4)
        *reinterpret_cast<Lanes*>(__builtin_assume_aligned(Out, 16)) =
            Lanes{Indices[0], Indices[1], Indices[2], Indices[3]};
}
#if defined(__x86_64__)
__attribute__((target("avx512f"))) void WidenAvx512(const uint8_t* Indices, uint8_t* Out,
                                                    size_t Bytes) {
    for (uint8_t* End = Out + Bytes; Out < End; Out += 64, Indices += 16) {
        const __m128i Index = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Indices));
        _mm512_store_si512(Out, _mm512_maskz_cvtepu8_epi32(0xFFFF, Index));
    }
}
#endif
// Both are the host's, whatever level the conversion runs at.
using StoreLinesFn = void (*)(uint8_t*, size_t, uint32_t);
const Form<StoreLinesFn> StoreLinesForms[] = {
    {SimdLevel::Portable, StoreLinesPlain},
#if defined(__x86_64__)
    {SimdLevel::Avx512, StoreLinesAvx512},
#endif
};
using WidenFn = void (*)(const uint8_t*, uint8_t*, size_t);
const Form<WidenFn> WidenForms[] = {
    {SimdLevel::Portable, WidenPlain},
#if defined(__x86_64__)
    {SimdLevel::Avx512, WidenAvx512},
#endif
};

// Times the store loop, a memset of the destination, Convert and the
// widening in turn.
void RunBeside(benchmark::State& State, ConvertFn Convert) {
    const std::vector<uint8_t> Frame = SampleFrame();
    const size_t Bytes = static_cast<size_t>(Pitch) * Height;
    static_assert(Pitch * Height % 64 == 0, "the frame is whole 64-byte lines");
    const std::unique_ptr<uint8_t, decltype(&std::free)> Buffer(
        static_cast<uint8_t*>(std::aligned_alloc(64, Bytes)), &std::free);
    uint8_t* const Pixels = Buffer.get();
    const StoreLinesFn StoreLines = ChooseForm(StoreLinesForms, HostSimdLevel());
    const WidenFn Widen = ChooseForm(WidenForms, HostSimdLevel());
    using Clock = std::chrono::steady_clock;
    std::vector<double> ConvertTimes, FloorTimes, MemsetTimes, WidenTimes;
    uint32_t Round = 0;
    for (auto _ : State) {
        const auto T0 = Clock::now();
        StoreLines(Pixels, Bytes, ++Round);
        benchmark::ClobberMemory();
        const auto T1 = Clock::now();
        std::memset(Pixels, static_cast<int>(Round & 0x7F), Bytes);
        benchmark::ClobberMemory();
        const auto T2 = Clock::now();
        Convert(Frame.data(), Width, Height, Pixels, Pitch, Colours);
        benchmark::ClobberMemory();
        const auto T3 = Clock::now();
        Widen(Frame.data(), Pixels, Bytes);
        benchmark::ClobberMemory();
        const auto T4 = Clock::now();
        FloorTimes.push_back(std::chrono::duration<double, std::micro>(T1 - T0).count());
        MemsetTimes.push_back(std::chrono::duration<double, std::micro>(T2 - T1).count());
        ConvertTimes.push_back(std::chrono::duration<double, std::micro>(T3 - T2).count());
        WidenTimes.push_back(std::chrono::duration<double, std::micro>(T4 - T3).count());
    }
    const double Floor = MedianOf(FloorTimes), Memset = MedianOf(MemsetTimes),
                 Converted = MedianOf(ConvertTimes), Widened = MedianOf(WidenTimes);
    State.counters["stores_us"] = Floor;
    State.counters["memset_us"] = Memset;
    State.counters["convert_us"] = Converted;
    State.counters["x_floor"] = Converted / Floor;
    State.counters["x_memset"] = Converted / Memset;
    State.counters["widen_us"] = Widened;
    State.counters["x_widen"] = Converted / Widened;
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * Pitch * Height);
}

// The form the window backend uses.
void BM_ConvertFrame(benchmark::State& State) {
    RunBeside(State, ConvertFrame);
}
// Two pixels per table lookup, the portable form.
void BM_ConvertFrameByPairs(benchmark::State& State) {
    RunBeside(State, ConvertFrameByPairs);
}
// One table lookup per pixel, for comparison.
void BM_ConvertFrameByLookup(benchmark::State& State) {
    RunBeside(State, ConvertFrameByLookup);
}

BENCHMARK(BM_ConvertFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConvertFrameByPairs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConvertFrameByLookup)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
