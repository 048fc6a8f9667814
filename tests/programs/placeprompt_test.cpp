// placeprompt_test.cpp - the placement prompt program, run headless.
#include <signal.h>

#include <gtest/gtest.h>

#include "dialogkit/toolkit.h"
#include "tests/programs/harness.h"
#include "tests/programs/pictures.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

namespace {

const char* const NoGraphics = "BGI Error: Graphics not initialized (use InitGraph)";

RunPlan Prompt(std::string Script) {
    RunPlan Plan;
    Plan.Program = "placeprompt";
    Plan.Script = std::move(Script);
    return Plan;
}

// The screen after the line: blue, with the prompt's white pixels only in
// its 256 x 8 cell row, and those spell the prompt.
TEST(PlacePrompt, ScreenShowsDesktopAndPromptAfterTheLine) {
    RunResult R = RunBuilt(Prompt("type D\nkey Enter\n"));
    EXPECT_EQ(R.ExitCode, 0) << R.Stdout << R.Stderr;
    ASSERT_TRUE(R.EndShot);
    std::vector<uint32_t> Palette;
    ASSERT_TRUE(ReadPicture(R.Folder + "/end.png", &Palette));
    EXPECT_EQ(Palette[1], 0x0000AAu);
    EXPECT_EQ(Palette[15], 0xFFFFFFu);
    int White = 0;
    for (int Y = 0; Y < PicHeight; ++Y)
        for (int X = 0; X < PicWidth; ++X) {
            uint8_t C = R.EndShot->At(X, Y);
            ASSERT_TRUE(C == CBlue || C == CWhite) << X << "," << Y << " is " << int{C};
            if (C != CWhite) continue;
            ++White;
            EXPECT_TRUE(X >= 10 && X <= 265 && Y >= 460 && Y <= 467) << X << "," << Y;
        }
    EXPECT_GT(White, 100);
    EXPECT_EQ(ComparePictures(*R.EndShot, PromptScreen()), "");
}

// Graphics mode comes on once and stays on; the program ends with 0.
TEST(PlacePrompt, LeavesGraphicsModeOn) {
    RunResult R = RunBuilt(Prompt("key Enter\n"));
    EXPECT_EQ(R.ExitCode, 0);
    EXPECT_NE(FindLine(R.Trace, "graphics on"), std::string::npos);
    EXPECT_EQ(FindLine(R.Trace, "graphics off"), std::string::npos);
    ASSERT_FALSE(R.Trace.empty());
    EXPECT_EQ(R.Trace.back(), "exit 0");
}

// Any line ends the wait, from a script or from standard input; input that
// ends before Enter stops the program with the console error.
struct LineCase {
    const char* Name;
    const char* Script; // "" for standard input
    const char* Stdin;
    int Exit;
};

class PlacePromptLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(PlacePromptLine, EndsAsTheInputSays) {
    const LineCase& C = GetParam();
    RunPlan Plan = Prompt(C.Script);
    if (!*C.Script) Plan.Stdin = C.Stdin;
    RunResult R = RunBuilt(Plan);
    EXPECT_EQ(R.ExitCode, C.Exit) << R.Stdout << R.Stderr;
    if (C.Exit == 100) {
        EXPECT_NE(R.Stdout.find("Runtime error 100: console input ended"), std::string::npos)
            << R.Stdout;
    } else {
        EXPECT_EQ(R.Stdout.find("Runtime error"), std::string::npos) << R.Stdout;
    }
    // Whatever was typed, the screen is the desktop and the prompt.
    ASSERT_TRUE(R.EndShot);
    EXPECT_EQ(ComparePictures(*R.EndShot, PromptScreen()), "");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PlacePromptLine,
    ::testing::Values(
        LineCase{"ScriptLine", "type Dialog\nkey Enter\n", "", 0},
        LineCase{"ScriptEmptyLine", "key Enter\n", "", 0},
        LineCase{"ScriptEditedLine", "type Bx\nkey Backspace\nkey Enter\n", "", 0},
        LineCase{"StdinLine", "", "Button\n", 0}, LineCase{"StdinEmptyLine", "", "\n", 0},
        LineCase{"StdinCrLf", "", "D\r\n", 0}, LineCase{"StdinNoEnter", "", "Dialog", 100},
        LineCase{"StdinEmpty", "", "", 100}, LineCase{"ScriptNoEnter", "type Dialog\n", "", 100}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The driver is looked for in the current directory only: a driver in bgi/
// does not help, and without one nothing is drawn.
TEST(PlacePrompt, DriverOnlyInBgiIsNotEnough) {
    for (DriverPlace Place : {DriverPlace::BgiDir, DriverPlace::Nowhere}) {
        RunPlan Plan = Prompt("key Enter\n");
        Plan.Driver = Place;
        RunResult R = RunBuilt(Plan);
        EXPECT_EQ(R.ExitCode, 1);
        EXPECT_EQ(R.Stdout, std::string(NoGraphics) + "\n");
        EXPECT_FALSE(R.EndShot) << "nothing may be drawn";
        EXPECT_EQ(FindLine(R.Trace, "graphics on"), std::string::npos);
    }
}

// The driver in both places: the current directory's serves.
TEST(PlacePrompt, DriverInCurrentDirectoryServes) {
    RunPlan Plan = Prompt("key Enter\n");
    Plan.Driver = DriverPlace::Both;
    RunResult R = RunBuilt(Plan);
    EXPECT_EQ(R.ExitCode, 0);
    ASSERT_TRUE(R.EndShot);
    EXPECT_EQ(ComparePictures(*R.EndShot, PromptScreen()), "");
}

// What the heap charges for one block: rounded up to 8 bytes, plus 8.
constexpr size_t HeapCost(size_t Bytes) {
    return (Bytes + 7) / 8 * 8 + 8;
}
constexpr size_t TablesCost = 2 * HeapCost(ControlSlots * sizeof(ControlRec));

// The tables come before graphics mode, the image block after it.
TEST(PlacePrompt, HeapTooSmallStopsWith203) {
    struct {
        size_t Heap;
        bool GraphicsOn;
    } Cases[] = {{0, false},
                 {HeapCost(ControlSlots * sizeof(ControlRec)) + 100, false},
                 {TablesCost - 1, false},
                 {TablesCost + 100, true}};
    for (const auto& C : Cases) {
        RunPlan Plan = Prompt("key Enter\n");
        Plan.Env["DIALOGKIT_HEAP"] = std::to_string(C.Heap);
        RunResult R = RunBuilt(Plan);
        EXPECT_EQ(R.ExitCode, 203) << "heap " << C.Heap;
        EXPECT_EQ(R.Stdout, "Runtime error 203: heap overflow\n") << "heap " << C.Heap;
        EXPECT_EQ(FindLine(R.Trace, "graphics on") != std::string::npos, C.GraphicsOn)
            << "heap " << C.Heap;
        // Stopped after graphics mode: the desktop is there, the prompt not.
        if (C.GraphicsOn) {
            ASSERT_TRUE(R.EndShot);
            EXPECT_EQ(ComparePictures(*R.EndShot, Filled(CBlue)), "");
        }
    }
}

// Enough for the tables and the region's image, though not for the
// whole-screen image: the program runs through.
TEST(PlacePrompt, ImageBlockNeedsOnlyTheRegion) {
    RunPlan Plan = Prompt("key Enter\n");
    // The 21 x 21 region in the library's planar image format: a 4-byte
    // header, then per row four planes of 3 bytes.
    constexpr size_t RegionImage = 4 + 21 * 4 * 3;
    Plan.Env["DIALOGKIT_HEAP"] = std::to_string(TablesCost + HeapCost(RegionImage));
    RunResult R = RunBuilt(Plan);
    EXPECT_EQ(R.ExitCode, 0) << R.Stdout;
    ASSERT_TRUE(R.EndShot);
    EXPECT_EQ(ComparePictures(*R.EndShot, PromptScreen()), "");
}

// With a mouse driver, start-up configures it and InitToolkit's one hide
// and one show are the only calls in graphics mode; without one, only the
// detection call reaches the interrupt, and the screen is the same.
TEST(PlacePrompt, MouseCallsWithAndWithoutDriver) {
    RunResult With = RunBuilt(Prompt("key Enter\n"));
    EXPECT_EQ(With.ExitCode, 0);
    size_t On = FindLine(With.Trace, "graphics on");
    ASSERT_NE(On, std::string::npos);
    std::vector<int> Before = MouseCalls(With.Trace), After = MouseCalls(With.Trace, On);
    Before.resize(Before.size() - After.size());
    ASSERT_FALSE(Before.empty());
    EXPECT_EQ(Before.front(), 0);
    EXPECT_EQ(Before.back(), 1) << "InitMouse ends by showing the pointer";
    EXPECT_EQ(After, (std::vector<int>{2, 1}));

    RunPlan Plan = Prompt("key Enter\n");
    Plan.Env["DIALOGKIT_MOUSE"] = "none";
    RunResult Without = RunBuilt(Plan);
    EXPECT_EQ(Without.ExitCode, 0);
    EXPECT_EQ(MouseCalls(Without.Trace), std::vector<int>{0});
    ASSERT_TRUE(Without.EndShot);
    EXPECT_EQ(ComparePictures(*Without.EndShot, PromptScreen()), "");
}

// A long input with no Enter, standard output read as it comes: every byte
// is read and echoed in order, and the input's end stops the program as any
// unfinished line does. The node build passes both through rings of 64 KiB,
// which go round a few times; the one odd byte first puts a 3-byte echo
// across the output ring's end.
TEST(PlacePrompt, ALongInputIsReadAndEchoedWhole) {
    constexpr int Pairs = 100000;
    std::string Typed = "x", Echo = "x";
    for (int I = 0; I < Pairs; I++) Typed += "a\b", Echo += "a\b \b";
    Echo += "\nRuntime error 100: console input ended\n";
    RunPlan Plan = Prompt("");
    Plan.Stdin = Typed;
    RunResult R = RunBuilt(Plan);
    EXPECT_EQ(R.ExitCode, 100) << R.Stderr;
    EXPECT_EQ(R.Stdout.size(), Echo.size());
    EXPECT_TRUE(R.Stdout == Echo) << "not the echo of every byte, in order";
}

// What the program does not read of its standard input is left to whoever
// reads it next, byte for byte as the native program leaves it (it reads a
// byte at a time): what follows the line (an Enter ends it, so the LF of a
// CR LF is left), also after a line longer than any read ahead, and nothing
// of an input that ends first; through a file, a pipe and a socket. The
// build under test (the node build's, with DIALOGKIT_TEST_PROGRAMS) is
// compared with the native program in the same test.
TEST(PlacePrompt, LeavesWhatItDoesNotReadToTheNextReader) {
    std::string Long = "x";
    for (int I = 0; I < 75000; I++) Long += "a\b";
    const std::string Rest = "rest\nmore \xC3\xA9\n";
    struct {
        const char* Name;
        std::string Typed;
        size_t Taken;
        int Exit;
    } Cases[] = {{"line", "B\n" + Rest, 2, 0},
                 {"CR LF", "Bu\xC3\xA9\r\n" + Rest, 5, 0},
                 {"long line", Long + "\n" + Rest, Long.size() + 1, 0},
                 {"no Enter", "Dialog", 6, 100}};
    using Through = RunPlan::Through;
    for (const auto& C : Cases)
        for (Through Way : {Through::File, Through::Pipe, Through::Socket}) {
            SCOPED_TRACE(std::string(C.Name) + (Way == Through::File   ? " from a file"
                                                : Way == Through::Pipe ? " through a pipe"
                                                                       : " through a socket"));
            RunPlan Plan = Prompt("");
            Plan.Stdin = C.Typed;
            Plan.StdinThrough = Way;
            Plan.EndShot = Plan.Trace = false;
            const RunResult R = RunBuilt(Plan);
            Plan.Native = true;
            const RunResult Native = RunBuilt(Plan);
            EXPECT_EQ(R.ExitCode, C.Exit) << R.Stderr;
            EXPECT_EQ(Native.ExitCode, C.Exit) << Native.Stderr;
            EXPECT_EQ(Native.StdinLeft, C.Typed.substr(C.Taken));
            EXPECT_TRUE(R.StdinLeft == Native.StdinLeft)
                << R.StdinLeft.size() << " bytes left, not " << Native.StdinLeft.size();
            EXPECT_TRUE(R.Stdout == Native.Stdout) << "not the native echo";
        }
}

// Standard output a pipe nobody reads: the echo of a long input (a typed
// character and its rubout, 4 bytes for 2) soon fills it, and the program
// waits in its write, as long as it takes; that is no spin, so the run goes
// on until a stop signal ends it. What reached the pipe is the echo's
// start, in order (the node build's output ring keeps what did not fit).
TEST(PlacePrompt, WaitsForAFullStandardOutputUntilAStopSignal) {
    constexpr int Pairs = 100000;
    std::string Typed, Echo;
    for (int I = 0; I < Pairs; I++) Typed += "a\b", Echo += "a\b \b";
    RunPlan Plan = Prompt("");
    Plan.Stdin = Typed;
    Plan.StdoutPipeBytes = 4096;
    Plan.StopSignal = SIGTERM;
    Plan.StopLaterMs = 2500; // beyond the spin watch's 2 s
    RunResult R = RunBuilt(Plan);
    EXPECT_EQ(R.ExitCode, 255) << R.Stderr;
    EXPECT_EQ(R.Stderr.find("input ended"), std::string::npos) << R.Stderr;
    EXPECT_GE(R.Stdout.size(), 4096u);
    EXPECT_LT(R.Stdout.size(), Echo.size());
    EXPECT_EQ(Echo.compare(0, R.Stdout.size(), R.Stdout), 0) << "not the echo's start";
    // What the program took of its input (a file) is gone, and no more: the
    // rest is the input's end, and the echo of what it took (4 bytes for 2)
    // is what reached the pipe and what waits to be written (the stuck
    // write's few bytes; in the node build, also up to its output ring's
    // 64 KiB).
    const size_t Taken = Typed.size() - R.StdinLeft.size();
    EXPECT_EQ(Typed.compare(Taken, std::string::npos, R.StdinLeft), 0) << "not the input's end";
    EXPECT_GE(2 * Taken, R.Stdout.size());
    EXPECT_LE(2 * Taken, R.Stdout.size() + 65536 + 8) << "took " << Taken << " bytes";
}

// Standard input open and silent (a terminal nobody types at), a pipe or a
// socket: the line read waits, for as long as it takes (beyond the spin
// watch's 2 s: a read that waits is no spin), and a stop signal ends it at
// once as a stop ends any run, with the screen as drawn and the trace's
// last line.
TEST(PlacePrompt, AStopSignalEndsTheWaitForALine) {
    for (RunPlan::Through Way : {RunPlan::Through::Pipe, RunPlan::Through::Socket}) {
        SCOPED_TRACE(Way == RunPlan::Through::Pipe ? "a pipe" : "a socket");
        RunPlan Plan = Prompt("");
        Plan.StdinSilent = true;
        Plan.StdinThrough = Way;
        Plan.StopSignal = SIGTERM;
        Plan.StopLaterMs = 2500;
        RunResult R = RunBuilt(Plan);
        EXPECT_EQ(R.ExitCode, 255) << R.Stderr;
        ASSERT_TRUE(R.EndShot);
        EXPECT_EQ(ComparePictures(*R.EndShot, PromptScreen()), "");
        ASSERT_FALSE(R.Trace.empty());
        EXPECT_EQ(R.Trace.back(), "exit 255");
    }
}

} // namespace
