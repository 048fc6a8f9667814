// locale_test.cpp - the programs read and write UTF-8 and code page 437 the
// same whatever locale the environment sets: none (as minimal containers and
// CI runners have) or a UTF-8 one.
#include <gtest/gtest.h>

#include <string>

#include "tests/programs/harness.h"

namespace {

struct LocaleCase {
    const char* Name;
    const char* Program;
    const char* Script; // none when empty
    const char* Stdin;  // none when null
    const char* Heap;   // DIALOGKIT_HEAP, none when null
    const char* Shows;  // what the run's outcome holds
};

// Text with every Folder in it written as "F".
std::string Masked(const std::string& Text, const std::string& Folder) {
    std::string Out;
    for (size_t At = 0; At < Text.size();) {
        if (Text.compare(At, Folder.size(), Folder) == 0) {
            Out += 'F';
            At += Folder.size();
        } else {
            Out += Text[At++];
        }
    }
    return Out;
}

// What a run left, with its scratch folder's name written as "F".
std::string Outcome(const RunResult& R) {
    std::string All = "exit " + std::to_string(R.ExitCode) + "\n--- out\n" + R.Stdout +
                      "--- err\n" + R.Stderr + "--- trace\n";
    for (const std::string& Line : R.Trace) All += Line + "\n";
    return Masked(All, R.Folder);
}

class Locale : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(Locale, NoneAndUtf8GiveTheSameRun) {
    const LocaleCase& C = GetParam();
    std::string Seen[2];
    std::optional<Picture> Shots[2];
    for (int I = 0; I < 2; ++I) {
        RunPlan Plan;
        Plan.Program = C.Program;
        Plan.Script = C.Script;
        if (C.Stdin) Plan.Stdin = C.Stdin;
        if (C.Heap) Plan.Env["DIALOGKIT_HEAP"] = C.Heap;
        if (I == 1) Plan.Env["LC_ALL"] = "C.UTF-8";
        RunResult R = RunBuilt(Plan);
        Seen[I] = Outcome(R);
        Shots[I] = R.EndShot;
    }
    EXPECT_NE(Seen[0].find(C.Shows), std::string::npos) << Seen[0];
    EXPECT_EQ(Seen[0], Seen[1]);
    ASSERT_EQ(Shots[0].has_value(), Shots[1].has_value());
    if (Shots[0]) {
        EXPECT_EQ(ComparePictures(*Shots[1], *Shots[0]), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, Locale,
    ::testing::Values(
        // Typed text: the keys and the field's glyphs.
        LocaleCase{"TypedInTheField", "dialogdemo",
                   "click 100 210\ntype d\xc3\xa9\xc3\xa0\xc2\xa3\nkey Enter\n", nullptr, nullptr,
                   "key 0x82\nkey 0x85\nkey 0x9C\n"},
        // A line on standard input: read, echoed, the keys in the trace.
        LocaleCase{"LineOnStandardInput", "placeprompt", "", "d\xc3\xa9\n", nullptr, "key 0x82\n"},
        // Messages quoting what was wrong: a script line, a setting.
        LocaleCase{"ScriptCharacter", "placeprompt", "type a\xe2\x82\xac!\n", nullptr, nullptr,
                   "U+20AC has no key"},
        LocaleCase{"ScriptCommand", "placeprompt",
                   "cl\xc3\xaf"
                   "ck 1 2\n",
                   nullptr, nullptr,
                   "unknown command 'cl\xc3\xaf"
                   "ck'"},
        LocaleCase{"SettingMessage", "placeprompt", "", "\n", "\xc3\xa9",
                   "DIALOGKIT_HEAP: '\xc3\xa9'"}),
    [](const ::testing::TestParamInfo<LocaleCase>& I) { return I.param.Name; });

} // namespace
