// dialogdemo_test.cpp - the dialog demonstration program, run headless and
// driven by input scripts.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/programs/harness.h"
#include "tests/programs/pictures.h"
#include "tests/support/files.h"

namespace {

// Every script starts with this pause, so the dialog is built before the
// first command (time 0 is when graphics mode comes on).
const std::string Settle = "wait 100\n";
const std::string PressOkay = "click 105 90\n";

RunPlan Demo(std::string Script) {
    RunPlan Plan;
    Plan.Program = "dialogdemo";
    Plan.Script = Settle + std::move(Script);
    Plan.EndShot = false;
    return Plan;
}

// Index of the trace line of script line N ("script N: ...").
size_t ScriptLine(const RunResult& R, int N) {
    return FindLine(R.Trace, "script " + std::to_string(N) + ":");
}

bool Contains(const std::vector<int>& Calls, int Function) {
    return std::find(Calls.begin(), Calls.end(), Function) != Calls.end();
}

// Mouse-driver calls from one trace line up to another.
std::vector<int> CallsBetween(const RunResult& R, size_t From, size_t To) {
    std::vector<std::string> Part(R.Trace.begin() + static_cast<long>(From),
                                  R.Trace.begin() + static_cast<long>(To));
    return MouseCalls(Part);
}

void ExpectShot(const RunResult& R, const std::string& Name, const DemoLooks& Looks) {
    std::optional<Picture> Shot = R.Shot(Name);
    ASSERT_TRUE(Shot) << Name << " was not taken";
    EXPECT_EQ(ComparePictures(*Shot, DemoScreen(Looks)), "") << Name;
}

const DemoLooks FirstScreen{};
const DemoLooks Closed{.Window = false, .Field = false};

// The dialog as built, pixel for pixel; "Okay" ends it and the text screen
// comes back.
TEST(DialogDemo, FirstScreenAndOkayEndsIt) {
    RunResult R = RunBuilt(Demo("shot first.png\n" + PressOkay));
    EXPECT_EQ(R.ExitCode, 0) << R.Stdout << R.Stderr;
    ExpectShot(R, "first.png", FirstScreen);
    size_t On = FindLine(R.Trace, "graphics on");
    size_t Off = FindLine(R.Trace, "graphics off");
    ASSERT_NE(On, std::string::npos);
    ASSERT_NE(Off, std::string::npos);
    ASSERT_FALSE(R.Trace.empty());
    EXPECT_EQ(R.Trace.back(), "exit 0");
    // Every hide is matched by a show by the time the program leaves.
    int Counter = 0;
    for (int Function : CallsBetween(R, On, Off)) {
        if (Function == 2) --Counter;
        if (Function == 1 && Counter < 0) ++Counter;
    }
    EXPECT_EQ(Counter, 0);
}

// The driver is looked for in bgi/ first, then in the current directory.
TEST(DialogDemo, DriverFromBgiOrCurrentDirectory) {
    for (DriverPlace Place : {DriverPlace::BgiDir, DriverPlace::CurrentDir}) {
        RunPlan Plan = Demo("shot first.png\n" + PressOkay);
        Plan.Driver = Place;
        RunResult R = RunBuilt(Plan);
        EXPECT_EQ(R.ExitCode, 0);
        ExpectShot(R, "first.png", FirstScreen);
    }
    RunPlan Plan = Demo(PressOkay);
    Plan.Driver = DriverPlace::Nowhere;
    RunResult R = RunBuilt(Plan);
    EXPECT_EQ(R.ExitCode, 1);
    EXPECT_EQ(R.Stdout, "BGI Error: Graphics not initialized (use InitGraph)\n");
    EXPECT_EQ(FindLine(R.Trace, "graphics on"), std::string::npos);
}

// "Okay" sinks at the press and the program ends only after the release,
// wherever the pointer is then.
TEST(DialogDemo, OkayEndsAfterTheRelease) {
    for (const char* Release : {"105 90", "500 400"}) {
        // Lines: 1 wait, 2 move, 3 down, 4 wait, 5 shot, 6 move, 7 up.
        RunResult R =
            RunBuilt(Demo(std::string("move 105 90\ndown left\nwait 500\nshot held.png\n") +
                          "move " + Release + "\nup left\n"));
        EXPECT_EQ(R.ExitCode, 0) << "released at " << Release;
        ExpectShot(R, "held.png", {.OkaySunken = true});
        size_t Up = ScriptLine(R, 7), Off = FindLine(R.Trace, "graphics off");
        ASSERT_NE(Up, std::string::npos);
        EXPECT_LT(Up, Off) << "released at " << Release;
    }
}

// "Cancel" sinks while held, comes up at the release, and the dialog goes
// on: twice pressed, and "Okay" still ends it.
TEST(DialogDemo, CancelTogglesAndTheProgramGoesOn) {
    RunResult R = RunBuilt(Demo("move 125 120\ndown left\nshot held.png\nup left\n"
                                "shot once.png\nclick 125 120\nshot twice.png\n" +
                                PressOkay));
    EXPECT_EQ(R.ExitCode, 0);
    ExpectShot(R, "held.png", {.CancelSunken = true});
    ExpectShot(R, "once.png", FirstScreen);
    ExpectShot(R, "twice.png", FirstScreen);
}

// Presses that must find nothing: the outlines of the controls, the window
// itself, left and right together, the right button alone.
struct Silent {
    const char* Name;
    const char* Input;
};

class DialogDemoSilent : public ::testing::TestWithParam<Silent> {};

TEST_P(DialogDemoSilent, NothingReacts) {
    RunResult R = RunBuilt(Demo(std::string(GetParam().Input) + "shot after.png\n" + PressOkay));
    EXPECT_EQ(R.ExitCode, 0) << R.Stderr;
    ExpectShot(R, "after.png", FirstScreen);
    // A reaction of any control starts by hiding the pointer: none may come
    // between the first press and the screenshot.
    size_t From = ScriptLine(R, 2), Shot = From;
    while (Shot != std::string::npos && R.Trace[Shot].find("shot after.png") == std::string::npos)
        Shot = FindLine(R.Trace, "script", Shot + 1);
    ASSERT_NE(From, std::string::npos);
    ASSERT_NE(Shot, std::string::npos);
    EXPECT_FALSE(Contains(CallsBetween(R, From, Shot), 2));
}

INSTANTIATE_TEST_SUITE_P(
    Presses, DialogDemoSilent,
    ::testing::Values(
        Silent{"OkayLeftEdge", "click 80 90\n"}, Silent{"OkayRightEdge", "click 130 90\n"},
        Silent{"OkayTopEdge", "click 105 80\n"}, Silent{"OkayBottomEdge", "click 105 100\n"},
        Silent{"CancelLeftEdge", "click 80 120\n"}, Silent{"CancelBottomEdge", "click 125 130\n"},
        Silent{"CloseBoxLeft", "click 35 60\n"}, Silent{"CloseBoxRight", "click 48 60\n"},
        Silent{"CloseBoxTop", "click 40 52\n"}, Silent{"CloseBoxBottom", "click 40 68\n"},
        Silent{"FieldLeft", "click 60 210\n"}, Silent{"FieldRight", "click 200 210\n"},
        Silent{"FieldTop", "click 100 200\n"}, Silent{"FieldBottom", "click 100 220\n"},
        Silent{"TitleBar", "click 300 60\n"}, Silent{"ClientArea", "click 300 250\n"},
        Silent{"BothButtonsOnOkay", "move 105 90\ndown right\ndown left\nup left\nup right\n"},
        Silent{"BothButtonsOnCloseBox", "move 41 60\ndown right\ndown left\nup left\nup right\n"},
        Silent{"BothButtonsOnField", "move 100 210\ndown right\ndown left\nup left\nup right\n"},
        Silent{"RightButtonOnField", "click 100 210 right\n"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The first pixels inside each control react: "Okay" ends the program, the
// close box closes the window, the field takes keys.
TEST(DialogDemo, InnermostCornersReact) {
    for (const char* At : {"81 81", "129 99"}) {
        RunResult R = RunBuilt(Demo(std::string("click ") + At + "\n"));
        EXPECT_EQ(R.ExitCode, 0) << "Okay at " << At << ": " << R.Stderr;
    }
    for (const char* At : {"36 53", "47 67"}) {
        RunResult R =
            RunBuilt(Demo(std::string("click ") + At + "\nshot closed.png\n" + PressOkay));
        EXPECT_EQ(R.ExitCode, 0);
        ExpectShot(R, "closed.png", Closed);
    }
    for (const char* At : {"61 201", "199 219"}) {
        RunResult R = RunBuilt(Demo(std::string("click ") + At +
                                    "\ntype ab\nkey Enter\nshot typed.png\n" + PressOkay));
        EXPECT_EQ(R.ExitCode, 0);
        ExpectShot(R, "typed.png", {.FieldKeys = "ab"});
    }
}

// The close box darkens while held; the release, even outside it, leaves the
// desktop with both buttons. Afterwards its place is dead, "Cancel" still
// works, a press at the field's place brings the field back for typing, and
// "Okay" still ends the program.
TEST(DialogDemo, CloseBoxAndAfterwards) {
    // Lines: 1 wait, 2 move, 3 down, 4 wait, 5 shot, 6 move, 7 up, 8 shot,
    // 9 click, 10 shot, 11 move, 12 down, 13 shot, 14 up, 15 click, 16 type,
    // 17 key, 18 key, 19 shot, 20 click.
    RunResult R =
        RunBuilt(Demo("move 41 60\ndown left\nwait 300\nshot held.png\n"
                      "move 300 400\nup left\nshot closed.png\n"
                      "click 41 60\nshot dead.png\n"
                      "move 125 120\ndown left\nshot cancel.png\nup left\n"
                      "click 100 210\ntype abp\nkey Backspace\nkey Enter\nshot back.png\n" +
                      PressOkay));
    EXPECT_EQ(R.ExitCode, 0) << R.Stderr;
    ExpectShot(R, "held.png", {.CloseBoxHeld = true});
    ExpectShot(R, "closed.png", Closed);
    ExpectShot(R, "dead.png", Closed);
    ExpectShot(R, "cancel.png", {.Window = false, .CancelSunken = true, .Field = false});
    // The erased "p" leaves its leftmost column: the wipe starts one pixel
    // right of the cell's left edge.
    ExpectShot(R, "back.png", {.Window = false, .FieldKeys = "abp\b"});
    size_t Press = ScriptLine(R, 9), Shot = ScriptLine(R, 10);
    ASSERT_NE(Press, std::string::npos);
    ASSERT_NE(Shot, std::string::npos);
    EXPECT_FALSE(Contains(CallsBetween(R, Press, Shot), 2)) << "a closed window's box reacted";
}

// Keys typed before the field takes keys wait for it; a Ctrl-Break during
// an edit ends the program at the next key read with "^C" and exit 255,
// graphics mode left on.
TEST(DialogDemo, TypeAheadAndCtrlBreakInTheField) {
    RunResult R = RunBuilt(Demo("type xy\nclick 100 210\nkey Enter\nshot typed.png\n" + PressOkay));
    EXPECT_EQ(R.ExitCode, 0);
    ExpectShot(R, "typed.png", {.FieldKeys = "xy"});

    RunPlan Plan = Demo("click 100 210\ntype ab\nkey Ctrl-Break\n");
    Plan.EndShot = true;
    RunResult Break = RunBuilt(Plan);
    EXPECT_EQ(Break.ExitCode, 255);
    EXPECT_NE(Break.Stdout.find("^C"), std::string::npos) << Break.Stdout;
    EXPECT_EQ(FindLine(Break.Trace, "graphics off"), std::string::npos);
    ASSERT_TRUE(Break.EndShot);
    EXPECT_EQ(ComparePictures(*Break.EndShot, DemoScreen({.FieldActive = true, .FieldKeys = "ab"})),
              "");
}

// examples/demo.script, the example script.
std::string DemoScript() {
    return ReadWholeFile(std::filesystem::path(DIALOGKIT_SOURCE_DIR) / "examples" / "demo.script");
}

// The example script, step by step.
TEST(DialogDemo, ExampleScript) {
    const std::string Script = DemoScript();
    ASSERT_FALSE(Script.empty());
    RunPlan Plan;
    Plan.Program = "dialogdemo";
    Plan.Script = Script;
    Plan.EndShot = false;
    RunResult R = RunBuilt(Plan);
    EXPECT_EQ(R.ExitCode, 0) << R.Stderr;
    ExpectShot(R, "demo-0-start.png", FirstScreen);
    ExpectShot(R, "demo-1-cancel-held.png", {.CancelSunken = true});
    ExpectShot(R, "demo-2-typing.png", {.FieldActive = true, .FieldKeys = "Helll"});
    ExpectShot(R, "demo-3-typed.png", {.FieldKeys = "Helll\bo"});
    ExpectShot(R, "demo-4-closebox-held.png", {.CloseBoxHeld = true, .FieldKeys = "Helll\bo"});
    ExpectShot(R, "demo-5-closed.png", Closed);
    ExpectShot(R, "demo-6-field-back.png", {.Window = false, .FieldKeys = "again"});
    ExpectShot(R, "demo-7-okay-held.png",
               {.Window = false, .OkaySunken = true, .FieldKeys = "again"});
    // Each shot shows its own step: no two are alike.
    const char* const Shots[] = {"demo-0-start.png",         "demo-1-cancel-held.png",
                                 "demo-2-typing.png",        "demo-3-typed.png",
                                 "demo-4-closebox-held.png", "demo-5-closed.png",
                                 "demo-6-field-back.png",    "demo-7-okay-held.png"};
    for (std::size_t I = 0; I < std::size(Shots); I++)
        for (std::size_t J = I + 1; J < std::size(Shots); J++) {
            const std::optional<Picture> A = R.Shot(Shots[I]), B = R.Shot(Shots[J]);
            if (A && B) {
                EXPECT_NE(ComparePictures(*A, *B), "") << Shots[I] << " and " << Shots[J];
            }
        }
}

// At every processor level DIALOGKIT_SIMD names (one above the host's is
// capped at it) the example script gives the same exit, trace and shots.
TEST(DialogDemo, EveryProcessorLevelDrawsTheSame) {
    RunPlan Plan;
    Plan.Program = "dialogdemo";
    Plan.Script = DemoScript();
    Plan.EndShot = false;
    const RunResult Want = RunBuilt(Plan);
    ASSERT_EQ(Want.ExitCode, 0) << Want.Stderr;
    for (const char* Level : {"portable", "avx2", "avx512"}) {
        SCOPED_TRACE(Level);
        Plan.Env["DIALOGKIT_SIMD"] = Level;
        const RunResult Got = RunBuilt(Plan);
        EXPECT_EQ(Got.ExitCode, 0) << Got.Stderr;
        EXPECT_EQ(Got.Trace, Want.Trace);
        for (const char* Shot : {"demo-0-start.png", "demo-5-closed.png", "demo-7-okay-held.png"}) {
            ASSERT_TRUE(Got.Shot(Shot) && Want.Shot(Shot)) << Shot;
            EXPECT_EQ(ComparePictures(*Got.Shot(Shot), *Want.Shot(Shot)), "") << Shot;
        }
    }
}

// Without a mouse driver the dialog is drawn, nothing reacts, and the loop
// spins without a machine call: the spin watch ends the run as the input's
// end, and a stop signal ends it too. Either stop comes from outside the
// program (the watch thread natively, the node build's main thread), and
// writes the screen as drawn and the trace's last line.
TEST(DialogDemo, WithoutMouseDriverNothingReactsAndAStopFromOutsideEndsIt) {
    struct Stop {
        int Signal, Code;
        const char* Says;
    };
    for (const Stop& S : {Stop{0, 3, "input ended"}, Stop{SIGTERM, 255, ""}}) {
        SCOPED_TRACE(S.Code);
        RunPlan Plan = Demo(PressOkay + "click 41 60\n");
        Plan.Env["DIALOGKIT_MOUSE"] = "none";
        Plan.EndShot = true;
        Plan.StopSignal = S.Signal;
        RunResult R = RunBuilt(Plan);
        EXPECT_EQ(R.ExitCode, S.Code);
        EXPECT_NE(R.Stderr.find(S.Says), std::string::npos) << R.Stderr;
        ASSERT_TRUE(R.EndShot);
        EXPECT_EQ(ComparePictures(*R.EndShot, DemoScreen(FirstScreen)), "");
        EXPECT_EQ(MouseCalls(R.Trace), std::vector<int>{0});
        ASSERT_FALSE(R.Trace.empty());
        EXPECT_EQ(R.Trace.back(), "exit " + std::to_string(S.Code));
    }
}

} // namespace
