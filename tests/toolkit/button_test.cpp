// button_test.cpp - button faces and edges, CreateButton and PollButtons.
#include "dialogkit/graph.h"
#include "dialogkit/toolkit.h"
#include "tests/toolkit/fixture.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

// The raised face: edges with their corner pixels, light grey inside and
// the caption centred by truncating halves, for even, odd and inverted
// sizes.
TEST_F(ToolkitTest, ButtonFaceAndCaptionCentre) {
    struct Case {
        int16_t X1, Y1, X2, Y2;
        const char* Caption;
        int CentreX, CentreY;
    } Cases[] = {
        {80, 80, 130, 100, "Okay", 105, 90},
        {80, 110, 170, 130, "Cancel", 125, 120},
        {200, 200, 251, 221, "Odd", 225, 210}, // X2 - X1 = 51 halves to 25
        {300, 300, 360, 321, "", 330, 310},    // no caption
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Caption);
        Restart();
        CreateButton(C.X1, C.Y1, C.X2, C.Y2, C.Caption, 1);
        EXPECT_EQ(CallSequence(), "2 1");
        Picture Expected;
        PaintButton(Expected, C.X1, C.Y1, C.X2, C.Y2, C.Caption);
        EXPECT_TRUE(ScreenIs(Expected));
        EXPECT_EQ(C.X1 + (C.X2 - C.X1) / 2, C.CentreX);
        EXPECT_EQ(ScreenPixel(C.X1, C.Y1), White);
        EXPECT_EQ(ScreenPixel(C.X1, C.Y2), White);
        EXPECT_EQ(ScreenPixel(C.X2, C.Y1), White);
        EXPECT_EQ(ScreenPixel(C.X2, C.Y2), DarkGray);
        ASSERT_EQ(ButtonCount, 1);
        EXPECT_EQ(Buttons[1].X1, C.X1);
        EXPECT_EQ(Buttons[1].X2, C.X2);
        EXPECT_EQ(Buttons[1].Y1, C.Y1);
        EXPECT_EQ(Buttons[1].Y2, C.Y2);
        EXPECT_EQ(ShortStringText(Buttons[1].Caption), C.Caption);
        EXPECT_EQ(Buttons[1].State, 0);
    }
}

// An inverted button (X2 - X1 = -5) centres its caption at X1 - 2: the
// black pixels are exactly the glyph cell centred there.
TEST_F(ToolkitTest, InvertedButtonCaptionCentre) {
    CreateButton(300, 300, 295, 320, "W", 1);
    Picture Glyph(Screen(640 * 480, 255));
    Glyph.Text(298 - 4, 310 - 4, "W", 1, Black);
    int Black = 0;
    for (int Y = 0; Y < 480; ++Y)
        for (int X = 0; X < 640; ++X) {
            bool IsBlack = ScreenPixel(X, Y) == 0;
            Black += IsBlack;
            EXPECT_EQ(IsBlack, Glyph.At(X, Y) == 0) << X << "," << Y;
        }
    EXPECT_GT(Black, 0);
}

// The recipe's settings: colour 0, fill light grey, size 1, centre/centre.
TEST_F(ToolkitTest, ButtonLeavesItsSettings) {
    CreateButton(80, 80, 130, 100, "Okay", 1);
    EXPECT_EQ(GetColor(), Black);
    Picture Expected(CaptureScreen());
    Bar(500, 400, 505, 405);
    Expected.Fill(500, 400, 505, 405, LightGray);
    OutTextXY(600, 450, "AB");
    Expected.Text(592, 446, "AB", 1, Black);
    EXPECT_TRUE(ScreenIs(Expected));
}

