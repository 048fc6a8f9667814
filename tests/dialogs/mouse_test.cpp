// mouse_test.cpp - buttons, the title bar, raising, the close box, and the
// repaints drawn from the scene.
#include <cstdio>

#include "tests/dialogs/dialogs_fixture.h"

using namespace dialogkit;

// A button sinks while held inside, rises when the pointer slides off and
// sinks again when it comes back; it acts only at a release inside.
TEST_F(DialogsTest, AButtonActsAtAReleaseInside) {
    int D = OpenDialog(100, 100, 400, 300, "D");
    int B = AddButton(D, 20, 40, 100, 70, "Push");
    AddButton(D, 120, 40, 200, 70, "Other");                            // so B is not alone
    const int X = 160, Y = 155;                                         // inside B on the screen
    const auto Sunk = [] { return ScreenPixel(120, 140) == DarkGray; }; // its top-left corner
    EXPECT_FALSE(Sunk());
    EXPECT_EQ(At(X, Y, 1), 0);
    EXPECT_TRUE(Sunk());
    EXPECT_EQ(At(300, 250, 1), 0); // slid off
    EXPECT_FALSE(Sunk());
    EXPECT_EQ(At(X, Y, 1), 0); // back on
    EXPECT_TRUE(Sunk());
    EXPECT_EQ(At(X, Y, 0), B);
    EXPECT_FALSE(Sunk());
    EXPECT_EQ(Click(X, Y, 300, 250), 0); // released off it: nothing
    EXPECT_EQ(Click(120, 140), 0);       // on its edge: no hit, as the toolkit's test
    EXPECT_EQ(Click(121, 141), B);
    EXPECT_EQ(CaptureScreen(), Redrawn());
}

// A press on the title bar drags the dialog: it follows the pointer, kept
// on the screen, and the screen is the scene at every step; nothing outside
// the old and new places is touched.
TEST_F(DialogsTest, TheTitleBarDragsTheDialog) {
    int Under = OpenDialog(50, 50, 350, 250, "Under");
    AddButton(Under, 20, 40, 100, 70, "B");
    int D = OpenDialog(200, 150, 500, 350, "Drag");
    AddField(D, 20, 200, 40, 10);
    VideoFramebuffer()[5 * ScreenWidth + 600] = Red; // the program's own pixel
    At(300, 160, 1);
    const int Steps[][2] = {{310, 170}, {280, 120}, {100, 60}, {0, 0}, {639, 479}, {400, 300}};
    for (const auto& S : Steps) {
        At(S[0], S[1], 1);
        const Control* C = Find(D, Kind::Dialog);
        int Want1 = std::clamp(S[0] - 100, 0, 639 - 300),
            Want2 = std::clamp(S[1] - 10, 0, 479 - 200);
        EXPECT_EQ(C->X1, Want1) << S[0];
        EXPECT_EQ(C->Y1, Want2) << S[1];
        std::vector<uint8_t> Now = CaptureScreen();
        EXPECT_EQ(Now[5 * ScreenWidth + 600], Red);
        Now[5 * ScreenWidth + 600] = Blue;
        ASSERT_EQ(Now, Redrawn()) << S[0] << "," << S[1];
    }
    EXPECT_EQ(At(400, 300, 0), 0);
    EXPECT_EQ(TopDialog(), D);
}

// A press on a lower dialog raises it; its control does not act on that
// press's release unless the press was on it.
TEST_F(DialogsTest, APressRaisesALowerDialog) {
    int A = OpenDialog(50, 50, 350, 250, "A");
    int B1 = AddButton(A, 20, 40, 100, 70, "A1");
    int B = OpenDialog(200, 150, 500, 350, "B");
    EXPECT_EQ(TopDialog(), B);
    EXPECT_EQ(Click(100, 200), 0); // A's client area, outside B
    EXPECT_EQ(TopDialog(), A);
    EXPECT_EQ(CaptureScreen(), Redrawn());
    EXPECT_EQ(Click(300, 300), 0); // B's client area
    EXPECT_EQ(TopDialog(), B);
    EXPECT_EQ(Click(71, 91 + 20), B1); // A's button, raising A first
    EXPECT_EQ(TopDialog(), A);
    EXPECT_EQ(CaptureScreen(), Redrawn());
}

