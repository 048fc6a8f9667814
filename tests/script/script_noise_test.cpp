// script_noise_test.cpp - the parser against many scripts mutated from a
// good one (a fixed seed, so every run sees the same ones): it never fails
// without a one-line error and never accepts what breaks its promises.
#include <gtest/gtest.h>

#include <random>

#include "script/script.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

// Parses Text and checks the result keeps the parser's promises; the
// check the player makes (CheckScript) gives the same answer.
static void CheckPromises(std::string_view Text) {
    std::vector<ScriptCommand> Commands;
    std::string Error, Checked;
    const bool Good = ParseScript(Text, "fuzz", Commands, Error);
    if (CheckScript(Text, "fuzz", Checked) != Good || (!Good && Checked != Error)) FAIL() << Text;
    if (Good) {
        for (const ScriptCommand& C : Commands) {
            if (C.Line < 1) FAIL() << Text;
            if (C.Op == ScriptOp::Type &&
                (C.Text.empty() || ScriptTypeBytes(C.Text).size() > ScriptMaxType))
                FAIL() << Text;
            if (C.Op == ScriptOp::Wait && C.Ms > ScriptMaxWait) FAIL() << Text;
            if ((C.Op == ScriptOp::Down || C.Op == ScriptOp::Up) && (C.Button < 0 || C.Button > 2))
                FAIL() << Text;
        }
    } else if (!Commands.empty() || Error.rfind("fuzz:", 0) != 0 ||
               Error.find('\n') != std::string::npos) {
        FAIL() << Text;
    }
}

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
        CheckPromises(Text);
        if (::testing::Test::HasFailure()) return;
    }
}
