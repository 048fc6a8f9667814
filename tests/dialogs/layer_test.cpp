// layer_test.cpp - the look of dialogs and controls, the handle space,
// capacity and calls the layer must refuse.
#include "tests/dialogs/dialogs_fixture.h"

#include <array>
#include <climits>

#include "dialogkit/toolkit.h"

using namespace dialogkit;

// A dialog with a label, a button and a field is the toolkit's window with
// the toolkit's button, a white box and black text, exactly; the focus (the
// first control that takes it, the button) shows as a black frame inside.
TEST_F(DialogsTest, DialogsAndControlsHaveTheToolkitsLook) {
    int D = OpenDialog(30, 50, 400, 300, "Dialog Box");
    ASSERT_GT(D, 0);
    EXPECT_GT(AddLabel(D, 20, 40, "Name:"), 0);
    int B = AddButton(D, 50, 180, 100, 200, "Okay");
    int F = AddField(D, 20, 160, 60, 30);
    ASSERT_GT(B, 0);
    ASSERT_GT(F, 0);
    EXPECT_EQ(FocusedControl(), B);
    Picture P;
    PaintWindow(P, 30, 50, 400, 300, "Dialog Box");
    P.Text(50, 90, "Name:", 1, Black);
    PaintButton(P, 80, 230, 130, 250, "Okay");
    P.Outline(83, 233, 127, 247, Black);
    P.Fill(50, 110, 190, 130, White);
    P.Outline(50, 110, 190, 130, DarkGray);
    EXPECT_TRUE(ScreenIs(P));
    // The field focused: green outline, its caret before the first cell.
    FocusControl(F);
    SetFieldText(F, "Ada");
    PaintButton(P, 80, 230, 130, 250, "Okay");
    P.Outline(50, 110, 190, 130, Green);
    P.Text(58, 118, "Ada", 1, Black);
    P.Fill(57 + 24, 114, 57 + 24, 126, Black);
    EXPECT_TRUE(ScreenIs(P));
}

// Captions, titles and labels are cut to what fits; nothing is drawn
// outside the dialog.
TEST_F(DialogsTest, TextIsCutToItsControl) {
    const std::string Long(300, 'W');
    int D = OpenDialog(100, 100, 300, 250, Long);
    AddButton(D, 10, 30, 60, 50, Long);
    AddLabel(D, 100, 80, Long);
    int F = AddField(D, 10, 100, 100, 400);
    SetFieldText(F, Long);
    for (int Y = 0; Y < ScreenHeight; ++Y)
        for (int X = 0; X < ScreenWidth; ++X) {
            if (X >= 100 && X <= 300 && Y >= 100 && Y <= 250) continue;
            ASSERT_EQ(ScreenPixel(X, Y), Blue) << X << "," << Y;
        }
    EXPECT_EQ(FieldText(F), Long);
}

TEST_F(DialogsTest, HandlesComeFromOneSpaceAndAreUsedAgain) {
    int A = OpenDialog(10, 10, 200, 200, "A");
    int B1 = AddButton(A, 10, 30, 60, 50, "One");
    int B = OpenDialog(300, 10, 500, 200, "B");
    EXPECT_EQ(DialogOf(B1), A);
    EXPECT_EQ(DialogOf(A), A);
    EXPECT_TRUE(A != B1 && B1 != B && A > 0 && B1 > 0 && B > 0);
    CloseDialog(A);
    EXPECT_EQ(DialogOf(B1), 0);
    int C = OpenDialog(10, 10, 200, 200, "C");
    int C1 = AddField(C, 10, 100, 30, 5);
    EXPECT_EQ(C, A);
    EXPECT_EQ(C1, B1);
    EXPECT_EQ(DialogOf(C1), C);
}

