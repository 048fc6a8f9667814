// layers_test.cpp - what the layers above tell the machine: the table of the
// captioned controls they show, and their own trace lines.
#include "machine/controls.h"
#include "machine/trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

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

// Many calls at random against a plain list (each call a search and an
// erase), with gaps left and closed again and again: after every call the
// same control is found by caption and at a point, and now and then the
// whole table is the list.
TEST_F(ControlsTest, ManyCallsMatchAPlainList) {
    std::vector<ShownControl> Plain;
    const auto Table = [](const std::vector<ShownControl>& Controls) {
        std::string Out;
        char Line[96];
        for (const ShownControl& C : Controls)
            if (C.Layer == "a" || C.Layer == "b") {
                std::snprintf(Line, sizeof Line, "%s%d %d,%d-%d,%d %s\n", C.Layer.c_str(), C.Id,
                              C.X1, C.Y1, C.X2, C.Y2, C.Caption.c_str());
                Out += Line;
            }
        return Out;
    };
    // The layer and id of the topmost control of the list Wanted accepts.
    const auto Topmost = [&](auto Wanted) {
        const auto At = std::find_if(Plain.rbegin(), Plain.rend(), Wanted);
        return At == Plain.rend() ? std::string("none") : At->Layer + std::to_string(At->Id);
    };
    const std::string Captions[] = {"Okay", "Cancel", "Save", "Open", "Quit"};
    std::mt19937 Random(27);
    for (int N = 0; N < 30000; ++N) {
        const std::string Layer = Random() % 2 ? "a" : "b";
        const int Id = int(Random() % 200);
        const auto Drop = [&](const ShownControl& C) { return C.Layer == Layer && C.Id == Id; };
        const unsigned Call = Random() % 100;
        if (Call == 0) {
            ControlsGone(Layer);
            std::erase_if(Plain, [&](const ShownControl& C) { return C.Layer == Layer; });
        } else if (Call < 35) {
            ControlGone(Layer, Id);
            std::erase_if(Plain, Drop);
        } else {
            const int X = int(Random() % 600), Y = int(Random() % 440);
            const int Width = int(Random() % 50) - 5; // empty at times
            const std::string& Caption = Captions[Random() % 5];
            ControlShown(Layer, Id, X, Y, X + Width, Y + 20, Caption);
            std::erase_if(Plain, Drop);
            if (Width >= 0) Plain.push_back({Layer, Id, X, Y, X + Width, Y + 20, Caption});
        }
        const std::string& Caption = Captions[Random() % 5];
        const int X = int(Random() % 640), Y = int(Random() % 480);
        ASSERT_EQ(Named(Caption),
                  Topmost([&](const ShownControl& C) { return C.Caption == Caption; }))
            << "call " << N;
        ASSERT_EQ(At(X, Y), Topmost([&](const ShownControl& C) {
                      return X >= C.X1 && X <= C.X2 && Y >= C.Y1 && Y <= C.Y2;
                  }))
            << "call " << N;
        if (N % 1000 == 999) {
            ASSERT_EQ(Table(ShownControls()), Table(Plain)) << "call " << N;
        }
    }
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
