// report_test.cpp - what the toolkit tells the machine: its controls (a click
// at the middle of what it reports presses the control) and its trace lines.
#include "dialogkit/toolkit.h"

#include "machine/controls.h"
#include "machine/testing.h"
#include "tests/toolkit/fixture.h"
#include <sstream>

using namespace dialogkit;

// The middle of the control captioned Caption, or (-1, -1) when none is.
static std::pair<int, int> Middle(std::string_view Caption) {
    ShownControl C;
    if (!FindControl(Caption, C)) return {-1, -1};
    return {(C.X1 + C.X2) / 2, (C.Y1 + C.Y2) / 2};
}

// Clicks at the middle of the control captioned Caption: one pass, the
// button held over the readings of both buttons and the close box.
static void ClickMiddle(std::string_view Caption) {
    const auto [X, Y] = Middle(Caption);
    ASSERT_GE(X, 0) << Caption;
    PlayPointer({{static_cast<uint16_t>(X), static_cast<uint16_t>(Y), 1, 3},
                 {static_cast<uint16_t>(X), static_cast<uint16_t>(Y), 0}});
    ProcessEvents();
}

// Buttons and close boxes are found by caption and title, and a click at
// the middle presses them; a closed window's close box is gone, the
// buttons the full redraw shows again stay.
TEST_F(ToolkitTest, ControlsByCaption) {
    CreateWindow(30, 50, 400, 300, "Dialog Box");
    CreateButton(80, 80, 130, 100, "Okay", 1);
    CreateButton(80, 110, 170, 130, "Cancel", 1);
    ShownControl C;
    ASSERT_TRUE(FindControl("Okay", C));
    EXPECT_EQ(C.Layer, "toolkit");
    EXPECT_EQ(std::tie(C.X1, C.Y1, C.X2, C.Y2), std::make_tuple(81, 81, 129, 99));
    ASSERT_TRUE(FindControl("Dialog Box", C));
    EXPECT_EQ(std::tie(C.X1, C.Y1, C.X2, C.Y2), std::make_tuple(36, 53, 47, 67));
    ClickMiddle("Cancel");
    EXPECT_EQ(Buttons[2].State, 1);
    EXPECT_EQ(Buttons[1].State, 0);
    ClickMiddle("Dialog Box");
    EXPECT_EQ(Windows[1].X1, 0);
    EXPECT_FALSE(FindControl("Dialog Box", C));
    ClickMiddle("Okay");
    EXPECT_EQ(Buttons[1].State, 1);
}

// A dropped button is gone; of two with one caption the later is topmost;
// InitToolkit forgets them all.
TEST_F(ToolkitTest, ControlsDroppedAndCleared) {
    CreateButton(10, 10, 60, 30, "Same", 1);
    CreateButton(10, 50, 60, 70, "Same", 1);
    EXPECT_EQ(Middle("Same"), std::make_pair(35, 60));
    CreateButton(0, 0, 0, 0, "", 0);
    EXPECT_EQ(Middle("Same"), std::make_pair(35, 20));
    Restart();
    EXPECT_EQ(Middle("Same"), std::make_pair(-1, -1));
}

// The toolkit's own lines, in order: a button pressed and released with its
// new State, the window closed and the redraw that follows, the field's edit
// with its text.
TEST_F(ToolkitTest, TraceLines) {
    CreateWindow(30, 50, 400, 300, "Dialog Box");
    CreateButton(80, 80, 130, 100, "Okay", 1);
    CreateTextField(60, 200, 200);
    TestTraceStart();
    ClickMiddle("Okay");
    ClickMiddle("Dialog Box");
    TestPushKeys("a\"b\r");
    PlayPointer({{100, 210, 1, 3}, {100, 210, 0}});
    ProcessEvents();
    std::string Lines;
    std::istringstream Trace(TestTrace());
    for (std::string Line; std::getline(Trace, Line);)
        if (Line.rfind("toolkit ", 0) == 0) Lines += Line + "\n";
    TestTraceStop();
    EXPECT_EQ(Lines, "toolkit button 1 \"Okay\" pressed\n"
                     "toolkit button 1 \"Okay\" released, State 1\n"
                     "toolkit window 1 \"Dialog Box\" closed\n"
                     "toolkit redraw\n"
                     "toolkit field 1 edit begun\n"
                     "toolkit field 1 edit ended \"a\\\"b\"\n");
}
