// textfield_test.cpp - CreateTextField and the edit that EditTextFields runs.
#include <functional>

#include "dialogkit/graph.h"
#include "dialogkit/keyboard.h"
#include "dialogkit/toolkit.h"
#include "machine/testing.h"
#include "tests/toolkit/fixture.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

// ---- the demonstration field (60, 200)-(200, 220) ----
// The box at rest or during an edit.
static void PaintBox(Picture& P, uint8_t Outline) {
    P.Fill(60, 200, 200, 220, White);
    P.Outline(60, 200, 200, 220, Outline);
}
// Character Ch at place N (1 to 16), centred on (64 + 8 N, 212).
static void PaintPlace(Picture& P, int N, char Ch) {
    P.Text(64 + 8 * N - 4, 208, std::string_view(&Ch, 1), 1, Black);
}
// The Backspace bar once Count has come down to C.
static void PaintErase(Picture& P, int C) {
    P.Fill(60 + 8 * C + 1, 202, 198, 218, White);
}
// Places 1, 2, ... holding the characters of Shown.
static void PaintPlaces(Picture& P, std::string_view Shown) {
    for (std::size_t i = 0; i < Shown.size(); ++i) PaintPlace(P, static_cast<int>(i) + 1, Shown[i]);
}

// Sets up the demonstration field with centre/centre justification in
// force (a button drawn first, away from the field).
class TextFieldTest : public ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        CreateButton(400, 400, 450, 420, "B", 1);
        CreateTextField(60, 200, 200);
        ClearDriverCalls();
    }
    // One press inside the field and one EditTextFields with Keys waiting.
    void TypeInto(std::string_view Keys) {
        TestPushKeys(Keys);
        PlayPointer({{100, 210, 1}});
        EditTextFields();
    }
};

// Key sequences on the demonstration field: the text kept and the box.
TEST_F(TextFieldTest, KeySequences) {
    using namespace std::string_literals;
    struct Case {
        const char* Name;
        std::string Keys, Text;
        std::function<void(Picture&)> Paint;
    } Cases[] = {
        {"five letters", "HELLO\r", "HELLO", [](Picture& P) { PaintPlaces(P, "HELLO"); }},
        {"the 17th is ignored", "ABCDEFGHIJKLMNOPQ\r", "ABCDEFGHIJKLMNOP",
         [](Picture& P) { PaintPlaces(P, "ABCDEFGHIJKLMNOP"); }},
        {"Backspace at 1 does nothing", "\bA\r", "A", [](Picture& P) { PaintPlaces(P, "A"); }},
        {"Backspace then a key reuses the place", "AB\bC\r", "AC",
         [](Picture& P) {
             PaintPlaces(P, "AB");
             PaintErase(P, 2);
             PaintPlace(P, 2, 'C');
         }},
        {"full, Backspace, key", "ABCDEFGHIJKLMNOPQ\bZ\r", "ABCDEFGHIJKLMNOZ",
         [](Picture& P) {
             PaintPlaces(P, "ABCDEFGHIJKLMNOP");
             PaintErase(P, 16);
             PaintPlace(P, 16, 'Z');
         }},
        {"Enter first", "\rAB\r", "", [](Picture&) {}},
        {"Up takes two places", "\0H\r"s, "H", [](Picture& P) { PaintPlaces(P, "\0H"s); }},
        {"Backspace over an extended key", "A\0H\b\b\r"s, "A",
         [](Picture& P) {
             PaintPlaces(P, "A\0H"s);
             PaintErase(P, 3);
             PaintErase(P, 2);
         }},
        {"Escape and Tab are characters", "\x1b\t\r", "\x1b\t",
         [](Picture& P) { PaintPlaces(P, "\x1b\t"); }},
        {"all erased, then retyped", "AB\b\b\bX\r", "X",
         [](Picture& P) {
             PaintPlaces(P, "AB");
             PaintErase(P, 2);
             PaintErase(P, 1);
             PaintPlace(P, 1, 'X');
         }},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Picture Expected(CaptureScreen());
        PaintBox(Expected, DarkGray);
        C.Paint(Expected);
        ClearDriverCalls();
        TypeInto(C.Keys);
        EXPECT_TRUE(ScreenIs(Expected));
        ASSERT_NE(TextFields[1].Text, nullptr);
        EXPECT_EQ(std::string(TextFields[1].Text), C.Text);
        // One reading, then hidden before the first key and shown after the
        // last one of the edit: the pointer is hidden for the whole edit.
        ASSERT_EQ(CallSequence(), "3 2 1");
        EXPECT_TRUE(DriverCalls()[1].KeysWaiting);
        EXPECT_EQ(DriverCalls()[1].Counter, -1);
        bool KeysAfterEnter = C.Keys.find('\r') + 1 < C.Keys.size();
        EXPECT_EQ(DriverCalls()[2].KeysWaiting, KeysAfterEnter);
        EXPECT_EQ(DriverCalls()[2].Counter, 0);
        // Keys after the Enter stay in the buffer for the next edit.
        while (KeyPressed()) ReadKey();
    }
}

