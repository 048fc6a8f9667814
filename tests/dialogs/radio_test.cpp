// radio_test.cpp - radio groups: one chosen in each, the mouse, Up and
// Down within a group, Tab from group to group, the program's own setting.
#include "tests/dialogs/dialogs_fixture.h"

using namespace dialogkit;

// A check box, a group of three colours, a group of two sizes, a button.
class RadioTest : public DialogsTest {
  protected:
    void SetUp() override {
        DialogsTest::SetUp();
        D = OpenDialog(100, 100, 500, 360, "Radios");
        Grid = AddCheckBox(D, 20, 40, "Grid");
        for (int i = 0; i < 3; ++i)
            Colour[i] = AddRadioButton(D, 20, int16_t(70 + 20 * i), Names[i], 7);
        for (int i = 0; i < 2; ++i)
            Size[i] = AddRadioButton(D, 200, int16_t(70 + 20 * i), i ? "Large" : "Small", 0);
        Okay = AddButton(D, 300, 200, 380, 225, "Okay");
    }
    // Where a press on colour I lands, and whether its dot shows.
    static int ColourY(int I) { return 176 + 20 * I; }
    static bool Dotted(int I) { return ScreenPixel(126, ColourY(I)) == Black; }
    std::vector<bool> Chosen() const {
        return {IsChecked(Colour[0]), IsChecked(Colour[1]), IsChecked(Colour[2]),
                IsChecked(Size[0]), IsChecked(Size[1])};
    }
    const char* Names[3] = {"Red", "Green", "Blue"};
    int D = 0, Grid = 0, Colour[3] = {}, Size[2] = {}, Okay = 0;
};

// The first of each group starts chosen; a click chooses another and
// clears the rest of its group only; a click on the chosen one is no
// change. A modal run goes on past them.
TEST_F(RadioTest, AClickChoosesOneOfItsGroup) {
    EXPECT_EQ(Chosen(), (std::vector<bool>{true, false, false, true, false}));
    EXPECT_TRUE(Dotted(0));
    EXPECT_EQ(Click(126, ColourY(2)), Colour[2]);
    EXPECT_EQ(Chosen(), (std::vector<bool>{false, false, true, true, false}));
    EXPECT_FALSE(Dotted(0));
    EXPECT_TRUE(Dotted(2));
    EXPECT_EQ(Click(140, ColourY(2)), 0); // its caption: chosen already
    EXPECT_EQ(Click(306, 176 + 20), Size[1]);
    EXPECT_EQ(Chosen(), (std::vector<bool>{false, false, true, false, true}));
    EXPECT_EQ(CaptureScreen(), Redrawn());
    PlayPointer({{126, uint16_t(ColourY(1)), 1, 3},
                 {126, uint16_t(ColourY(1)), 0, 3},
                 {440, 310, 1, 3},
                 {440, 310, 0, 1}});
    EXPECT_EQ(RunDialog(D), Okay);
    EXPECT_EQ(Chosen(), (std::vector<bool>{false, true, false, false, true}));
}

// Tab stops once in a group, at its chosen radio button; Up and Down
// (and Left and Right) choose within the group, round its ends, and the
// pass answers the radio button chosen.
TEST_F(RadioTest, TabGoesFromGroupToGroupAndArrowsWithinOne) {
    Click(126, ColourY(1)); // Green chosen and focused
    FocusControl(Grid);
    const int Order[] = {Colour[1], Size[0], Okay, Grid, Colour[1]};
    for (int Want : Order) {
        Type("\t");
        EXPECT_EQ(FocusedControl(), Want);
    }
    const struct {
        uint8_t Scan;
        int Index; // of the colour chosen after it
    } Steps[] = {{80, 2}, {80, 0}, {72, 2}, {75, 1}, {77, 2}};
    for (const auto& S : Steps) {
        Extended(S.Scan);
        EXPECT_EQ(Drain(), Colour[S.Index]) << int(S.Scan);
        EXPECT_EQ(FocusedControl(), Colour[S.Index]);
        EXPECT_TRUE(IsChecked(Colour[S.Index]));
    }
    EXPECT_EQ(Chosen(), (std::vector<bool>{false, false, true, true, false}));
    Extended(15); // Shift+Tab back to the check box
    Drain();
    EXPECT_EQ(FocusedControl(), Grid);
    EXPECT_EQ(CaptureScreen(), Redrawn());
}

// The program sets a radio button: its group follows, nothing reported,
// no trace line. Turning the chosen one off leaves its group with none.
TEST_F(RadioTest, SetCheckedChoosesWithoutAReport) {
    TestTraceStart();
    SetChecked(Colour[2], true);
    EXPECT_EQ(Chosen(), (std::vector<bool>{false, false, true, true, false}));
    SetChecked(Colour[2], false);
    EXPECT_EQ(Chosen(), (std::vector<bool>{false, false, false, true, false}));
    EXPECT_EQ(At(10, 10, 0), 0);
    EXPECT_EQ(TestTrace().find("dialogs chosen"), std::string::npos);
    Click(126, ColourY(0));
    const std::string Want = "dialogs chosen " + std::to_string(Colour[0]) + " \"Red\"";
    EXPECT_NE(TestTrace().find(Want), std::string::npos) << TestTrace();
    TestTraceStop();
    // A radio button added to a group whose others are greyed is not its
    // first: the group keeps one chosen.
    EnableControl(Size[0], false);
    EnableControl(Size[1], false);
    const int Third = AddRadioButton(D, 200, 110, "Huge", 0);
    EXPECT_FALSE(IsChecked(Third));
    EXPECT_TRUE(IsChecked(Size[0]));
    EXPECT_EQ(AddRadioButton(0, 20, 40, "x", 1), 0);
    EXPECT_EQ(AddRadioButton(D, 20, 250, "x", 1), 0); // below the client area
    EXPECT_EQ(CaptureScreen(), Redrawn());
}
