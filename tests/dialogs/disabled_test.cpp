// disabled_test.cpp - greyed controls: drawn in dark grey, passed over by
// the keyboard, deaf to the mouse, the default button not pressed by Enter.
#include "machine/clock.h"
#include "tests/dialogs/dialogs_fixture.h"

using namespace dialogkit;

class DisabledTest : public DialogsTest {
  protected:
    void SetUp() override {
        DialogsTest::SetUp();
        D = OpenDialog(100, 100, 500, 360, "Greyed");
        Name = AddLabel(D, 20, 26, "Name");
        F = AddField(D, 80, 300, 36, 20);
        Box = AddCheckBox(D, 20, 60, "Grid");
        R[0] = AddRadioButton(D, 20, 90, "One", 1);
        R[1] = AddRadioButton(D, 20, 110, "Two", 1);
        R[2] = AddRadioButton(D, 20, 130, "Three", 1);
        Okay = AddButton(D, 300, 200, 380, 225, "Okay");
        SetDefaultButton(D, Okay);
        SetFieldText(F, "Ada");
    }
    // True when some pixel of the control's rectangle is black.
    static bool AnyBlack(int Handle) {
        const Control* C = FindAny(Handle);
        for (int Y = 100 + C->Y1; Y <= 100 + C->Y2; ++Y)
            for (int X = 100 + C->X1; X <= 100 + C->X2; ++X)
                if (ScreenPixel(X, Y) == Black) return true;
        return false;
    }
    int D = 0, Name = 0, F = 0, Box = 0, R[3] = {}, Okay = 0;
};

// Every kind greyed shows no black (its text and marks dark grey), and its
// look comes back when it is enabled again.
TEST_F(DisabledTest, EachKindIsDrawnGreyed) {
    SetChecked(Box, true);
    FocusControl(Okay);
    const std::vector<uint8_t> Before = CaptureScreen();
    for (int Handle : {Name, F, Box, R[0], Okay}) {
        EXPECT_TRUE(AnyBlack(Handle)) << Handle;
        EnableControl(Handle, false);
        EXPECT_FALSE(IsEnabled(Handle));
        EXPECT_FALSE(AnyBlack(Handle)) << Handle;
        EXPECT_EQ(CaptureScreen(), Redrawn()) << Handle;
    }
    for (int Handle : {Name, F, Box, R[0], Okay}) EnableControl(Handle, true);
    FocusControl(Okay);
    EXPECT_EQ(CaptureScreen(), Before);
}

// Tab passes over greyed controls; greying the focused one moves the
// keyboard on; a greyed radio button is passed over by Up and Down.
TEST_F(DisabledTest, TheKeyboardPassesOverGreyedControls) {
    EnableControl(Box, false);
    EXPECT_EQ(FocusedControl(), F);
    Type("\t");
    EXPECT_EQ(FocusedControl(), R[0]);
    EnableControl(R[1], false);
    Extended(80); // Down
    EXPECT_EQ(Drain(), R[2]);
    EXPECT_FALSE(IsChecked(R[1]));
    EnableControl(R[2], false); // the focus moves on to the next: Okay
    EXPECT_EQ(FocusedControl(), Okay);
    FocusControl(Box); // greyed: refused
    EXPECT_EQ(FocusedControl(), Okay);
    for (int Handle : {F, R[0], Okay}) EnableControl(Handle, false);
    EXPECT_EQ(FocusedControl(), 0); // nothing left to take it
    EXPECT_EQ(Type("\t \r"), 0);
}

// The mouse does nothing to a greyed control; a greyed default button is
// not pressed by Enter; a control greyed while held does not act.
TEST_F(DisabledTest, GreyedControlsIgnoreTheMouseAndEnter) {
    EnableControl(Box, false);
    EXPECT_EQ(Click(126, 166), 0);
    EXPECT_FALSE(IsChecked(Box));
    EnableControl(Okay, false);
    const std::vector<uint8_t> Before = CaptureScreen();
    EXPECT_EQ(At(340, 312, 1), 0);
    EXPECT_EQ(CaptureScreen(), Before); // not sunk
    EXPECT_EQ(At(340, 312, 0), 0);
    EXPECT_EQ(Type("\r"), F); // the field's edit committed, no button
    EnableControl(Okay, true);
    EXPECT_EQ(Type("\r"), Okay);
    At(340, 312, 1);
    EnableControl(Okay, false);
    EXPECT_EQ(At(340, 312, 0), 0);
    // A list greyed while its scroll bar's arrow is held stops scrolling.
    const int List = AddListBox(D, 200, 60, 290, 160);
    for (int i = 0; i < 50; ++i) AddListItem(List, "item");
    At(381, 251, 1); // its down arrow
    EXPECT_EQ(Find(List, Kind::ListBox)->First, 1);
    EnableControl(List, false);
    dialogkit::ClockAdvanceTo(dialogkit::ClockNow() + 1000);
    At(381, 251, 1);
    At(381, 251, 0);
    EXPECT_EQ(Find(List, Kind::ListBox)->First, 1);
}

TEST_F(DisabledTest, BadHandlesDoNothing) {
    const std::vector<uint8_t> Before = CaptureScreen();
    for (int Bad : {0, -1, 99999, D}) {
        EnableControl(Bad, false);
        EXPECT_FALSE(IsEnabled(Bad));
    }
    EXPECT_EQ(CaptureScreen(), Before);
    EXPECT_TRUE(IsEnabled(Okay));
}
