// bad_input_test.cpp - every kind of bad input a person can hand the two
// programs, and the answer each gets from the real process:
//   - a driver file that cannot be used: graphics mode stays off and the
//     first drawing call ends the program with the library's message, exit 1;
//   - a setting with a bad value, a script that cannot be read: one line on
//     standard error, exit 2, before the program starts;
//   - a malformed script: the parser's "file:line: what" on standard error,
//     exit 2, before the program starts.
// The parser's and the settings' messages themselves are checked where they
// are made (tests/platform); here the programs must pass them on unchanged.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/backend.h"
#include "machine/settings.h"
#include "script/script.h"
#include "tests/robustness/run.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

namespace {

const char* const NoGraphics = "BGI Error: Graphics not initialized (use InitGraph)\n";
const char* const Programs[] = {"dialogdemo", "placeprompt"};

// placeprompt's answer: one line, and it ends. dialogdemo's: "Okay".
const std::string PromptScript = "type D\nkey Enter\n";
const std::string DemoScript = "wait 100\nclick 105 90\n";

// The build's driver file with one line replaced.
std::string DriverWith(const std::string& From, const std::string& To) {
    std::string Text = GoodDriverText();
    const std::size_t At = Text.find(From);
    EXPECT_NE(At, std::string::npos) << From;
    return At == std::string::npos ? Text : Text.replace(At, From.size(), To);
}

// One way of putting (or not putting) something at a driver file's place.
struct DriverCase {
    const char* Name;
    std::function<void(const Scratch&, const std::string& Place)> Make;
    bool AsNobody = false;
};

std::vector<DriverCase> UnusableDrivers() {
    const auto Text = [](std::string T) {
        return [T](const Scratch& S, const std::string& Place) { S.Write(Place, T); };
    };
    const std::string Good = GoodDriverText();
    return {
        {"missing", [](const Scratch&, const std::string&) {}},
        {"a folder",
         [](const Scratch& S, const std::string& Place) { mkdir(S.Path(Place).c_str(), 0755); }},
        {"empty", Text("")},
        {"truncated", Text(Good.substr(0, Good.size() / 2))},
        {"last line cut", Text(Good.substr(0, Good.size() - 1))},
        {"wrong header", Text(DriverWith("dialogkit-driver 1", "dialogkit-driver 2"))},
        {"wrong mode", Text(DriverWith("mode 640 480 16", "mode 320 200 256"))},
        {"15 colours", Text(DriverWith("colour 15 FFFFFF\n", ""))},
        {"17 colours",
         Text(DriverWith("colour 15 FFFFFF\n", "colour 15 FFFFFF\ncolour 16 000000\n"))},
        {"binary", Text(std::string("\x7f"
                                    "ELF\x02\x01\x01\0\0\0",
                                    11))},
        {"one byte over the limit",
         Text(Good + "#" + std::string(4096 - Good.size() - 1, 'x') + "\n")},
        {"huge (a 2 GiB sparse file)",
         [](const Scratch& S, const std::string& Place) {
             S.Write(Place, GoodDriverText());
             ASSERT_EQ(truncate(S.Path(Place).c_str(), 2LL << 30), 0);
         }},
        {"unreadable",
         [](const Scratch& S, const std::string& Place) {
             S.Write(Place, GoodDriverText());
             chmod(S.Path(Place).c_str(), 0);
         },
         true},
        {"a named pipe with no writer",
         [](const Scratch& S, const std::string& Place) {
             ASSERT_EQ(mkfifo(S.Path(Place).c_str(), 0644), 0);
         }},
        {"a link to a device",
         [](const Scratch& S, const std::string& Place) {
             ASSERT_EQ(symlink("/dev/zero", S.Path(Place).c_str()), 0);
         }},
        {"a dangling link",
         [](const Scratch& S, const std::string& Place) {
             ASSERT_EQ(symlink("nowhere.drv", S.Path(Place).c_str()), 0);
         }},
    };
}

// placeprompt looks in the current folder only: every unusable file there
// leaves graphics mode off, and its first drawing call ends it with exit 1.
TEST(BadDriverFile, EveryUnusableFileEndsTheProgramWithTheGraphicsMessage) {
    {
        Scratch S; // the good file, so a refusal below means the file
        S.Write("vga16.drv", GoodDriverText());
        S.Write("s.script", PromptScript);
        ProgramRun R = RunProgramIn(S.Dir(), "placeprompt", {{"DIALOGKIT_SCRIPT", "s.script"}});
        ASSERT_EQ(R.ExitCode, 0) << R.Stdout << R.Stderr;
    }
    for (const DriverCase& C : UnusableDrivers()) {
        SCOPED_TRACE(C.Name);
        Scratch S;
        C.Make(S, "vga16.drv");
        S.Write("s.script", PromptScript);
        ProgramRun R = RunProgramIn(
            S.Dir(), "placeprompt",
            {{"DIALOGKIT_SCRIPT", "s.script"}, {"DIALOGKIT_TRACE", "trace.txt"}}, C.AsNobody);
        EXPECT_EQ(R.ExitCode, 1);
        EXPECT_EQ(R.Stdout, NoGraphics);
        // One line before it names the file, where it was looked for, and why.
        EXPECT_EQ(R.Stderr.rfind("driver file vga16.drv: vga16.drv (the current folder) ", 0), 0u)
            << R.Stderr;
        EXPECT_EQ(R.Stderr.find('\n'), R.Stderr.size() - 1) << R.Stderr;
        EXPECT_EQ(R.Trace.find("graphics on"), std::string::npos);
        EXPECT_NE(R.Trace.find("\nexit 1\n"), std::string::npos) << R.Trace;
    }
}

// dialogdemo looks in bgi first: an unusable file there is passed over for
// a good one in the current folder, and with none there the program ends.
TEST(BadDriverFile, DialogdemoFallsBackFromAnUnusableFileInBgi) {
    for (const DriverCase& C : UnusableDrivers()) {
        SCOPED_TRACE(C.Name);
        for (bool GoodBeside : {false, true}) {
            Scratch S;
            mkdir(S.Path("bgi").c_str(), 0777);
            C.Make(S, "bgi/vga16.drv");
            if (GoodBeside) S.Write("vga16.drv", GoodDriverText());
            S.Write("s.script", DemoScript);
            ProgramRun R =
                RunProgramIn(S.Dir(), "dialogdemo", {{"DIALOGKIT_SCRIPT", "s.script"}}, C.AsNobody);
            EXPECT_EQ(R.ExitCode, GoodBeside ? 0 : 1) << R.Stderr;
            EXPECT_EQ(R.Stdout, GoodBeside ? "" : NoGraphics);
        }
    }
}

// The message a bad setting gets, as the settings reader makes it.
std::string SettingMessage(const std::map<std::string, std::string>& Env) {
    SettingsRec Ignored;
    std::string Error;
    DisplayNames = BackendNames();
    const bool Good = ReadSettings(
        [&](const char* Name) -> const char* {
            auto It = Env.find(Name);
            return It == Env.end() ? nullptr : It->second.c_str();
        },
        Ignored, Error);
    EXPECT_FALSE(Good) << "not a bad setting";
    return Error;
}

// Each bad setting, in both programs: one line on standard error naming the
// variable, exit 2, nothing started (no output, no trace). Bad values of
// DIALOGKIT_DISPLAY and DIALOGKIT_MOUSE, a missing or folder script and an
// unwritable trace are run in tests/machine/process_test.cpp.
TEST(BadSettings, EachBadValueRefusesToStartWithOneLine) {
    const std::map<std::string, std::string> Bad[] = {
        {{"DIALOGKIT_HEAP", "-1"}},         {{"DIALOGKIT_HEAP", "64K"}},
        {{"DIALOGKIT_HEAP", "1073741825"}}, {{"DIALOGKIT_HEAP", "0x100000"}},
        {{"DIALOGKIT_SCALE", "0"}},         {{"DIALOGKIT_SCALE", "9"}},
        {{"DIALOGKIT_SCALE", "two"}},       {{"DIALOGKIT_SCREENSHOT", "end.bmp"}},
        {{"DIALOGKIT_SCREENSHOT", ".png"}}, {{"DIALOGKIT_DISPLAY", "HEADLESS"}},
        {{"DIALOGKIT_SIMD", "avx"}},        {{"DIALOGKIT_SIMD", " avx2"}},
    };
    for (const char* Program : Programs)
        for (const auto& Env : Bad) {
            SCOPED_TRACE(std::string(Program) + " " + Env.begin()->first + "=" +
                         Env.begin()->second);
            Scratch S;
            S.Write("vga16.drv", GoodDriverText());
            auto Run = Env;
            Run.emplace("DIALOGKIT_TRACE", "trace.txt");
            // DIALOGKIT_DISPLAY is set by the runner unless the case sets it.
            ProgramRun R = RunProgramIn(S.Dir(), Program, Run);
            EXPECT_EQ(R.ExitCode, 2);
            EXPECT_EQ(R.Stdout, "");
            EXPECT_EQ(R.Stderr, SettingMessage(Env) + "\n");
            EXPECT_EQ(access(S.Path("trace.txt").c_str(), F_OK), -1) << "the trace was opened";
        }
}

// Files named by settings that cannot be had.
TEST(BadSettings, FilesThatCannotBeReadOrWritten) {
    struct Case {
        const char* Name;
        std::map<std::string, std::string> Env;
        std::function<void(const Scratch&)> Make;
        bool AsNobody;
        const char* Message;
    };
    const Case Cases[] = {
        {"script too large",
         {{"DIALOGKIT_SCRIPT", "big.script"}},
         [](const Scratch& S) {
             S.Write("big.script", PromptScript);
             ASSERT_EQ(truncate(S.Path("big.script").c_str(), 17 << 20), 0);
         },
         false,
         "DIALOGKIT_SCRIPT: cannot read big.script: File too large\n"},
        {"script unreadable",
         {{"DIALOGKIT_SCRIPT", "locked.script"}},
         [](const Scratch& S) {
             S.Write("locked.script", PromptScript);
             chmod(S.Path("locked.script").c_str(), 0);
         },
         true,
         "DIALOGKIT_SCRIPT: cannot read locked.script: Permission denied\n"},
        {"trace is a folder",
         {{"DIALOGKIT_TRACE", "."}},
         [](const Scratch&) {},
         false,
         "DIALOGKIT_TRACE: cannot write .: Is a directory\n"},
    };
    for (const char* Program : Programs)
        for (const Case& C : Cases) {
            SCOPED_TRACE(std::string(Program) + ": " + C.Name);
            Scratch S;
            S.Write("vga16.drv", GoodDriverText());
            C.Make(S);
            ProgramRun R = RunProgramIn(S.Dir(), Program, C.Env, C.AsNobody);
            EXPECT_EQ(R.ExitCode, 2);
            EXPECT_EQ(R.Stdout, "");
            EXPECT_EQ(R.Stderr, C.Message);
        }
}

// A screenshot that cannot be written is said on standard error at the end,
// with its reason; the normal end becomes exit code 4 (tests/robustness/
// fault_test.cpp has the other output failures).
TEST(BadSettings, UnwritableScreenshotIsReportedAndTheRunEndsWithCode4) {
    Scratch S;
    S.Write("vga16.drv", GoodDriverText());
    S.Write("s.script", PromptScript);
    ProgramRun R = RunProgramIn(
        S.Dir(), "placeprompt",
        {{"DIALOGKIT_SCRIPT", "s.script"}, {"DIALOGKIT_SCREENSHOT", "no/such/end.png"}});
    EXPECT_EQ(R.ExitCode, 4);
    EXPECT_EQ(R.Stdout, "D\n");
    EXPECT_EQ(R.Stderr,
              "DIALOGKIT_SCREENSHOT: cannot write no/such/end.png: No such file or directory\n");
}

// Every command malformed in some way, in both programs: refused before the
// program starts with the parser's own message, whatever the good lines
// before it.
TEST(BadScripts, EveryMalformedCommandRefusesToStart) {
    const std::string Bad[] = {
        "jump 1 2\n",
        "move 1\n",
        "move 1 2 3\n",
        "move -1 2\n",
        "move 65536 0\n",
        "click 1 2 thumb\n",
        "click\n",
        "down\n",
        "up left right\n",
        "down 1\n",
        "key\n",
        "key Foo\n",
        "key \xE2\x82\xAC\n",
        "type\n",
        "type \xE2\x82\xAC\n",
        "type " + std::string(65, 'x') + "\n",
        "wait -5\n",
        "wait 3600001\n",
        "wait 1s\n",
        "shot a.jpg\n",
        "shot a b.png\n",
        "move 1 2\n\xFF\xFE\n",
        std::string("move 1 2\0 3\n", 12),
        "# fine\n\nclick 10 10\nwait 100\nmove 5\n",
    };
    for (const char* Program : Programs)
        for (const std::string& Text : Bad) {
            SCOPED_TRACE(std::string(Program) + ": " + Text);
            std::vector<ScriptCommand> Commands;
            std::string Message;
            ASSERT_FALSE(ParseScript(Text, "bad.script", Commands, Message));
            Scratch S;
            S.Write("vga16.drv", GoodDriverText());
            S.Write("bad.script", Text);
            ProgramRun R = RunProgramIn(
                S.Dir(), Program,
                {{"DIALOGKIT_SCRIPT", "bad.script"}, {"DIALOGKIT_TRACE", "trace.txt"}});
            EXPECT_EQ(R.ExitCode, 2);
            EXPECT_EQ(R.Stdout, "");
            EXPECT_EQ(R.Stderr, Message + "\n");
            EXPECT_EQ(access(S.Path("trace.txt").c_str(), F_OK), -1) << "the trace was opened";
        }
}

} // namespace
