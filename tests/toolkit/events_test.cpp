// events_test.cpp - the event pass, close boxes and the full redraw.
#include "dialogkit/graph.h"
#include "dialogkit/keyboard.h"
#include "dialogkit/toolkit.h"
#include "machine/testing.h"
#include "tests/toolkit/fixture.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

// The demonstration dialog: window, "Okay", "Cancel" and the text field.
class DialogTest : public ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        CreateWindow(30, 50, 400, 300, "Dialog Box");
        CreateButton(80, 80, 130, 100, "Okay", 1);
        CreateButton(80, 110, 170, 130, "Cancel", 1);
        CreateTextField(60, 200, 200);
        ClearDriverCalls();
    }
    // The blue desktop with both buttons.
    static Picture DesktopWithButtons() {
        Picture P;
        PaintButton(P, 80, 80, 130, 100, "Okay");
        PaintButton(P, 80, 110, 170, 130, "Cancel");
        return P;
    }
};

// The first screen: window, buttons over it, the text field over both.
TEST_F(DialogTest, FirstScreen) {
    Picture Expected;
    PaintWindow(Expected, 30, 50, 400, 300, "Dialog Box");
    PaintButton(Expected, 80, 80, 130, 100, "Okay");
    PaintButton(Expected, 80, 110, 170, 130, "Cancel");
    Expected.Fill(60, 200, 200, 220, White);
    Expected.Outline(60, 200, 200, 220, DarkGray);
    EXPECT_TRUE(ScreenIs(Expected));
}

// An idle pass reads the mouse once per button, once per window and once
// for the text fields, in that order, and draws nothing.
TEST_F(DialogTest, IdlePass) {
    Screen Before = CaptureScreen();
    PlayPointer({{300, 400, 0, 4}});
    ProcessEvents();
    EXPECT_EQ(CallSequence(), "3 3 3 3");
    EXPECT_TRUE(PointerPlayedOut());
    EXPECT_TRUE(ScreenIs(Picture(Before)));
}

// The pass runs buttons, close boxes, then the text field: a press that
// comes with the close-box reading closes the window, and the field step
// reads the mouse after it.
TEST_F(DialogTest, PassOrder) {
    PlayPointer({{300, 400, 0, 2}, {40, 60, 1}, {40, 60, 0}});
    ProcessEvents();
    EXPECT_EQ(Windows[1].X1, 0);
    EXPECT_EQ(CallSequence(), "3 3 3 2 1 3 2 2 2 1 2 1 1 1 3");
    // A press arriving with the field's reading opens the edit.
    TestPushKeys("\r");
    PlayPointer({{300, 400, 0, 3}, {100, 210, 1}});
    ClearDriverCalls();
    ProcessEvents();
    EXPECT_EQ(CallSequence(), "3 3 3 3 2 1");
}

// Only a left press strictly inside the close box's outline closes the
// window, at the release; the screen is then desktop and buttons.
TEST_F(DialogTest, CloseBoxHitTest) {
    struct Case {
        uint16_t X, Y, Mask;
        bool Closes;
    } Cases[] = {
        {35, 60, 1, false}, {48, 60, 1, false}, {40, 52, 1, false}, {40, 68, 1, false},
        {40, 60, 3, false}, {40, 60, 2, false}, {36, 53, 1, true},  {47, 67, 1, true},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.X << "," << C.Y << " mask " << C.Mask);
        SetUp();
        Screen Before = CaptureScreen();
        PlayPointer({{C.X, C.Y, C.Mask}, {C.X, C.Y, 0}});
        PollCloseBoxes();
        if (!C.Closes) {
            EXPECT_EQ(CallSequence(), "3");
            EXPECT_EQ(Windows[1].X1, 30);
            EXPECT_TRUE(ScreenIs(Picture(Before)));
            continue;
        }
        // Read; pressed look; release; erase with the full redraw inside.
        EXPECT_EQ(CallSequence(), "3 2 1 3 2 2 2 1 2 1 1 1");
        EXPECT_TRUE(ScreenIs(DesktopWithButtons()));
        EXPECT_EQ(WindowCount, 1);
        EXPECT_EQ(Windows[1].X1, 0);
        EXPECT_EQ(Windows[1].X2, 0);
        EXPECT_EQ(Windows[1].Y1, 0);
        EXPECT_EQ(Windows[1].Y2, 0);
        EXPECT_EQ(ShortStringText(Windows[1].Caption), "Dialog Box");
    }
}

