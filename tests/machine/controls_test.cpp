// controls_test.cpp - the table of captioned controls the layers show.
#include "machine/controls.h"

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