// The field's box is wiped at every activation; Text keeps its storage.
TEST_F(TextFieldTest, EveryActivationStartsAfresh) {
    TypeInto("ABC\r");
    char* First = TextFields[1].Text;
    Picture Expected(CaptureScreen());
    PaintBox(Expected, DarkGray);
    PaintPlaces(Expected, "X");
    TypeInto("X\r");
    EXPECT_TRUE(ScreenIs(Expected));
    EXPECT_EQ(TextFields[1].Text, First);
    EXPECT_STREQ(TextFields[1].Text, "X");
}

// Activation is on the press: with the left button still down at Enter the
// next pass activates the field again, and the keys typed ahead go into it.
TEST_F(TextFieldTest, HeldButtonActivatesAgain) {
    TestPushKeys("AB\rCD\r");
    PlayPointer({{100, 210, 1, 2}});
    EditTextFields();
    EXPECT_STREQ(TextFields[1].Text, "AB");
    EXPECT_TRUE(KeyPressed());
    Picture Expected(CaptureScreen());
    PaintBox(Expected, DarkGray);
    PaintPlaces(Expected, "CD");
    EditTextFields();
    EXPECT_STREQ(TextFields[1].Text, "CD");
    EXPECT_TRUE(ScreenIs(Expected));
    EXPECT_EQ(CallSequence(), "3 2 1 3 2 1");
}

// Only a left press strictly inside the box activates it.
TEST_F(TextFieldTest, ActivationHitTest) {
    struct Case {
        uint16_t X, Y, Mask;
        bool Activates;
    } Cases[] = {
        {60, 210, 1, false},  {200, 210, 1, false}, {100, 200, 1, false},
        {100, 220, 1, false}, {61, 201, 1, true},   {199, 219, 1, true},
        {100, 210, 3, false}, {100, 210, 2, false}, {100, 210, 0, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.X << "," << C.Y << " mask " << C.Mask);
        TestPushKeys("K\r");
        PlayPointer({{C.X, C.Y, C.Mask}});
        ClearDriverCalls();
        EditTextFields();
        EXPECT_EQ(CallSequence(), C.Activates ? "3 2 1" : "3");
        EXPECT_EQ(KeyPressed(), !C.Activates);
        while (KeyPressed()) ReadKey();
    }
}

// The edit sets no justification: it inherits left/top right after
// start-up and after a window's title, centre/centre after a button.
TEST_F(ToolkitTest, TextFieldInheritsJustification) {
    struct Case {
        const char* Name;
        void (*Before)();
        int CellLeft, CellTop; // of the first character
    } Cases[] = {
        {"start-up", [] {}, 72, 212},
        {"window", [] { CreateWindow(300, 300, 500, 400, "W"); }, 72, 212},
        {"button", [] { CreateButton(300, 300, 350, 320, "B", 1); }, 68, 208},
        {"button, then window",
         [] {
             CreateButton(300, 300, 350, 320, "B", 1);
             CreateWindow(400, 300, 600, 400, "W");
         },
         72, 212},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Restart();
        C.Before();
        CreateTextField(60, 200, 200);
        Picture Expected(CaptureScreen());
        TestPushKeys("AB\r");
        PlayPointer({{100, 210, 1}});
        EditTextFields();
        PaintBox(Expected, DarkGray);
        Expected.Text(C.CellLeft, C.CellTop, "AB", 1, Black);
        EXPECT_TRUE(ScreenIs(Expected));
    }
}