// While the close box is held it is dark grey inside its outline and the
// pointer shows; right joining ends the wait and the window closes.
TEST_F(DialogTest, CloseBoxPressedLookAndRightButtonJoining) {
    SetProbe(40, 60);
    PlayPointer({{40, 60, 1, 3}, {40, 60, 3}});
    PollCloseBoxes();
    const std::vector<DriverCall>& Calls = DriverCalls();
    ASSERT_GE(Calls.size(), 6u);
    EXPECT_EQ(Calls[0].Probe, LightGray); // the reading, before the press shows
    for (std::size_t i = 2; i <= 5; ++i) {
        EXPECT_EQ(Calls[i].Probe, DarkGray) << "call " << i;
        EXPECT_EQ(Calls[i].Counter, 0) << "call " << i;
    }
    EXPECT_EQ(Calls[5].Function, 3u);
    EXPECT_EQ(Windows[1].X1, 0);
    EXPECT_TRUE(ScreenIs(DesktopWithButtons()));
}

// The close box in its pressed look: only its face turns dark grey.
TEST_F(DialogTest, CloseBoxPressedPicture) {
    Picture Expected(CaptureScreen());
    Expected.Fill(36, 53, 47, 67, DarkGray);
    SnapshotAtCall(3); // the first reading of the wait for the release
    PlayPointer({{40, 60, 1}, {40, 60, 0}});
    PollCloseBoxes();
    EXPECT_TRUE(ScreenIs(Expected, Snapshot()));
}

// A press inside a button and a close box at once toggles the button only.
TEST_F(DialogTest, ButtonStepAnswersFirst) {
    CreateButton(30, 45, 60, 75, "X", 1);
    ClearDriverCalls();
    PlayPointer({{40, 60, 1, 3}, {40, 60, 0}});
    ProcessEvents();
    EXPECT_EQ(Buttons[3].State, 1);
    EXPECT_EQ(Windows[1].X1, 30);
    // Three button readings (the third hit), the wait, then one reading each
    // for the close box and the text field.
    EXPECT_EQ(CallSequence(), "3 3 3 2 1 3 2 1 3 3");
}

// After the window is closed the buttons still toggle and a press where the
// field was brings it back for typing.
TEST_F(DialogTest, AfterCloseButtonsAndFieldStillWork) {
    PlayPointer({{40, 60, 1}, {40, 60, 0}});
    PollCloseBoxes();
    PlayPointer({{125, 120, 1, 2}, {125, 120, 0}});
    PollButtons();
    EXPECT_EQ(Buttons[2].State, 1);
    Picture Expected(CaptureScreen());
    Expected.Fill(60, 200, 200, 220, White);
    Expected.Outline(60, 200, 200, 220, DarkGray);
    Expected.Text(72 - 4, 208, "Hi", 1, Black);
    TestPushKeys("Hi\r");
    PlayPointer({{100, 210, 1}});
    EditTextFields();
    EXPECT_STREQ(TextFields[1].Text, "Hi");
    EXPECT_TRUE(ScreenIs(Expected));
}

