// process_test.cpp - whole runs of a small program started through
// RunProgram: the start-up calls in the trace, settings and script errors,
// and every stop path's exit code and message.
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/files.h"
namespace {

// Code is the exit status the shell passes on, or -1 when the shell itself did not exit normally.
struct RunResult {
    int Code;
    std::string Out, Err;
};

void WriteFile(const std::string& Path, const std::string& Text) {
    std::ofstream(Path, std::ios::binary) << Text;
}

// Makes one shell word of any text. Nothing is special between single quotes except the quote
// itself, so that one closes the word, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'.
std::string Quote(const std::string& S) {
    std::string Out = "'";
    for (char C : S) Out += C == '\'' ? std::string("'\\''") : std::string(1, C);
    return Out + "'";
}

// A folder of its own for each test; the probe runs there with a clean
// environment and only the settings given.
class Process : public ::testing::Test {
  protected:
    std::string Dir;

    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char Template[] = "/tmp/dialogkit-process-XXXXXX";
        ASSERT_NE(mkdtemp(Template), nullptr);
        Dir = Template;
    }
    void TearDown() override {
        // The folder of a failed test stays, with its trace, output and scripts.
        if (!HasFailure()) std::system(("rm -rf " + Quote(Dir)).c_str());
    }

    std::string Path(const std::string& Name) const { return Dir + "/" + Name; }

    // Runs the probe once through the shell and waits for it. Args goes in unquoted on purpose, so
    // that "exit 7" arrives as two arguments. Each run writes over stdin, stdout and stderr in the
    // test's folder; the last two are read back into the result, but a trace or screenshot must be
    // read before the next run.
    RunResult Run(const std::string& Args, std::map<std::string, std::string> Env,
                  const std::string& Input = "") {
        WriteFile(Path("stdin"), Input);
        std::string Command = "cd " + Quote(Dir) + " && env -i";
        // env -i drops this one too, so a sanitizer build would lose its options without the
        // hand-over.
        if (const char* Asan = std::getenv("ASAN_OPTIONS"))
            Command += " ASAN_OPTIONS=" + Quote(Asan);
        // Only the values are quoted; the names must be plain variable names.
        for (const auto& [Name, Value] : Env) Command += " " + Name + "=" + Quote(Value);
        Command += " " + Quote(PROBE_PATH) + " " + Args + " <stdin >stdout 2>stderr";
        const int Status = std::system(Command.c_str());
        RunResult R;
        R.Code = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
        R.Out = ReadWholeFile(Path("stdout"));
        R.Err = ReadWholeFile(Path("stderr"));
        return R;
    }

    // Headless with a trace into the test's folder.
    std::map<std::string, std::string> Traced(std::map<std::string, std::string> More = {}) {
        // These two replace whatever the caller put under the same names. The trace path is
        // relative, and lands in the test's folder because the command changes into it first.
        More["DIALOGKIT_DISPLAY"] = "headless";
        More["DIALOGKIT_TRACE"] = "trace.txt";
        return More;
    }
    std::string Trace() { return ReadWholeFile(Path("trace.txt")); }
};

// The registers before and after each call. In the INT 33h interface AX picks the function: 0
// resets, and its reply AX=FFFF says a driver is there, with 3 buttons in BX. That BX is still in
// the registers for the next calls. Functions 7 and 8 then set the ranges 0 to 79 (004F) and 0 to
// 24 (0018).
const char* StartUpCalls =
    "int33 AX=0000 BX=0000 CX=0000 DX=0000 -> AX=FFFF BX=0003 CX=0000 DX=0000\n"
    "int33 AX=0007 BX=0003 CX=0000 DX=004F -> AX=0007 BX=0003 CX=0000 DX=004F\n"
    "int33 AX=0008 BX=0003 CX=0000 DX=0018 -> AX=0008 BX=0003 CX=0000 DX=0018\n"
    "int33 AX=000F BX=0003 CX=0008 DX=0008 -> AX=000F BX=0003 CX=0008 DX=0008\n"
    "int33 AX=000A BX=0001 CX=0000 DX=000D -> AX=000A BX=0001 CX=0000 DX=000D\n"
    "int33 AX=0001 BX=0001 CX=0000 DX=000D -> AX=0001 BX=0001 CX=0000 DX=000D\n";

