// layers_test.cpp - what the layers above tell the machine: the table of the
// captioned controls they show, and their own trace lines.
#include "machine/controls.h"
#include "machine/trace.h"

#include <gtest/gtest.h>

using namespace dialogkit;

class ControlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ControlsGone("a");
        ControlsGone("b");
    }
    void TearDown() override { SetUp(); }
    // The layer and id of the control found, "none" when none is.
    static std::string Named(std::string_view Caption) {
        ShownControl C;
        return FindControl(Caption, C) ? C.Layer + std::to_string(C.Id) : "none";
    }
    static std::string At(int X, int Y) {
        ShownControl C;
        return ControlAt(X, Y, C) ? C.Layer + std::to_string(C.Id) : "none";
    }
};

// The one shown last is on top; showing one again brings it to the top;
// a gone one is never found; captions match without blanks at either end.
TEST_F(ControlsTest, TopmostByCaption) {
    ControlShown("a", 1, 10, 10, 50, 30, "Okay");
    ControlShown("b", 1, 20, 20, 60, 40, " Okay ");
    ControlShown("a", 2, 0, 0, 5, 5, "Cancel");
    EXPECT_EQ(Named("Okay"), "b1");
    EXPECT_EQ(Named("  Okay"), "b1");
    ControlShown("a", 1, 10, 10, 50, 30, "Okay");
    EXPECT_EQ(Named("Okay"), "a1");
    ControlGone("a", 1);
    EXPECT_EQ(Named("Okay"), "b1");
    ControlsGone("b");
    EXPECT_EQ(Named("Okay"), "none");
    EXPECT_EQ(Named("okay"), "none"); // captions are matched exactly
    EXPECT_EQ(Named("Cancel"), "a2");
    EXPECT_EQ(Named(""), "none");
}

// The area holds both corners; where two overlap the topmost is found; an
// empty area is not noted (and replaces what the id had).
TEST_F(ControlsTest, AtAPoint) {
    ControlShown("a", 1, 10, 10, 50, 30, "One");
    ControlShown("a", 2, 40, 20, 80, 60, "Two");
    const struct {
        int X, Y;
        const char* Found;
    } Cases[] = {{10, 10, "a1"},   {50, 30, "a2"}, {45, 15, "a1"},  {9, 10, "none"},
                 {51, 19, "none"}, {80, 60, "a2"}, {81, 60, "none"}};
    for (const auto& C : Cases) EXPECT_EQ(At(C.X, C.Y), C.Found) << C.X << "," << C.Y;
    ControlShown("a", 2, 40, 20, 39, 60, "Two");
    EXPECT_EQ(At(60, 40), "none");
    EXPECT_EQ(Named("Two"), "none");
}

// A layer's line goes in order with the machine's, and never ends a run of
// repeated mouse-driver lines: without it, the trace is as it was.
TEST(LayerTrace, InOrderAndLeavesTheRepeatRunAlone) {
    TraceCaptureStart();
    TraceLine("key 0x41");
    LayerTraceLine("toolkit", "redraw");
    for (int I = 0; I < 10003; ++I) {
        TraceLine("int33 same");
        if (I == 5000) LayerTraceLine("dialogs", "list 1 shown");
    }
    TraceLine("exit 0");
    const std::string Trace = TraceCaptured();
    TraceCaptureStop();
    std::string Expected = "key 0x41\ntoolkit redraw\n";
    for (int I = 0; I < 10000; ++I) {
        Expected += "int33 same\n";
        if (I == 5000) Expected += "dialogs list 1 shown\n";
    }
    Expected += "repeat 3\nexit 0\n";
    EXPECT_EQ(Trace, Expected);
}

// Captions and texts as a trace line shows them.
TEST(LayerTrace, Quoted) {
    const struct {
        std::string_view Text;
        const char* Shown;
    } Cases[] = {{"Okay", "\"Okay\""},
                 {"", "\"\""},
                 {"say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""},
                 {std::string_view("a\0\x1B\x7F\x82", 5), "\"a\\x00\\x1B\\x7F\\x82\""}};
    for (const auto& C : Cases) EXPECT_EQ(TraceQuoted(C.Text), C.Shown);
}