// Two windows: closing either repaints the other by its recipe with the
// buttons over it.
TEST_F(ToolkitTest, ClosingOneOfTwoWindows) {
    struct Case {
        int Closed;
        std::vector<PointerState> Pointer;
    } Cases[] = {
        {1, {{40, 60, 1}, {40, 60, 0}}},
        {2, {{210, 160, 1, 2}, {210, 160, 0}}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Closed);
        Restart();
        CreateWindow(30, 50, 300, 250, "One");
        CreateWindow(200, 150, 500, 400, "Two");
        CreateButton(220, 200, 270, 220, "Okay", 1);
        CreateButton(80, 80, 130, 100, "Cancel", 1);
        PlayPointer(C.Pointer);
        PollCloseBoxes();
        Picture Expected;
        if (C.Closed == 1) PaintWindow(Expected, 200, 150, 500, 400, "Two");
        if (C.Closed == 2) PaintWindow(Expected, 30, 50, 300, 250, "One");
        PaintButton(Expected, 220, 200, 270, 220, "Okay");
        PaintButton(Expected, 80, 80, 130, 100, "Cancel");
        EXPECT_TRUE(ScreenIs(Expected));
        EXPECT_EQ(Windows[C.Closed].X1, 0);
        EXPECT_NE(Windows[3 - C.Closed].X1, 0);
    }
}

// A window with X1 or X2 at 0 is drawn when created, but counts as closed:
// its close box does not react and the full redraw leaves it out.
TEST_F(ToolkitTest, WindowAtZeroCountsAsClosed) {
    struct Case {
        int16_t X1, X2;
        uint16_t PressX;
    } Cases[] = {{0, 200, 10}, {20, 0, 30}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.X1);
        Restart();
        CreateWindow(C.X1, 50, C.X2, 200, "Zero");
        Picture Drawn;
        PaintWindow(Drawn, C.X1, 50, C.X2, 200, "Zero");
        if (C.X1 == 0) {
            EXPECT_TRUE(ScreenIs(Drawn));
        }
        CreateButton(300, 300, 350, 320, "B", 1);
        Screen Before = CaptureScreen();
        PlayPointer({{C.PressX, 60, 1}, {C.PressX, 60, 0}});
        ClearDriverCalls();
        PollCloseBoxes();
        EXPECT_EQ(CallSequence(), "3");
        EXPECT_TRUE(ScreenIs(Picture(Before)));
        RedrawAll();
        Picture Expected;
        PaintButton(Expected, 300, 300, 350, 320, "B");
        EXPECT_TRUE(ScreenIs(Expected));
    }
}

// The full redraw: desktop, open windows in slot order, open buttons, each
// bracketed; with no window only desktop and buttons; the text field never.
TEST_F(ToolkitTest, RedrawAllPaintsFromTheTables) {
    CreateButton(80, 80, 130, 100, "Okay", 1);
    CreateButton(0, 110, 170, 130, "Zero", 1); // X1 = 0: drawn now, not again
    CreateTextField(60, 200, 200);
    ClearDriverCalls();
    RedrawAll();
    Picture Expected;
    PaintButton(Expected, 80, 80, 130, 100, "Okay");
    EXPECT_TRUE(ScreenIs(Expected));
    EXPECT_EQ(CallSequence(), "2 2 1 1");
    CreateWindow(30, 50, 400, 300, "Low");
    CreateWindow(100, 100, 500, 400, "High");
    ClearDriverCalls();
    RedrawAll();
    PaintWindow(Expected, 30, 50, 400, 300, "Low");
    PaintWindow(Expected, 100, 100, 500, 400, "High");
    PaintButton(Expected, 80, 80, 130, 100, "Okay");
    EXPECT_TRUE(ScreenIs(Expected));
    EXPECT_EQ(CallSequence(), "2 2 1 2 1 2 1 1");
    EXPECT_EQ(GetColor(), Black); // a button recipe ran last
}

// The redraw with nothing to draw changes only the fill, to solid blue.
TEST_F(ToolkitTest, RedrawAllOfNothing) {
    SetColor(Red);
    SetFillStyle(SolidFill, Green);
    RedrawAll();
    EXPECT_TRUE(ScreenIs(Picture()));
    EXPECT_EQ(GetColor(), Red);
    Bar(10, 10, 12, 12);
    EXPECT_EQ(ScreenPixel(11, 11), Blue);
    EXPECT_EQ(CallSequence(), "2 1");
}
