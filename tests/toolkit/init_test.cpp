// init_test.cpp - start-up state, the desktop and the hit-test rule.
#include <unistd.h>

#include <cstdlib>

#include "dialogkit/graph.h"
#include "dialogkit/intr.h"
#include "dialogkit/mouse.h"
#include "dialogkit/toolkit.h"
#include "machine/testing.h"
#include "tests/toolkit/fixture.h"
#include "toolkit/pointer.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

// Start-up clears both counts, sets State in slots 1 to 40 and paints
// every pixel blue with one hide and one show.
TEST_F(ToolkitTest, StartUpStateAndDesktop) {
    WindowCount = 7;
    ButtonCount = -3;
    Buttons[41].State = 99;
    InitToolkit();
    EXPECT_EQ(WindowCount, 0);
    EXPECT_EQ(ButtonCount, 0);
    for (int i = 1; i <= MaxControls; ++i) EXPECT_EQ(Buttons[i].State, 0) << "slot " << i;
    EXPECT_EQ(CallSequence(), "2 1");
    EXPECT_TRUE(ScreenIs(Picture()));
    // Settings left in force: fill solid blue, colour and justification as
    // graphics start-up left them (a left/top character at (0, 0)).
    EXPECT_EQ(GetColor(), White);
    Bar(300, 300, 301, 301);
    EXPECT_EQ(ScreenPixel(300, 300), Blue);
}

// The pointer reading lands in the snapshot; hit tests are strict and
// compare the zero-extended pointer with the sign-extended bound.
TEST_F(ToolkitTest, HitTestRule) {
    struct Case {
        uint16_t X, Y;
        int16_t Left, Top, Right, Bottom;
        bool Inside;
    } Cases[] = {
        {0, 5, -1, 0, 10, 10, true},             // 0 lies right of an edge at -1
        {0, 5, 0, 0, 10, 10, false},             // not right of an edge at 0
        {10, 5, 0, 0, 10, 10, false},            // on the right bound
        {5, 0, 0, 0, 10, 10, false},             // on the top bound
        {5, 10, 0, 0, 10, 10, false},            // on the bottom bound
        {1, 1, 0, 0, 10, 10, true},              // first pixel inside
        {40000, 5, -32768, 0, 32767, 10, false}, // beyond every 16-bit bound
        {32766, 5, -32768, 0, 32767, 10, true},
        {65535, 5, -1, 0, -2, 10, false}, // large pointer never below a negative bound
    };
    for (const Case& C : Cases) {
        MouseX = C.X;
        MouseY = C.Y;
        EXPECT_EQ(PointerInside(C.Left, C.Top, C.Right, C.Bottom), C.Inside)
            << C.X << "," << C.Y << " in " << C.Left << "," << C.Top << "-" << C.Right << ","
            << C.Bottom;
    }
}

// Without a mouse driver start-up runs the same and nothing ever reacts.
TEST(ToolkitNoDriver, StartsAndNeverReacts) {
    TestMachineReset();
    GraphicsDefaults();
    SetIntVec(0x33, nullptr);
    for (int i = 1; i <= MaxTextFields; ++i) TextFields[i] = FieldRec{};
    InitMouse();
    ASSERT_FALSE(MousePresent);
    ToolkitDriverPath = DIALOGKIT_BIN_DIR;
    InitToolkit();
    CreateButton(0, 0, 100, 100, "Okay", 1);
    CreateWindow(0, 0, 200, 200, "W");
    CreateTextField(0, 100, 0);
    TextFields[1].X1 = -1; // a pointer reading of 0, 0 would lie inside
    TextFields[1].Y = -1;
    Screen Before = CaptureScreen();
    for (int i = 0; i < 3; ++i) ProcessEvents();
    EXPECT_EQ(Buttons[1].State, 0);
    EXPECT_EQ(Windows[1].X1, 0);
    EXPECT_EQ(Windows[1].X2, 200);
    EXPECT_EQ(TextFields[1].Text, nullptr);
    EXPECT_TRUE(ScreenIs(Picture(Before)));
    for (int i = 1; i <= MaxTextFields; ++i) TextFields[i] = FieldRec{};
}

// With no driver file to be found, the tables are still prepared and the
// pointer hidden; the clear of the screen then ends the program (exit 1).
TEST_F(ToolkitTest, NoDriverFileEndsAtTheFirstDrawing) {
    EXPECT_EXIT(
        {
            if (chdir("/") != 0) std::exit(99);
            GraphicsDefaults();
            ToolkitDriverPath = "/no/such/folder";
            ReportHides();
            InitToolkit();
        },
        testing::ExitedWithCode(1), "hide, slot 1 State 0");
}