TEST_F(Process, StartUpMakesTheSixDriverCallsThenTheBodyRunsAndEndsWithZero) {
    const RunResult R = Run("start", Traced());
    EXPECT_EQ(R.Code, 0);
    EXPECT_EQ(R.Out, "");
    EXPECT_EQ(R.Err, "");
    EXPECT_EQ(Trace(), std::string(StartUpCalls) + "exit 0\n");
}

// The reset leaves AX at 0000, which means no driver, so the other five start-up calls must not
// follow.
TEST_F(Process, WithoutAMouseDriverOnlyFunctionZeroIsCalled) {
    const RunResult R = Run("start", Traced({{"DIALOGKIT_MOUSE", "none"}}));
    EXPECT_EQ(R.Code, 0);
    EXPECT_EQ(Trace(), "int33 AX=0000 BX=0000 CX=0000 DX=0000 -> AX=0000 BX=0000 CX=0000 DX=0000\n"
                       "exit 0\n");
}

// A block of 1000 takes 1008 bytes with its bookkeeping, so nine fit in 10000 (9072) and the tenth
// ends the run.
TEST_F(Process, HeapExhaustionIsRuntimeError203) {
    const RunResult R = Run("heap", Traced({{"DIALOGKIT_HEAP", "10000"}}));
    EXPECT_EQ(R.Code, 203);
    EXPECT_EQ(R.Out, "Runtime error 203: heap overflow\n");
    EXPECT_NE(Trace().find("\nexit 203\n"), std::string::npos);
}

TEST_F(Process, ConsoleLineFromStandardInputWithEchoAndEditing) {
    // Enter ends the line, so "world" is never echoed. The byte 7F works as a backspace and is
    // echoed as back, blank, back. Its literal is split before the c, which is a hex digit and
    // would otherwise be taken into the escape.
    const std::pair<const char*, const char*> Cases[] = {
        {"hello\r\nworld", "hello\n[hello]\n"},
        {"\r", "\n[]\n"},
        {"ab\x7F"
         "c\n",
         "ab\b \bc\n[ac]\n"},
    };
    for (const auto& [Input, Output] : Cases) {
        const RunResult R = Run("line", Traced(), Input);
        EXPECT_EQ(R.Code, 0) << Input;
        EXPECT_EQ(R.Out, Output);
    }
}

// With "abc" already echoed, a line end comes before the message so that it starts on a line of
// its own; with nothing echoed there is no extra line end.
TEST_F(Process, LineReadAtTheEndOfInputIsRuntimeError100) {
    RunResult R = Run("line", Traced(), "abc");
    EXPECT_EQ(R.Code, 100);
    EXPECT_EQ(R.Out, "abc\nRuntime error 100: console input ended\n");
    EXPECT_NE(Trace().find("\nexit 100\n"), std::string::npos);
    R = Run("line", Traced(), "");
    EXPECT_EQ(R.Code, 100);
    EXPECT_EQ(R.Out, "Runtime error 100: console input ended\n");
}

TEST_F(Process, KeysFromStandardInputEndWithInputEnded) {
    // CR, LF and CR LF are one Enter each; UTF-8 e acute is code page 437's 130.
    const RunResult R = Run("keys", Traced(), "a\r\n\n\rb\xC3\xA9\xE2\x82\xAC");
    // The last three bytes of the input are the euro sign, which code page 437 does not have: it
    // gives no key, and 130 is the last number printed.
    EXPECT_EQ(R.Code, 3);
    EXPECT_EQ(R.Out, "97\n13\n13\n13\n98\n130\n");
    EXPECT_EQ(R.Err, "input ended\n");
    EXPECT_NE(Trace().find("key 0x61\nkey 0x0D\n"), std::string::npos);
}

TEST_F(Process, CtrlBreakWritesCaretCAndEnds255) {
    // The break takes effect at the key read after x, so x is printed as 120 and y never is.
    WriteFile(Path("s.script"), "type x\nkey Ctrl-Break\ntype y\n");
    const RunResult R = Run("keys", Traced({{"DIALOGKIT_SCRIPT", "s.script"}}));
    EXPECT_EQ(R.Code, 255);
    EXPECT_EQ(R.Out, "120\n^C");
}

