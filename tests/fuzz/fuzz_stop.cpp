// fuzz_stop.cpp - the machine's stop path made a crash. The fuzz programs
// link with -Wl,--wrap=_exit, so every _exit the machine makes comes here;
// a stop on the main thread ends through exit(), which libFuzzer
// reports as a finding and the corpus programs abort on (corpus_main.cpp). A
// fuzz input must never end the program (end of input, a run-time error
// stop, the graphics error), and an abort makes the fuzzer keep it.
#include <cstdio>
#include <cstdlib>

extern "C" [[noreturn]] void __wrap__exit(int Code) {
    std::fflush(stdout);
    std::fprintf(stderr, "fuzz: the machine stopped the program with exit code %d\n", Code);
    std::abort();
}