// The close box shows held while pressed and closes at a release inside;
// sliding off cancels. What the dialog covered is the scene again.
TEST_F(DialogsTest, TheCloseBoxClosesAtItsRelease) {
    int A = OpenDialog(50, 50, 350, 250, "A");
    AddButton(A, 20, 40, 100, 70, "A1");
    int B = OpenDialog(200, 150, 500, 350, "B");
    AddField(B, 20, 200, 40, 10);
    VideoFramebuffer()[5 * ScreenWidth + 600] = Red;
    EXPECT_EQ(At(210, 160, 1), 0);
    EXPECT_EQ(ScreenPixel(210, 160), DarkGray);
    EXPECT_EQ(At(260, 160, 1), 0); // slid off: the close box back to light grey
    EXPECT_EQ(ScreenPixel(210, 160), LightGray);
    EXPECT_EQ(At(260, 160, 0), 0);
    EXPECT_EQ(TopDialog(), B);
    EXPECT_EQ(Click(210, 160), B);
    EXPECT_EQ(TopDialog(), A);
    EXPECT_EQ(DialogOf(B), 0);
    std::vector<uint8_t> Now = CaptureScreen();
    EXPECT_EQ(Now[5 * ScreenWidth + 600], Red); // outside B: untouched
    Now[5 * ScreenWidth + 600] = Blue;
    EXPECT_EQ(Now, Redrawn());
    // The edges of the close box are not in it, as in the toolkit.
    EXPECT_EQ(Click(55, 60), 0);
    EXPECT_EQ(Click(68, 60), 0);
    EXPECT_EQ(Click(56, 60), A);
    EXPECT_EQ(TopDialog(), 0);
}

// Closing the top one of several repaints only its area, from the scene.
TEST_F(DialogsTest, ClosingRepaintsTheAreaFromTheScene) {
    std::vector<int> Open;
    for (int i = 0; i < 6; ++i) {
        Open.push_back(OpenDialog(int16_t(20 + 60 * i), int16_t(20 + 40 * i), int16_t(320 + 50 * i),
                                  int16_t(220 + 40 * i), "Six"));
        AddButton(Open.back(), 20, 40, 100, 70, "B");
        AddLabel(Open.back(), 20, 80, "label");
    }
    for (int i = 5; i >= 0; --i) {
        CloseDialog(Open[size_t(i)]);
        ASSERT_EQ(CaptureScreen(), Redrawn()) << i;
    }
}

// The machine knows where the top dialogs' buttons and close boxes are,
// by caption, after a move and a raise; closed, they are gone.
TEST_F(DialogsTest, TheMachineKnowsWhereButtonsAndCloseBoxesAre) {
    int A = OpenDialog(50, 50, 350, 250, "First");
    AddButton(A, 20, 40, 100, 70, "Save");
    int B = OpenDialog(200, 150, 500, 350, "Second");
    AddButton(B, 20, 40, 100, 70, "Save");
    ShownControl Found;
    ASSERT_TRUE(FindControl("Save", Found));
    EXPECT_EQ(Found.Layer, "dialogs");
    EXPECT_EQ(std::vector<int>({Found.X1, Found.Y1, Found.X2, Found.Y2}),
              std::vector<int>({221, 191, 299, 219}));
    MoveDialog(A, 10, 20); // raises A: its Save is the top one
    ASSERT_TRUE(FindControl("Save", Found));
    EXPECT_EQ(std::vector<int>({Found.X1, Found.Y1}), std::vector<int>({31, 61}));
    ASSERT_TRUE(FindControl("Second", Found)); // the close box, by the title
    EXPECT_EQ(std::vector<int>({Found.X1, Found.Y1, Found.X2, Found.Y2}),
              std::vector<int>({206, 153, 217, 167}));
    CloseDialog(A);
    CloseDialog(B);
    EXPECT_FALSE(FindControl("Save", Found));
    EXPECT_FALSE(FindControl("Second", Found));
}

// A button added to a dialog below another is told to the machine under the
// upper dialog's: a script finds it by its caption, and where the upper
// dialog's button covers it, a click finds that one.
TEST_F(DialogsTest, AButtonAddedBelowIsToldUnderTheDialogsAbove) {
    int A = OpenDialog(50, 50, 350, 250, "First");
    int B = OpenDialog(200, 150, 500, 350, "Second");
    int Over = AddButton(B, 20, 40, 100, 70, "Over");      // (220, 190)-(300, 220)
    int Under = AddButton(A, 160, 130, 260, 170, "Under"); // (210, 180)-(310, 220)
    ShownControl Found;
    ASSERT_TRUE(FindControl("Under", Found));
    EXPECT_EQ(Found.Id, Under);
    ASSERT_TRUE(ControlAt(250, 200, Found));
    EXPECT_EQ(Found.Id, Over);
}

