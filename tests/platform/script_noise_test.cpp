// script_noise_test.cpp - the parser against many scripts mutated from a
// good one (a fixed seed, so every run sees the same ones): it never fails
// without a one-line error and never accepts what breaks its promises.
#include <gtest/gtest.h>

#include <random>

#include "platform/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size);

TEST(ScriptNoise, MutatedScriptsKeepTheParsersPromises) {
    const std::string Seed = "# demo\nclick 125 120\nmove 41 60\ndown left\nup left\n"
                             "type Hello \xC3\xA9\nkey Backspace\nkey Ctrl-Break\nwait 250\n"
                             "shot a.png\nclick 1 2 middle\n";
    std::mt19937 Random(20261222);
    const char Pieces[] = " \t\n\r#-09azAZ.\xC3\xA9\xFF\x01";
    for (int Round = 0; Round < 20000; Round++) {
        std::string Text = Seed;
        const int Edits = 1 + static_cast<int>(Random() % 6);
        for (int E = 0; E < Edits; E++) {
            const std::size_t At = Random() % (Text.size() + 1);
            switch (Random() % 3) {
            case 0:
                Text.insert(At, 1, Pieces[Random() % (sizeof Pieces - 1)]);
                break;
            case 1:
                if (At < Text.size()) Text.erase(At, 1 + Random() % 8);
                break;
            default:
                if (At < Text.size()) Text[At] = static_cast<char>(Random() % 256);
                break;
            }
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(Text.data()), Text.size());
    }
}
