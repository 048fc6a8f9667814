// modal_test.cpp - RunDialog and MessageBox.
#include "tests/dialogs/dialogs_fixture.h"

using namespace dialogkit;

// In a modal run only its dialog answers: a press on another one neither
// raises it nor presses its button; the run ends with a button of its own.
TEST_F(DialogsTest, OnlyTheModalDialogAnswers) {
    int Other = OpenDialog(20, 20, 300, 200, "Other");
    int OtherButton = AddButton(Other, 20, 40, 100, 70, "Other");
    int D = OpenDialog(250, 150, 550, 350, "Modal");
    int Okay = AddButton(D, 20, 140, 100, 170, "Okay");
    (void)OtherButton;
    // A click on Other's button, then one on the modal Okay.
    PlayPointer({{61, 81, 1, 3}, {61, 81, 0, 3}, {290, 310, 1, 3}, {290, 310, 0, 1}});
    EXPECT_EQ(RunDialog(D), Okay);
    EXPECT_EQ(TopDialog(), D);
    // Keys: Escape with no cancel button closes it, the run answers the dialog.
    TestPushKeys("\x1b");
    EXPECT_EQ(RunDialog(D), D);
    EXPECT_EQ(TopDialog(), Other);
    // A lower dialog run modally comes to the top first.
    int Top = OpenDialog(0, 0, 100, 100, "Top");
    int B = AddButton(Other, 120, 40, 200, 70, "Go");
    TestPushKeys("\t\r"); // Tab to Go (the second button), Enter presses it
    EXPECT_EQ(RunDialog(Other), B);
    EXPECT_EQ(TopDialog(), Other);
    (void)Top;
}

// A message box: centred, the default first and the cancel last; the
// screen under it comes back as it was, the program's own pixels too.
TEST_F(DialogsTest, AMessageBoxAnswersAndLeavesTheScreenAsItWas) {
    int D = OpenDialog(50, 50, 350, 250, "Under");
    AddButton(D, 20, 40, 100, 70, "B");
    for (int X = 0; X < ScreenWidth; X += 3) VideoFramebuffer()[240 * ScreenWidth + X] = Yellow;
    const std::vector<uint8_t> Before = CaptureScreen();
    const struct {
        const char* Keys;
        const char* Buttons;
        int Answer;
    } Cases[] = {{"\r", "Yes|No|Cancel", 1},
                 {"\x1b", "Yes|No|Cancel", 3},
                 {"\t\r", "Yes|No|Cancel", 2},
                 {" ", "", 1},
                 {"\x1b", "Okay", 1}};
    for (const auto& C : Cases) {
        TestPushKeys(C.Keys);
        EXPECT_EQ(MessageBox("Question",
                             "A text long enough to be wrapped onto more than one line of the box, "
                             "as a user would write it.\nAnd a second paragraph.",
                             C.Buttons),
                  C.Answer)
            << C.Keys << " " << C.Buttons;
        EXPECT_EQ(CaptureScreen(), Before) << C.Keys << " " << C.Buttons;
        EXPECT_EQ(TopDialog(), D);
    }
}

// The box is centred and draws its text and its buttons; the close box
// answers 0.
TEST_F(DialogsTest, AMessageBoxIsCentredAndItsCloseBoxAnswersZero) {
    // The box of one short line and one button: find its frame while it is
    // open by running it with the pointer on its close box.
    const std::vector<uint8_t> Before = CaptureScreen();
    TestTraceStart();
    // Width 160 (its smallest), height 21 + 16 + 12 + 16 + 24 + 16 = 105.
    const int X1 = (639 - 160) / 2, Y1 = (479 - 105) / 2;
    PlayPointer({{uint16_t(X1 + 10), uint16_t(Y1 + 10), 1, 3},
                 {uint16_t(X1 + 10), uint16_t(Y1 + 10), 0, 1}});
    EXPECT_EQ(MessageBox("Note", "Saved.", "Okay"), 0);
    EXPECT_NE(TestTrace().find("dialogs closed"), std::string::npos);
    TestTraceStop();
    EXPECT_EQ(CaptureScreen(), Before);
}

// A button or close box of another dialog held down when a modal run
// begins is let go and drawn risen: the screen stays the scene, under the
// message box too (its text wide enough for the box to cover the button).
TEST_F(DialogsTest, APressHeldIntoAModalRunIsLetGoAndRisen) {
    const int D = OpenDialog(100, 80, 500, 300, "Under");
    AddButton(D, 20, 150, 100, 175, "Held");
    const std::string Wide(56, 'w');
    for (const int X : {140, 110}) { // the button, then the close box
        const int Y = X == 140 ? 240 : 90;
        PlayPointer({{uint16_t(X), uint16_t(Y), 1, 1000000}});
        PollDialogs();
        TestPushKeys("\r");
        EXPECT_EQ(MessageBox("Note", Wide, "Okay"), 1);
        EXPECT_EQ(CaptureScreen(), Redrawn()) << X;
    }
    EXPECT_EQ(TopDialog(), D);
}

// A dialog dragged by its title bar when a modal run begins stays where it
// was dragged, and the machine knows its buttons there, as after the
// release.
TEST_F(DialogsTest, ADragHeldIntoAModalRunLeavesItsButtonsKnownWhereTheyAre) {
    const int D = OpenDialog(50, 50, 350, 250, "Dragged");
    AddButton(D, 20, 40, 100, 70, "Save");
    OpenDialog(300, 200, 600, 400, "Other");
    At(200, 60, 1);  // the title bar, 150 right of the corner and 10 down
    At(250, 110, 1); // the corner at (100, 100)
    PlayPointer({{250, 110, 1, 1000000}});
    TestPushKeys("\r");
    EXPECT_EQ(MessageBox("Note", "Held.", "Okay"), 1);
    EXPECT_EQ(Find(D, Kind::Dialog)->X1, 100);
    ShownControl Found;
    ASSERT_TRUE(FindControl("Save", Found));
    EXPECT_EQ(std::vector<int>({Found.X1, Found.Y1}), std::vector<int>({121, 141}));
    EXPECT_EQ(CaptureScreen(), Redrawn());
}