// CreateTextField draws the box without touching the pointer, leaves
// colour 8 and the white fill, and keeps Text.
TEST_F(ToolkitTest, CreateTextFieldDrawsAndRecords) {
    char Mine[] = "kept";
    TextFields[1].Text = Mine;
    Picture Expected;
    PaintBox(Expected, DarkGray);
    CreateTextField(60, 200, 200);
    EXPECT_TRUE(ScreenIs(Expected));
    EXPECT_EQ(CallSequence(), "");
    EXPECT_EQ(GetColor(), DarkGray);
    EXPECT_EQ(TextFields[1].X1, 60);
    EXPECT_EQ(TextFields[1].X2, 200);
    EXPECT_EQ(TextFields[1].Y, 200);
    EXPECT_EQ(TextFields[1].Text, Mine);
    Bar(500, 400, 505, 405);
    EXPECT_EQ(ScreenPixel(500, 400), White);
}

// A second CreateTextField moves the field: the old box stays on the screen
// but no longer reacts; slots 2 to 20 never react and stay zero.
TEST_F(TextFieldTest, SecondFieldMovesAndOtherSlotsNeverReact) {
    CreateTextField(300, 400, 300);
    TestPushKeys("Q\r");
    const PointerState Presses[] = {{100, 210, 1}, {0, 0, 1},     {1, 1, 1},
                                    {639, 479, 1}, {320, 240, 1}, {65535, 65535, 1}};
    for (const PointerState& Press : Presses) {
        PlayPointer({Press});
        ClearDriverCalls();
        EditTextFields();
        EXPECT_EQ(CallSequence(), "3");
    }
    EXPECT_TRUE(KeyPressed());
    PlayPointer({{350, 310, 1}});
    EditTextFields();
    EXPECT_STREQ(TextFields[1].Text, "Q");
    EXPECT_EQ(TextFields[1].X1, 300);
    for (int i = 2; i <= MaxTextFields; ++i) {
        EXPECT_EQ(TextFields[i].X1, 0);
        EXPECT_EQ(TextFields[i].X2, 0);
        EXPECT_EQ(TextFields[i].Y, 0);
        EXPECT_EQ(TextFields[i].Text, nullptr);
    }
}

// Fields whose capacity is below 1 turn green and back but take nothing:
// narrow ones, and one whose width wraps negative in 16 bits.
TEST_F(ToolkitTest, FieldsWithoutCapacityTakeNothing) {
    struct Case {
        int16_t X1, X2;
        uint16_t PressX;
    } Cases[] = {{60, 75, 70}, {60, 68, 65}, {-30000, 30000, 100}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.X1);
        Restart();
        CreateTextField(C.X1, C.X2, 200);
        Screen Before = CaptureScreen();
        TestPushKeys("ABC\r");
        PlayPointer({{C.PressX, 210, 1}});
        ClearDriverCalls();
        EditTextFields();
        EXPECT_EQ(CallSequence(), "3 2 1");
        EXPECT_FALSE(KeyPressed());
        EXPECT_STREQ(TextFields[1].Text, "");
        EXPECT_TRUE(ScreenIs(Picture(Before)));
    }
}

// A Ctrl-Break noted before the edit ends the program at its first key read.
TEST_F(TextFieldTest, CtrlBreakEndsTheProgram) {
    EXPECT_EXIT(
        {
            TestPushKeys("A\r");
            TestCtrlBreak();
            TypeInto("");
        },
        testing::ExitedWithCode(255), "");
}