TEST_F(Process, ExitCodesPassThroughTheStopPath) {
    for (int Code : {0, 1, 7, 255}) {
        const RunResult R = Run("exit " + std::to_string(Code), Traced());
        EXPECT_EQ(R.Code, Code);
        EXPECT_EQ(Trace(), std::string(StartUpCalls) + "exit " + std::to_string(Code) + "\n");
    }
}

// After the signal the body loops without calling the machine, so the end cannot wait for a next
// call to notice it.
TEST_F(Process, TerminationSignalEndsWith255) {
    const RunResult R = Run("sigterm", Traced());
    EXPECT_EQ(R.Code, 255);
    EXPECT_NE(Trace().find("exit 255\n"), std::string::npos);
}

// Every end hands the program's buffered C++ output to standard output and
// runs its atexit handlers, with the exit code of that end. Only a main
// thread that never calls the machine again (a spin) is ended from another
// thread: its streams flushed, its handlers not run.
TEST_F(Process, EveryEndFlushesTheProgramsStreamsAndRunsItsAtexitHandlers) {
    // The heap case ends at its fourth block (4 x 1008 = 4032, over 4000), and the line case at
    // once, its input being empty. The linesig cases send SIGHUP, SIGQUIT and SIGTERM while the
    // main thread waits in a line read, so there the handlers are still expected to run.
    WriteFile(Path("break.script"), "key Ctrl-Break\n");
    struct Case {
        const char* Args;
        std::map<std::string, std::string> More;
        int Code;
        bool Handlers;
    } Cases[] = {
        {"start", {}, 0, true},
        {"exit 7", {}, 7, true},
        {"heap", {{"DIALOGKIT_HEAP", "4000"}}, 203, true},
        {"line", {}, 100, true},
        {"keys", {{"DIALOGKIT_SCRIPT", "break.script"}}, 255, true},
        {"linesig 1", {}, 255, true},
        {"linesig 3", {}, 255, true},
        {"linesig 15", {}, 255, true},
        {"spin", {}, 3, false},
        {"sigterm", {}, 255, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Args);
        // A file left by the case before would look like handlers that ran.
        unlink(Path("atexit-ran").c_str());
        auto Env = Traced(C.More);
        Env["PROBE_ENDS"] = "1";
        const RunResult R = Run(C.Args, Env);
        EXPECT_EQ(R.Code, C.Code) << R.Err;
        EXPECT_NE(R.Out.find("cout kept\n"), std::string::npos) << R.Out;
        EXPECT_EQ(access(Path("atexit-ran").c_str(), F_OK) == 0, C.Handlers);
        const std::string T = Trace();
        // Taking everything from the last "exit " on also checks that no trace line follows it.
        EXPECT_EQ(T.substr(T.rfind("exit ")), "exit " + std::to_string(C.Code) + "\n");
    }
}

TEST_F(Process, ASpinningProgramEndsAsInputEndedWithItsScreenshot) {
    const RunResult R = Run("spin", Traced({{"DIALOGKIT_SCREENSHOT", "end.png"}}));
    EXPECT_EQ(R.Code, 3);
    EXPECT_EQ(R.Err, "input ended\n");
    // These 8 bytes are the PNG signature.
    EXPECT_EQ(ReadWholeFile(Path("end.png")).substr(0, 8), "\x89PNG\r\n\x1A\n");
}

TEST_F(Process, AMousePollingProgramWithoutScriptEndsAfterAVirtualSecond) {
    const RunResult R = Run("mouse", Traced());
    EXPECT_EQ(R.Code, 3);
    // The probe starts from a last position of 1 1, so it prints the pointer once, in the middle
    // of the 640 x 480 screen, and then sees no change until the end.
    EXPECT_EQ(R.Out, "320 240 0\n");
    EXPECT_EQ(R.Err, "input ended\n");
}

TEST_F(Process, ScreenshotOnlyWhileGraphicsModeIsOn) {
    // The start body returns without entering graphics mode, so there is no screen to save.
    Run("start", Traced({{"DIALOGKIT_SCREENSHOT", "end.png"}}));
    EXPECT_EQ(access(Path("end.png").c_str(), F_OK), -1);
}