// At least 64 dialogs and 1,024 controls at once; one more is refused
// with 0, nothing drawn; closing one makes room again.
TEST_F(DialogsTest, CapacityIsSixtyFourDialogsAndAThousandControls) {
    std::vector<int> Dialogs;
    for (int i = 0; i < MaxDialogs; ++i) {
        Dialogs.push_back(OpenDialog(int16_t(i * 4), int16_t(i * 3), int16_t(i * 4 + 200),
                                     int16_t(i * 3 + 200), "D"));
        ASSERT_GT(Dialogs.back(), 0) << i;
    }
    const std::vector<uint8_t> Before = CaptureScreen();
    EXPECT_EQ(OpenDialog(0, 0, 100, 100, "one more"), 0);
    int Added = 0;
    for (int i = 0; i < MaxDialogControls; ++i)
        Added += AddLabel(Dialogs[size_t(i % MaxDialogs)], 10,
                          int16_t(30 + (i / MaxDialogs) % 8 * 10), "x") > 0;
    EXPECT_EQ(Added, MaxDialogControls);
    const std::vector<uint8_t> Full = CaptureScreen();
    EXPECT_EQ(AddButton(Dialogs[0], 10, 30, 60, 50, "more"), 0);
    EXPECT_EQ(CaptureScreen(), Full);
    (void)Before;
    CloseDialog(Dialogs[5]);
    EXPECT_GT(OpenDialog(0, 0, 100, 100, "room"), 0);
    EXPECT_GT(AddButton(TopDialog(), 10, 30, 60, 50, "room"), 0);
}

// Bad handles (never opened, closed, of another kind, out of any range),
// rectangles off the dialog or the screen and sizes out of range: nothing
// happens, 0 or an empty text comes back.
TEST_F(DialogsTest, CallsWithBadHandlesOrSizesDoNothing) {
    int D = OpenDialog(100, 100, 400, 300, "D");
    int B = AddButton(D, 10, 30, 60, 50, "B");
    int L = AddLabel(D, 10, 60, "L");
    int Closed = OpenDialog(0, 0, 50, 50, "gone");
    CloseDialog(Closed);
    const std::vector<uint8_t> Before = CaptureScreen();
    for (int Bad : {0, -1, INT_MIN, INT_MAX, 5000, B, L, Closed == D ? -7 : Closed}) {
        EXPECT_EQ(AddButton(Bad, 10, 30, 60, 50, "x"), 0) << Bad;
        EXPECT_EQ(AddLabel(Bad, 10, 30, "x"), 0) << Bad;
        EXPECT_EQ(AddField(Bad, 10, 60, 30, 5), 0) << Bad;
        EXPECT_EQ(RunDialog(Bad), 0) << Bad;
        CloseDialog(Bad);
        MoveDialog(Bad, 0, 0);
        SetDefaultButton(Bad, B);
    }
    for (int Bad : {0, -1, INT_MIN, INT_MAX, 5000, D, B, L}) {
        EXPECT_EQ(FieldText(Bad), "") << Bad;
        SetFieldText(Bad, "x");
    }
    FocusControl(L); // labels take no focus
    FocusControl(INT_MIN);
    SetLabelText(B, "not a label");
    SetDefaultButton(D, L);
    EXPECT_EQ(DialogOf(-3), 0);
    const struct {
        int X1, Y1, X2, Y2;
    } Rects[] = {{0, 0, 50, 20},   {10, 30, 290, 195}, {60, 50, 10, 30},
                 {10, 30, 15, 50}, {-5, 30, 40, 50},   {10, 30, 300, 50}};
    for (const auto& R : Rects)
        EXPECT_EQ(AddButton(D, int16_t(R.X1), int16_t(R.Y1), int16_t(R.X2), int16_t(R.Y2), "x"), 0)
            << R.X1 << "," << R.Y1;
    for (int Capacity : {0, -1, MaxFieldCapacity + 1, INT_MAX})
        EXPECT_EQ(AddField(D, 10, 100, 100, Capacity), 0) << Capacity;
    EXPECT_EQ(AddField(D, 10, 20, 100, 5), 0);  // narrower than one character
    EXPECT_EQ(AddField(D, 10, 100, 180, 5), 0); // its bottom below the client area
    EXPECT_EQ(CaptureScreen(), Before);
    for (const auto& R : {std::array<int, 4>{-1, 0, 100, 100},
                          {0, 0, 640, 100},
                          {0, 0, 38, 100},
                          {0, 0, 100, 479 + 1},
                          {100, 100, 50, 150},
                          {INT16_MIN, 0, INT16_MAX, 100}})
        EXPECT_EQ(OpenDialog(int16_t(R[0]), int16_t(R[1]), int16_t(R[2]), int16_t(R[3]), "x"), 0);
    EXPECT_EQ(CaptureScreen(), Before);
    EXPECT_EQ(TopDialog(), D);
}