// The bevel in both looks over a drawn face: inner outline, edges and
// corners; face and caption untouched; the colour left in force.
TEST_F(ToolkitTest, ButtonEdgesRaisedAndSunken) {
    CreateButton(80, 80, 130, 100, "Okay", 1);
    Screen Raised = CaptureScreen();
    struct Case {
        ButtonLook Look;
        uint8_t UpperLeft, LowerRight;
    } Cases[] = {{ButtonLook::Sunken, DarkGray, White}, {ButtonLook::Raised, White, DarkGray}};
    for (const Case& C : Cases) {
        DrawButtonEdges(80, 80, 130, 100, C.Look);
        Picture Expected(Raised);
        Expected.Fill(81, 100, 130, 100, C.LowerRight);
        Expected.Fill(130, 81, 130, 100, C.LowerRight);
        Expected.Fill(80, 80, 80, 100, C.UpperLeft);
        Expected.Fill(80, 80, 130, 80, C.UpperLeft);
        EXPECT_TRUE(ScreenIs(Expected));
        EXPECT_EQ(ScreenPixel(80, 80), C.UpperLeft);
        EXPECT_EQ(ScreenPixel(80, 100), C.UpperLeft);
        EXPECT_EQ(ScreenPixel(130, 80), C.UpperLeft);
        EXPECT_EQ(ScreenPixel(130, 100), C.LowerRight);
        EXPECT_EQ(GetColor(), C.UpperLeft);
    }
    EXPECT_TRUE(ScreenIs(Picture(Raised)));
}

// The edges draw the inner outline first: a damaged inner outline comes back.
TEST_F(ToolkitTest, ButtonEdgesRestoreInnerOutline) {
    CreateButton(80, 80, 130, 100, "Okay", 1);
    Screen Raised = CaptureScreen();
    SetColor(Red);
    Rectangle(81, 81, 129, 99);
    DrawButtonEdges(80, 80, 130, 100, ButtonLook::Raised);
    EXPECT_TRUE(ScreenIs(Picture(Raised)));
}