TEST_F(Process, BadSettingsAndScriptsRefuseToStartWithExit2) {
    WriteFile(Path("bad.script"), "move 1 2\nclick 1\n");
    const std::pair<std::map<std::string, std::string>, std::string> Cases[] = {
        {{{"DIALOGKIT_MOUSE", "maybe"}}, "DIALOGKIT_MOUSE: 'maybe' is not present or none\n"},
        {{{"DIALOGKIT_DISPLAY", "tv"}}, "DIALOGKIT_DISPLAY: 'tv' is not window or headless\n"},
        {{{"DIALOGKIT_SCRIPT", "bad.script"}},
         "bad.script:2: click: missing argument (click X Y [BUTTON])\n"},
        {{{"DIALOGKIT_SCRIPT", "missing.script"}},
         "DIALOGKIT_SCRIPT: cannot read missing.script: No such file or directory\n"},
        {{{"DIALOGKIT_SCRIPT", "."}}, "DIALOGKIT_SCRIPT: cannot read .: Is a directory\n"},
        {{{"DIALOGKIT_TRACE", "no/such/dir/t.txt"}},
         "DIALOGKIT_TRACE: cannot write no/such/dir/t.txt: No such file or directory\n"},
    };
    for (const auto& [Env, Message] : Cases) {
        // Env goes in without Traced, which would replace the bad display and trace values with
        // good ones.
        const RunResult R = Run("start", Env);
        EXPECT_EQ(R.Code, 2) << Message;
        EXPECT_EQ(R.Out, "");
        EXPECT_EQ(R.Err, Message);
    }
}

// The empty environment also hides the desktop's display variables, so this holds on a machine
// with a screen too.
TEST_F(Process, ExplicitWindowWithoutADisplayHasNoDisplay) {
    RunResult R = Run("display", {{"DIALOGKIT_DISPLAY", "window"}});
    EXPECT_EQ(R.Out, "0\n");
    R = Run("display", {}); // the default without a display: headless
    EXPECT_EQ(R.Out, "1\n");
}

TEST_F(Process, AReplayGivesTheSameTraceAndScreenshotsEveryTime) {
    // Shots land beside the script, not in the current folder.
    mkdir(Path("scripts").c_str(), 0755);
    // The probe prints the buttons as bits: 1 left, 2 right, 4 middle. The move to 65535 65535 is
    // clamped to the last pixel, 639 479.
    WriteFile(Path("scripts/replay.script"), "# a click, a drag with the right button, a shot\n"
                                             "click 100 200\n"
                                             "move 10 10\n"
                                             "down right\n"
                                             "move 20 30\n"
                                             "wait 50\n"
                                             "move 65535 65535\n"
                                             "up right\n"
                                             "shot mid.png\n"
                                             "click 5 6 middle\n");
    const auto Env = Traced(
        {{"DIALOGKIT_SCRIPT", "scripts/replay.script"}, {"DIALOGKIT_SCREENSHOT", "end.png"}});
    const RunResult First = Run("mouse", Env);
    // Copies, taken now because the second run writes over all three files.
    const std::string FirstTrace = Trace(), FirstMid = ReadWholeFile(Path("scripts/mid.png")),
                      FirstEnd = ReadWholeFile(Path("end.png"));
    const RunResult Second = Run("mouse", Env);
    EXPECT_EQ(First.Code, 3);
    // The click's move comes at time 0, before the first poll.
    EXPECT_EQ(First.Out, "100 200 0\n100 200 1\n100 200 0\n10 10 0\n10 10 2\n20 30 2\n"
                         "639 479 2\n639 479 0\n5 6 0\n5 6 4\n5 6 0\n");
    EXPECT_EQ(First.Err, "input ended\n");
    EXPECT_EQ(Second.Out, First.Out);
    EXPECT_EQ(Trace(), FirstTrace);
    EXPECT_EQ(ReadWholeFile(Path("scripts/mid.png")), FirstMid);
    EXPECT_EQ(ReadWholeFile(Path("end.png")), FirstEnd);
    EXPECT_FALSE(FirstMid.empty());
    EXPECT_NE(FirstMid, FirstEnd); // the middle click came after the shot
    EXPECT_NE(FirstTrace.find("script 2: click 100 200\n"), std::string::npos);
}

} // namespace
