// limits_test.cpp - counts outside the tables and creates beyond the limit
// never reach outside slots 1 to 41.
#include "dialogkit/graph.h"
#include "dialogkit/toolkit.h"
#include "tests/toolkit/fixture.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

// Every slot of both tables holds a small control in its own place.
static void FillTables() {
    for (int i = 1; i <= ControlSlots; ++i) {
        int16_t X = static_cast<int16_t>(10 + (i - 1) % 8 * 75);
        int16_t Y = static_cast<int16_t>(10 + (i - 1) / 8 * 70);
        Buttons[i] = ControlRec{X,
                                static_cast<int16_t>(X + 30),
                                static_cast<int16_t>(Y + 40),
                                static_cast<int16_t>(Y + 55),
                                0,
                                MakeShortString("b")};
        Windows[i] = ControlRec{X, static_cast<int16_t>(X + 60), Y, static_cast<int16_t>(Y + 35),
                                0, MakeShortString("")};
    }
}

// The walks of PollButtons, PollCloseBoxes and RedrawAll stop at slot 41
// whatever the counts hold, and do nothing for counts below 1.
TEST_F(ToolkitTest, WalksStayInsideTheTables) {
    struct Case {
        int16_t Count;
        int Slots;
    } Cases[] = {{1, 1}, {40, 40}, {41, 41}, {42, 41}, {32767, 41}, {0, 0}, {-1, 0}, {-32768, 0}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Count);
        FillTables();
        ButtonCount = C.Count;
        WindowCount = 0;
        ClearDriverCalls();
        PollButtons();
        EXPECT_EQ(PointerReads(), C.Slots);
        ButtonCount = 0;
        WindowCount = C.Count;
        ClearDriverCalls();
        PollCloseBoxes();
        EXPECT_EQ(PointerReads(), C.Slots);
        ButtonCount = C.Count;
        ClearDriverCalls();
        RedrawAll();
        // One hide/show pair around the whole, one per window, one per button.
        EXPECT_EQ(DriverCalls().size(), 2u + 4u * static_cast<unsigned>(C.Slots));
    }
}

// A press on a button in slot 41 still reacts when the count reaches it.
TEST_F(ToolkitTest, Slot41ReactsWhenCounted) {
    FillTables();
    ButtonCount = 500;
    const ControlRec& Last = Buttons[41];
    uint16_t X = static_cast<uint16_t>(Last.X1 + 5), Y = static_cast<uint16_t>(Last.Y1 + 5);
    PlayPointer({{X, Y, 1, 41}, {X, Y, 0}});
    PollButtons();
    EXPECT_EQ(Buttons[41].State, 1);
    EXPECT_EQ(Buttons[40].State, 0);
}

// Creates beyond MaxControls, or with a count pushed below 0, are refused:
// no count change, no drawing, no pointer call, no slot written. A drop
// below 1 is refused too.
TEST_F(ToolkitTest, CreatesBeyondTheLimitAreRefused) {
    for (int i = 1; i <= MaxControls; ++i) {
        CreateButton(10, 10, 40, 30, "b", 1);
        CreateWindow(100, 100, 200, 200, "w");
    }
    EXPECT_EQ(ButtonCount, 40);
    EXPECT_EQ(WindowCount, 40);
    Buttons[41] = ControlRec{1, 2, 3, 4, 5, MakeShortString("sentinel")};
    Windows[41] = ControlRec{1, 2, 3, 4, 5, MakeShortString("sentinel")};
    Screen Before = CaptureScreen();
    const int16_t Counts[] = {40, 41, 1000, -1, -32768};
    for (int16_t Count : Counts) {
        SCOPED_TRACE(Count);
        ButtonCount = Count;
        WindowCount = Count;
        ClearDriverCalls();
        CreateButton(300, 300, 400, 400, "over", 1);
        CreateWindow(300, 300, 400, 400, "over");
        EXPECT_EQ(ButtonCount, Count);
        EXPECT_EQ(WindowCount, Count);
        EXPECT_EQ(CallSequence(), "");
        EXPECT_TRUE(ScreenIs(Picture(Before)));
        EXPECT_EQ(ShortStringText(Buttons[41].Caption), "sentinel");
        EXPECT_EQ(ShortStringText(Windows[41].Caption), "sentinel");
    }
    // Drops: refused at 0 and below, allowed above.
    const struct {
        int16_t Before, After;
    } Drops[] = {{0, 0}, {-1, -1}, {-32768, -32768}, {1, 0}, {41, 40}, {32767, 32766}};
    for (const auto& D : Drops) {
        ButtonCount = D.Before;
        CreateButton(0, 0, 0, 0, "", 0);
        EXPECT_EQ(ButtonCount, D.After) << D.Before;
    }
    EXPECT_EQ(CallSequence(), "");
    ButtonCount = 0;
    WindowCount = 0;
}

// An index outside a table stops the process through the stop path (exit
// code 6) instead of reaching past it.
TEST_F(ToolkitTest, IndexOutsideTableStops) {
    EXPECT_EXIT(Buttons[42].State = 1, testing::ExitedWithCode(6), "outside table");
    EXPECT_EXIT(Windows[0].X1 = 1, testing::ExitedWithCode(6), "outside table");
    EXPECT_EXIT(TextFields[21].X1 = 1, testing::ExitedWithCode(6), "outside table");
}

// An empty view may carry a null pointer: nothing is copied from it (the
// sanitizer build catches a null handed to memcpy).
TEST_F(ToolkitTest, AnEmptyViewMakesAnEmptyString) {
    const ShortString S = MakeShortString(std::string_view{});
    EXPECT_EQ(S.Length, 0);
    EXPECT_EQ(ShortStringText(MakeShortString(std::string_view("abc", 2))), "ab");
}

// Sums are 16-bit: a close box whose right bound X1 + 18 wraps negative
// never reacts, even to a pointer that lies right of X1 + 5.
TEST_F(ToolkitTest, CloseBoxBoundsWrapIn16Bits) {
    Windows[1] = ControlRec{32760, 32767, 50, 300, 0, MakeShortString("")};
    WindowCount = 1;
    PlayPointer({{32766, 60, 1}, {32766, 60, 0}});
    PollCloseBoxes();
    EXPECT_EQ(CallSequence(), "3");
    EXPECT_EQ(Windows[1].X1, 32760);
    WindowCount = 0;
}

// Text field bounds wrap the same way: Y + 20 past 32767 is negative.
TEST_F(ToolkitTest, FieldBottomWrapsIn16Bits) {
    TextFields[1] = FieldRec{0, 100, 32760, nullptr};
    PlayPointer({{50, 32765, 1}});
    EditTextFields();
    EXPECT_EQ(CallSequence(), "3");
    EXPECT_EQ(TextFields[1].Text, nullptr);
}
