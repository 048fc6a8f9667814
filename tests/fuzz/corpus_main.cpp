// corpus_main.cpp - runs a fuzz target over its seed corpus once, without
// the fuzzer: every file of every folder (or file) named on the command
// line goes to LLVMFuzzerTestOneInput in name order. A broken promise
// aborts; an empty corpus is an error too, so the test cannot pass idle.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size);

// An exit before every input has run is a stop of the machine (it ends the
// program through exit() on the main thread): an abort, as the fuzzer has it.
static bool Finished = false;

static void StoppedEarly() {
    if (Finished) return;
    std::fflush(stdout);
    std::fputs("fuzz: the machine ended the program through exit()\n", stderr);
    std::abort();
}

int main(int Argc, char** Argv) {
    std::atexit(StoppedEarly);
    std::vector<std::filesystem::path> Files;
    for (int I = 1; I < Argc; ++I) {
        const std::filesystem::path Arg(Argv[I]);
        if (std::filesystem::is_directory(Arg)) {
            for (const auto& Entry : std::filesystem::directory_iterator(Arg))
                if (Entry.is_regular_file()) Files.push_back(Entry.path());
        } else {
            Files.push_back(Arg);
        }
    }
    std::sort(Files.begin(), Files.end());
    if (Files.empty()) {
        std::fprintf(stderr, "no corpus files given\n");
        Finished = true;
        return 1;
    }
    for (const auto& File : Files) {
        std::ifstream In(File, std::ios::binary);
        if (!In) {
            std::fprintf(stderr, "cannot read %s\n", File.c_str());
            Finished = true;
            return 1;
        }
        const std::vector<char> Bytes((std::istreambuf_iterator<char>(In)),
                                      std::istreambuf_iterator<char>());
        // A copy of its own, so a read past the end is caught as the fuzzer would.
        std::vector<uint8_t> Input(Bytes.begin(), Bytes.end());
        uint8_t* Data = Input.empty() ? nullptr : Input.data();
        LLVMFuzzerTestOneInput(Data, Input.size());
    }
    std::printf("%zu inputs ran\n", Files.size());
    Finished = true;
    return 0;
}