// PollButtons against a table of pointer states. Each case names the
// buttons (State before), the pointer table, the States after, the driver
// calls and whether the button looked sunken while the release was awaited.
TEST_F(ToolkitTest, PollButtonsTable) {
    struct Button {
        int16_t X1, Y1, X2, Y2, State;
    };
    struct Case {
        const char* Name;
        std::vector<Button> Buttons;
        std::vector<PointerState> Pointer;
        std::vector<int16_t> StatesAfter;
        const char* Calls;
        bool Overlaps = false; // a later button lies under the bevel redrawn
    } Cases[] = {
        {"left outline", {{80, 80, 130, 100, 0}}, {{80, 90, 1}}, {0}, "3"},
        {"right outline", {{80, 80, 130, 100, 0}}, {{130, 90, 1}}, {0}, "3"},
        {"top outline", {{80, 80, 130, 100, 0}}, {{105, 80, 1}}, {0}, "3"},
        {"bottom outline", {{80, 80, 130, 100, 0}}, {{105, 100, 1}}, {0}, "3"},
        {"first inside pixel",
         {{80, 80, 130, 100, 0}},
         {{81, 81, 1}, {81, 81, 0}},
         {1},
         "3 2 1 3 2 1"},
        {"last inside pixel",
         {{80, 80, 130, 100, 1}},
         {{129, 99, 1}, {129, 99, 0}},
         {0},
         "3 2 1 3 2 1"},
        {"mask 3 is no press", {{80, 80, 130, 100, 0}}, {{105, 90, 3}}, {0}, "3"},
        {"right alone is no press", {{80, 80, 130, 100, 0}}, {{105, 90, 2}}, {0}, "3"},
        {"held, then released outside",
         {{80, 80, 130, 100, 0}},
         {{105, 90, 1, 3}, {300, 300, 1, 2}, {300, 300, 0}},
         {1},
         "3 2 1 3 3 3 3 3 2 1"},
        {"right joins during the wait",
         {{80, 80, 130, 100, 0}},
         {{105, 90, 1, 2}, {105, 90, 3}},
         {1},
         "3 2 1 3 3 2 1"},
        {"X1 = 0 reacts", {{0, 80, 50, 100, 0}}, {{1, 90, 1}, {1, 90, 0}}, {1}, "3 2 1 3 2 1"},
        {"negative X1 hit from x = 0",
         {{-10, 80, 40, 100, 0}},
         {{0, 90, 1}, {0, 90, 0}},
         {1},
         "3 2 1 3 2 1"},
        {"overlap: lower slot only",
         {{80, 80, 130, 100, 0}, {100, 85, 150, 105, 0}},
         {{110, 90, 1}, {110, 90, 0}},
         {1, 0},
         "3 2 1 3 2 1 3",
         true},
        {"each slot reads afresh",
         {{80, 80, 130, 100, 0}, {80, 110, 170, 130, 0}},
         {{125, 120, 1, 2}, {125, 120, 0}},
         {0, 1},
         "3 3 2 1 3 2 1"},
        {"State 5 stays fixed",
         {{80, 80, 130, 100, 5}},
         {{105, 90, 1}, {105, 90, 0}},
         {5},
         "3 2 1 3 2 1"},
        {"State -1 stays fixed",
         {{80, 80, 130, 100, -1}},
         {{105, 90, 1}, {105, 90, 0}},
         {-1},
         "3 2 1 3 2 1"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Restart();
        for (const Button& B : C.Buttons) CreateButton(B.X1, B.Y1, B.X2, B.Y2, "B", 1);
        for (std::size_t i = 0; i < C.Buttons.size(); ++i)
            Buttons[static_cast<int>(i) + 1].State = C.Buttons[i].State;
        Screen Before = CaptureScreen();
        // The first button's top-left corner shows the look at every call.
        SetProbe(C.Buttons[0].X1 < 0 ? 0 : C.Buttons[0].X1, C.Buttons[0].Y1);
        PlayPointer(C.Pointer);
        ClearDriverCalls();
        PollButtons();
        EXPECT_EQ(CallSequence(), C.Calls);
        for (std::size_t i = 0; i < C.Buttons.size(); ++i)
            EXPECT_EQ(Buttons[static_cast<int>(i) + 1].State, C.StatesAfter[i]) << "slot " << i + 1;
        // Raised again afterwards, and the pointer shows.
        if (!C.Overlaps) {
            EXPECT_TRUE(ScreenIs(Picture(Before)));
        }
        EXPECT_EQ(PointerCounter(), 0);
        // While the release was awaited the pointer showed.
        for (const DriverCall& Call : DriverCalls())
            if (Call.Function == 3) {
                EXPECT_EQ(Call.Counter, 0);
            }
    }
}

// While the release is awaited the pressed button looks sunken.
TEST_F(ToolkitTest, PressedButtonLooksSunkenUntilRelease) {
    CreateButton(80, 80, 130, 100, "Okay", 1);
    SetProbe(130, 100);
    PlayPointer({{105, 90, 1, 3}, {105, 90, 0}});
    ClearDriverCalls();
    PollButtons();
    std::vector<uint8_t> Probes;
    for (const DriverCall& Call : DriverCalls()) Probes.push_back(Call.Probe);
    // Reading, hide, show (sunken), wait x 3, hide, show (raised).
    EXPECT_EQ(Probes, (std::vector<uint8_t>{DarkGray, DarkGray, White, White, White, White, White,
                                            DarkGray}));
}

// Pressing twice restores State; a drop and a new add keep the old State.
TEST_F(ToolkitTest, ButtonStateAcrossPressesAndDrop) {
    CreateButton(80, 80, 130, 100, "Okay", 1);
    PlayPointer(
        {{105, 90, 1}, {105, 90, 0}, {105, 90, 1}, {105, 90, 0}, {105, 90, 1}, {105, 90, 0}});
    PollButtons();
    EXPECT_EQ(Buttons[1].State, 1);
    PollButtons();
    EXPECT_EQ(Buttons[1].State, 0);
    PollButtons();
    EXPECT_EQ(Buttons[1].State, 1);
    Screen Before = CaptureScreen();
    ClearDriverCalls();
    CreateButton(0, 0, 0, 0, "ignored", 0);
    EXPECT_EQ(ButtonCount, 0);
    EXPECT_EQ(CallSequence(), "");
    EXPECT_TRUE(ScreenIs(Picture(Before)));
    // A dropped button is no longer polled.
    PlayPointer({{105, 90, 1}, {105, 90, 0}});
    PollButtons();
    EXPECT_EQ(CallSequence(), "");
    CreateButton(300, 300, 360, 330, "New", 1);
    EXPECT_EQ(ButtonCount, 1);
    EXPECT_EQ(Buttons[1].State, 1);
    EXPECT_EQ(Buttons[1].X1, 300);
    EXPECT_EQ(ShortStringText(Buttons[1].Caption), "New");
}