// Many controls added in turns to a dialog under two others, the middle one
// and the top one: the machine's table of the layer's controls is what
// telling every dialog afresh, bottom first, gives (as RedrawDialogs does).
TEST_F(DialogsTest, ManyControlsAddedInTurnsAreToldAsAFreshTellingIs) {
    const int Dialogs[] = {OpenDialog(0, 0, 639, 479, "Low"), OpenDialog(100, 100, 400, 300, "Mid"),
                           OpenDialog(330, 270, 630, 470, "Top")};
    for (int I = 0; I < 180; ++I) {
        const int D = Dialogs[I % 3], Place = I / 3;
        const auto X = int16_t(10 + 40 * (Place % 7)), Y = int16_t(25 + 16 * (Place / 7));
        char Caption[8];
        std::snprintf(Caption, sizeof Caption, "C%d", I);
        switch (I % 4) {
        case 0:
            ASSERT_NE(AddButton(D, X, Y, int16_t(X + 36), int16_t(Y + 13), Caption), 0);
            break;
        case 1:
            ASSERT_NE(AddCheckBox(D, X, Y, Caption), 0);
            break;
        case 2:
            ASSERT_NE(AddRadioButton(D, X, Y, Caption, I % 5), 0);
            break;
        default:
            ASSERT_NE(AddLabel(D, X, Y, Caption), 0);
        }
    }
    const auto Told = [] {
        std::vector<std::string> Out;
        for (const ShownControl& S : ShownControls())
            if (S.Layer == "dialogs") {
                char Line[64];
                std::snprintf(Line, sizeof Line, "%d %d,%d-%d,%d %s", S.Id, S.X1, S.Y1, S.X2, S.Y2,
                              S.Caption.c_str());
                Out.push_back(Line);
            }
        return Out;
    };
    const std::vector<std::string> Added = Told();
    EXPECT_EQ(Added.size(), 3u + 180u * 3 / 4);
    RedrawDialogs();
    EXPECT_EQ(Added, Told());
}

// A title-bar drag still held when a dialog opens over it and runs: let go,
// the dragged dialog is told to the machine under the one above.
TEST_F(DialogsTest, ADragLetGoByAModalRunIsToldUnderTheDialogAbove) {
    int A = OpenDialog(50, 50, 350, 250, "First");
    AddButton(A, 160, 130, 260, 170, "Under"); // (210, 180)-(310, 220)
    At(200, 60, 1);
    int B = OpenDialog(200, 150, 500, 350, "Second");
    int Over = AddButton(B, 20, 40, 100, 70, "Over"); // (220, 190)-(300, 220)
    SetCancelButton(B, Over);
    TestPushKeys("\x1b");
    EXPECT_EQ(RunDialog(B), Over);
    ShownControl Found;
    ASSERT_TRUE(ControlAt(250, 200, Found));
    EXPECT_EQ(Found.Id, Over);
}

// Controls that overlap: one drawn again leaves those added after it on top,
// as a full repaint draws them; a drag held into a modal run is let go.
TEST_F(DialogsTest, OverlapsAndHoldsStayAsTheSceneHasThem) {
    int D = OpenDialog(50, 50, 450, 300, "Overlap");
    int Label = AddLabel(D, 20, 36, "Name"); // reaches to the client area's right edge
    int Field = AddField(D, 100, 300, 30, 20);
    AddButton(D, 120, 40, 200, 70, "Over"); // over the field
    SetLabelText(Label, "Your name");
    SetFieldText(Field, "typed under the button");
    EXPECT_EQ(CaptureScreen(), Redrawn());
    // A title-bar drag still held when a message box runs.
    At(200, 60, 1);
    At(150, 40, 1);
    PlayPointer({{150, 40, 1, 5}, {10, 10, 1, 5}, {10, 10, 0, 1}});
    TestPushKeys("\r");
    EXPECT_EQ(MessageBox("Note", "Text", "Okay"), 1);
    EXPECT_EQ(CaptureScreen(), Redrawn());
}
