// checkbox_test.cpp - check boxes: the mouse, the keyboard, what a pass
// and a modal run answer, captions cut to the dialog, bad handles.
#include "tests/dialogs/dialogs_fixture.h"

using namespace dialogkit;

// A dialog at (100, 100) with a check box at (20, 40) and a button.
class CheckBoxTest : public DialogsTest {
  protected:
    void SetUp() override {
        DialogsTest::SetUp();
        D = OpenDialog(100, 100, 400, 300, "Boxes");
        Box = AddCheckBox(D, 20, 40, "Show grid");
        Okay = AddButton(D, 200, 150, 280, 175, "Okay");
    }
    // The tick: black inside the box, from (121, 141) to (132, 152).
    static bool Ticked() {
        for (int Y = 142; Y < 152; ++Y)
            for (int X = 122; X < 132; ++X)
                if (ScreenPixel(X, Y) == Black) return true;
        return false;
    }
    // The focus's frame, left of the caption.
    static bool Framed() { return ScreenPixel(135, 146) == Black; }
    int D = 0, Box = 0, Okay = 0;
};

// A press on the box or on its caption toggles it at a release inside; the
// box is light grey while held; sliding off, or a press beside the caption,
// does nothing. The pass that toggles it answers it.
TEST_F(CheckBoxTest, APressOnTheBoxOrCaptionTogglesIt) {
    EXPECT_FALSE(IsChecked(Box));
    EXPECT_FALSE(Ticked());
    EXPECT_EQ(At(126, 146, 1), 0);
    EXPECT_EQ(ScreenPixel(123, 143), LightGray);
    EXPECT_EQ(At(126, 146, 0), Box);
    EXPECT_EQ(ScreenPixel(123, 143), White);
    EXPECT_TRUE(IsChecked(Box));
    EXPECT_TRUE(Ticked());
    EXPECT_EQ(Click(190, 146), Box); // the caption
    EXPECT_FALSE(IsChecked(Box));
    EXPECT_EQ(Click(126, 146, 300, 250), 0); // slid off before the release
    EXPECT_EQ(Click(260, 146), 0);           // beside the caption
    EXPECT_EQ(Click(126, 140), 0);           // its edge: strict, as every hit test
    EXPECT_FALSE(IsChecked(Box));
    EXPECT_FALSE(Ticked());
    SetChecked(Box, true);
    EXPECT_TRUE(Ticked());
    EXPECT_EQ(At(126, 146, 0), 0); // the program's own change is not reported
    EXPECT_EQ(CaptureScreen(), Redrawn());
}

// The focus shows round the caption; Space toggles the focused box, Tab
// moves on and Enter still presses the default button.
TEST_F(CheckBoxTest, SpaceTogglesTheFocusedBox) {
    EXPECT_EQ(FocusedControl(), Box);
    EXPECT_TRUE(Framed());
    EXPECT_EQ(Type(" "), Box);
    EXPECT_TRUE(IsChecked(Box));
    EXPECT_EQ(Type("x"), 0);
    SetDefaultButton(D, Okay);
    EXPECT_EQ(Type("\r"), Okay);
    Type("\t");
    EXPECT_EQ(FocusedControl(), Okay);
    EXPECT_FALSE(Framed());
    EXPECT_EQ(Type(" "), Okay);
    EXPECT_TRUE(IsChecked(Box));
    EXPECT_EQ(CaptureScreen(), Redrawn());
}

// A modal run goes on past a toggled box and ends at the button.
TEST_F(CheckBoxTest, AModalRunIsNotEndedByTheBox) {
    PlayPointer({{126, 146, 1, 3}, {126, 146, 0, 3}, {340, 262, 1, 3}, {340, 262, 0, 1}});
    EXPECT_EQ(RunDialog(D), Okay);
    EXPECT_TRUE(IsChecked(Box));
}

TEST_F(CheckBoxTest, TheTraceNamesEachToggle) {
    TestTraceStart();
    Click(126, 146);
    Type(" ");
    std::string Name = " ";
    Name += std::to_string(Box);
    Name += " \"Show grid\"\n";
    const std::string All = TestTrace();
    const size_t On = All.find("dialogs checked" + Name);
    EXPECT_NE(On, std::string::npos) << All;
    EXPECT_NE(All.find("dialogs unchecked" + Name, On), std::string::npos) << All;
    TestTraceStop();
}

// A caption of any length is cut to the dialog: in every look nothing is
// drawn right of the client area, and a press there is no press on it.
TEST_F(CheckBoxTest, ALongCaptionIsCutToTheDialog) {
    const std::vector<uint8_t> Before = CaptureScreen();
    const int Long = AddCheckBox(D, 20, 80, std::string(5000, 'W'));
    ASSERT_NE(Long, 0);
    EXPECT_EQ(Find(Long, Kind::CheckBox)->X2, ClientRight(D));
    const int X2 = 100 + ClientRight(D);
    EXPECT_EQ(ChangedOutside(Before, 120, 180, X2, 193), "");
    FocusControl(Long);
    Type(" ");
    At(126, 186, 1);
    EXPECT_EQ(ChangedOutside(Before, 115, 135, X2, 193), ""); // and the first box's frame
    EXPECT_EQ(At(126, 186, 0), Long);
    EXPECT_EQ(Click(X2 + 2, 186), 0);
    // Too near the right edge for the box itself: refused.
    EXPECT_EQ(AddCheckBox(D, int16_t(ClientRight(D) - 10), 120, "x"), 0);
}

// Bad handles and places: nothing done, 0 or false.
TEST_F(CheckBoxTest, BadHandlesDoNothing) {
    const std::vector<uint8_t> Before = CaptureScreen();
    for (int Bad : {0, -1, 99999, Okay, D}) {
        EXPECT_FALSE(IsChecked(Bad));
        SetChecked(Bad, true);
        EXPECT_FALSE(IsChecked(Bad));
        EXPECT_EQ(AddCheckBox(Bad == D ? 0 : Bad, 20, 80, "x"), 0);
    }
    EXPECT_EQ(AddCheckBox(D, -5, 80, "x"), 0);
    EXPECT_EQ(AddCheckBox(D, 20, 190, "x"), 0); // below the client area
    EXPECT_EQ(CaptureScreen(), Before);
}

// Check boxes and radio buttons are told to the machine by their captions,
// so a script's press and the recorder find them.
TEST_F(CheckBoxTest, TheMachineKnowsWhereTheyAre) {
    ShownControl Found;
    ASSERT_TRUE(FindControl("Show grid", Found));
    EXPECT_EQ(Found.Layer, "dialogs");
    EXPECT_EQ(std::vector<int>({Found.X1, Found.Y1, Found.X2, Found.Y2}),
              std::vector<int>({121, 141, 211, 152}));
    AddRadioButton(D, 20, 80, "Large", 1);
    ASSERT_TRUE(FindControl("Large", Found));
    EXPECT_EQ(std::vector<int>({Found.X1, Found.Y1}), std::vector<int>({121, 181}));
    CloseDialog(D);
    EXPECT_FALSE(FindControl("Show grid", Found));
}
