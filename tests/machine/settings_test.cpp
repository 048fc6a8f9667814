// settings_test.cpp - the DIALOGKIT_ settings: defaults, good values, and a
// one-line message for every bad one.
#include "machine/settings.h"

#include <gtest/gtest.h>

#include <map>

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

namespace {

// DIALOGKIT_DISPLAY takes the names of the backends a build has; these
// tests read with the two of a build with SDL2.
bool Read(const std::map<std::string, std::string>& Env, SettingsRec& Out, std::string& Error) {
    // The list is shared by the whole process and the last test puts others in it, so it is set
    // again at each read to keep the tests independent of their order.
    DisplayNames = {"window", "headless"};
    return ReadSettings(
        [&](const char* Name) -> const char* {
            // Answers as getenv does, with null for a variable that is not set. The pointer goes
            // into Env's own string, so it is good only as long as Env lives.
            auto It = Env.find(Name);
            return It == Env.end() ? nullptr : It->second.c_str();
        },
        Out, Error);
}

// A variable set to nothing counts as not set: an empty DIALOGKIT_HEAP gives the default size, not
// 0 and not an error.
TEST(Settings, DefaultsWhenNothingOrEmptyIsSet) {
    SettingsRec S;
    std::string Error;
    ASSERT_TRUE(Read({{"DIALOGKIT_DISPLAY", ""}, {"DIALOGKIT_HEAP", ""}}, S, Error));
    EXPECT_EQ(S.Display, "");
    EXPECT_TRUE(S.Mouse);
    EXPECT_EQ(S.Heap, 524288u);
    // 0 is outside the accepted 1 to 8, so it can only mean that no scale was given.
    EXPECT_EQ(S.Scale, 0);
    EXPECT_TRUE(S.Script.empty());
    EXPECT_TRUE(S.Screenshot.empty());
    EXPECT_EQ(S.Simd, SimdLevel::Avx512); // the highest, capped at the host's when used
}

TEST(Settings, GoodValuesAreTaken) {
    SettingsRec S;
    std::string Error;
    ASSERT_TRUE(Read({{"DIALOGKIT_DISPLAY", "headless"},
                      {"DIALOGKIT_MOUSE", "none"},
                      {"DIALOGKIT_HEAP", "0"},
                      {"DIALOGKIT_SCALE", "8"},
                      {"DIALOGKIT_SCREENSHOT", "out/end.PNG"},
                      {"DIALOGKIT_TRACE", "t.txt"},
                      {"DIALOGKIT_SCRIPT", "s.script"},
                      {"DIALOGKIT_RECORD", "r.script"},
                      {"DIALOGKIT_SIMD", "avx2"}},
                     S, Error))
        << Error;
    EXPECT_EQ(S.Display, "headless");
    EXPECT_FALSE(S.Mouse);
    EXPECT_EQ(S.Heap, 0u);
    EXPECT_EQ(S.Scale, 8);
    // The ending is accepted in capitals, unlike the names of displays and SIMD levels, which must
    // match exactly.
    EXPECT_EQ(S.Screenshot, "out/end.PNG");
    EXPECT_EQ(S.Record, "r.script");
    EXPECT_EQ(S.Simd, SimdLevel::Avx2);
    // Reads into the S filled above, so the new values must replace the old. The heap size is the
    // largest accepted, 2 to the power 30; the 0 above is the smallest.
    ASSERT_TRUE(
        Read({{"DIALOGKIT_DISPLAY", "window"}, {"DIALOGKIT_HEAP", "1073741824"}}, S, Error));
    EXPECT_EQ(S.Display, "window");
    EXPECT_EQ(S.Heap, 1073741824u);
}

TEST(Settings, BadValuesNameTheVariableAndWhatItAccepts) {
    // The numbers are tried just past their limits (-1, 1073741825, 0 and 9), with a suffix, with
    // a leading blank, and with more digits than 64 bits hold, which must be refused and not wrap
    // into range. A bare ".png" is refused because no name stands before the ending.
    const std::pair<std::map<std::string, std::string>, const char*> Cases[] = {
        {{{"DIALOGKIT_DISPLAY", "Window"}},
         "DIALOGKIT_DISPLAY: 'Window' is not window or headless"},
        {{{"DIALOGKIT_DISPLAY", "sdl"}}, "DIALOGKIT_DISPLAY: 'sdl' is not window or headless"},
        {{{"DIALOGKIT_MOUSE", "yes"}}, "DIALOGKIT_MOUSE: 'yes' is not present or none"},
        {{{"DIALOGKIT_SIMD", "AVX2"}}, "DIALOGKIT_SIMD: 'AVX2' is not portable, avx2 or avx512"},
        {{{"DIALOGKIT_SIMD", "sse4"}}, "DIALOGKIT_SIMD: 'sse4' is not portable, avx2 or avx512"},
        {{{"DIALOGKIT_HEAP", "-1"}},
         "DIALOGKIT_HEAP: '-1' is not a number of bytes from 0 to 1073741824"},
        {{{"DIALOGKIT_HEAP", "64K"}},
         "DIALOGKIT_HEAP: '64K' is not a number of bytes from 0 to 1073741824"},
        {{{"DIALOGKIT_HEAP", "1073741825"}},
         "DIALOGKIT_HEAP: '1073741825' is not a number of bytes from 0 to 1073741824"},
        {{{"DIALOGKIT_HEAP", "99999999999999999999999"}},
         "DIALOGKIT_HEAP: '99999999999999999999999' is not a number of bytes from 0 to 1073741824"},
        {{{"DIALOGKIT_SCALE", "0"}}, "DIALOGKIT_SCALE: '0' is not a whole number from 1 to 8"},
        {{{"DIALOGKIT_SCALE", "9"}}, "DIALOGKIT_SCALE: '9' is not a whole number from 1 to 8"},
        {{{"DIALOGKIT_SCALE", " 2"}}, "DIALOGKIT_SCALE: ' 2' is not a whole number from 1 to 8"},
        {{{"DIALOGKIT_SCREENSHOT", "end.bmp"}},
         "DIALOGKIT_SCREENSHOT: 'end.bmp' is not a path ending in .png"},
        {{{"DIALOGKIT_SCREENSHOT", ".png"}},
         "DIALOGKIT_SCREENSHOT: '.png' is not a path ending in .png"},
    };
    for (const auto& [Env, Message] : Cases) {
        // Fresh for each case, so a message left by the one before cannot pass for this one's.
        SettingsRec S;
        std::string Error;
        EXPECT_FALSE(Read(Env, S, Error)) << Message;
        EXPECT_EQ(Error, Message);
    }
}

TEST(Settings, TheDisplayNamesTheBackendsTheBuildHas) {
    SettingsRec S;
    std::string Error;
    // Reads with the given backends and only the display set; the names feed both the check and
    // the wording of the message.
    const auto ReadDisplay = [&](std::vector<std::string_view> Names, const char* Value) {
        DisplayNames = std::move(Names);
        return ReadSettings(
            [&](const char* Name) {
                // Compared as a string, since == on two char pointers would compare addresses.
                return std::string(Name) == "DIALOGKIT_DISPLAY" ? Value : nullptr;
            },
            S, Error);
    };
    ASSERT_TRUE(ReadDisplay({"window", "page", "headless"}, "page")) << Error;
    EXPECT_EQ(S.Display, "page");
    EXPECT_FALSE(ReadDisplay({"window", "page", "headless"}, "tv"));
    // Commas part the names and "or" comes before the last; a single name, as below, stands alone.
    EXPECT_EQ(Error, "DIALOGKIT_DISPLAY: 'tv' is not window, page or headless");
    // A build without a window takes no "window".
    EXPECT_FALSE(ReadDisplay({"headless"}, "window"));
    EXPECT_EQ(Error, "DIALOGKIT_DISPLAY: 'window' is not headless");
}

} // namespace
