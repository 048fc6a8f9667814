// keys_test.cpp - the keyboard: the focus and its order, Enter and Escape,
// and editing in a field.
#include "tests/dialogs/dialogs_fixture.h"

using namespace dialogkit;

// Two fields and two buttons, added field, button, field, button.
class KeysTest : public DialogsTest {
  protected:
    void SetUp() override {
        DialogsTest::SetUp();
        D = OpenDialog(100, 100, 500, 300, "Keys");
        AddLabel(D, 20, 30, "not in the order");
        F1 = AddField(D, 20, 200, 50, 40);
        Save = AddButton(D, 20, 150, 100, 175, "Save");
        F2 = AddField(D, 20, 200, 90, 8);
        Cancel = AddButton(D, 120, 150, 200, 175, "Cancel");
    }
    int D = 0, F1 = 0, Save = 0, F2 = 0, Cancel = 0;
};

TEST_F(KeysTest, TabAndShiftTabGoThroughFieldsAndButtonsInTheOrderAdded) {
    EXPECT_EQ(FocusedControl(), F1);
    const int Forward[] = {Save, F2, Cancel, F1, Save};
    for (int Want : Forward) {
        Type("\t");
        EXPECT_EQ(FocusedControl(), Want);
    }
    const int Back[] = {F1, Cancel, F2};
    for (int Want : Back) {
        Extended(15); // Shift+Tab
        Drain();
        EXPECT_EQ(FocusedControl(), Want);
    }
    FocusControl(Save);
    EXPECT_EQ(FocusedControl(), Save);
}

TEST_F(KeysTest, EnterSpaceAndEscapePressTheRightButtons) {
    EXPECT_EQ(Type("\r"), F1); // no default button: the field's edit is what Enter commits
    SetDefaultButton(D, Save);
    SetCancelButton(D, Cancel);
    EXPECT_EQ(Type("ab\r"), Save); // Enter in a field presses the default button
    EXPECT_EQ(FieldText(F1), "ab");
    EXPECT_EQ(Type("\x1b"), Cancel);
    FocusControl(Cancel);
    EXPECT_EQ(Type(" "), Cancel);  // Space on the focused button
    EXPECT_EQ(Type("\r"), Cancel); // Enter on a focused button presses it, not the default
    SetCancelButton(D, 0);
    EXPECT_EQ(Type("\x1b"), D); // no cancel button: Escape closes the dialog
    EXPECT_EQ(TopDialog(), 0);
}

// Leaving a changed field commits its edit: the pass that moves the focus
// answers the field.
TEST_F(KeysTest, LeavingAChangedFieldCommitsIt) {
    EXPECT_EQ(Type("\t"), 0); // unchanged: nothing to commit
    FocusControl(F1);
    EXPECT_EQ(Type("x\t"), F1);
    FocusControl(F1);
    Type("y");
    EXPECT_EQ(At(100 + 150, 100 + 100, 1), F1); // the press on F2 commits F1
    EXPECT_EQ(At(100 + 150, 100 + 100, 0), 0);
    EXPECT_EQ(FocusedControl(), F2);
    EXPECT_EQ(FieldText(F1), "xy");
}

// Editing: each case types into an empty field of capacity 8; the text and
// where the next character lands.
TEST_F(KeysTest, FieldEditingKeys) {
    struct Case {
        std::vector<int> Keys; // characters, or 256 + scan code
        const char* Text;
    };
    const int Left = 256 + 75, Right = 256 + 77, Home = 256 + 71, End = 256 + 79, Del = 256 + 83,
              Up = 256 + 72, F5 = 256 + 63;
    const Case Cases[] = {
        {{'a', 'b', 'c'}, "abc"},
        {{'a', 'b', 'c', 8}, "ab"},
        {{'a', 'b', 'c', Left, 8}, "ac"},
        {{'a', 'b', 'c', Home, 'X'}, "Xabc"},
        {{'a', 'b', 'c', Home, Del}, "bc"},
        {{'a', 'b', 'c', End, Del}, "abc"},
        {{'a', 'b', Left, Left, Left, 8, 'Z'}, "Zab"},
        {{'a', Right, Right, 'b'}, "ab"},
        {{'1', '2', '3', '4', '5', '6', '7', '8', '9', '0'}, "12345678"}, // capacity 8
        {{'a', Up, F5, 0x1b, '\t', 'b'}, "ab"},    // extended keys and Escape never become text
        {{'\x82', '\xe1', '~', 127}, "\x82\xe1~"}, // code page 437 letters; DEL is no text
    };
    SetCancelButton(D, Cancel); // Escape then presses it and leaves the dialog open
    for (const Case& C : Cases) {
        SetFieldText(F2, "");
        FocusControl(F2);
        for (int K : C.Keys) {
            if (K >= 256)
                Extended(uint8_t(K - 256));
            else
                TestPushKeys(std::string(1, char(K)));
            Drain();
            if (K == '\t') FocusControl(F2);
        }
        EXPECT_EQ(FieldText(F2), C.Text) << C.Text;
    }
}

// The caret is a black column in the box: before the first cell when
// empty, after the last character typed, at the character clicked; text
// longer than the box scrolls so the caret stays inside it.
TEST_F(KeysTest, TheCaretShowsAndStaysInView) {
    // F1 runs from x 120 to 300 on the screen, y 150 to 170.
    auto CaretAt = [] {
        for (int X = 121; X < 300; ++X)
            if (ScreenPixel(X, 155) == Black && ScreenPixel(X, 165) == Black) return X;
        return -1;
    };
    EXPECT_EQ(CaretAt(), 127);
    Type("hello");
    EXPECT_EQ(CaretAt(), 127 + 5 * 8);
    Click(120 + 8 + 2 * 8 + 3, 160); // on the third character
    EXPECT_EQ(CaretAt(), 127 + 2 * 8);
    Type("X");
    EXPECT_EQ(FieldText(F1), "heXllo");
    Click(290, 160); // right of the text: after its end
    EXPECT_EQ(CaretAt(), 127 + 6 * 8);
    Type(std::string(30, 'w'));
    EXPECT_EQ(FieldText(F1).size(), 36u);
    const int Shown = (180 - 9) / 8; // characters the box shows
    EXPECT_EQ(CaretAt(), 127 + Shown * 8);
    Extended(71); // Home: the text scrolls back
    Drain();
    EXPECT_EQ(CaretAt(), 127);
    EXPECT_EQ(ScreenPixel(128, 158) != White || ScreenPixel(129, 158) != White ||
                  ScreenPixel(130, 158) != White || ScreenPixel(131, 158) != White,
              true); // 'h' is in the first cell again
}

// Every event of the layer is one trace line beginning "dialogs ".
TEST_F(DialogsTest, TheTraceNamesTheLayersEvents) {
    TestTraceStart();
    int D = OpenDialog(100, 100, 400, 300, "Trace \"me\"");
    int F = AddField(D, 20, 200, 50, 20);
    int B = AddButton(D, 20, 150, 100, 175, "Save");
    SetDefaultButton(D, B);
    Type("hi\r");
    Type("\t");
    CloseDialog(D);
    const std::string Want =
        "dialogs opened " + std::to_string(D) + " \"Trace \\\"me\\\"\"\n" + "dialogs focus " +
        std::to_string(F) + "\n" + "dialogs committed " + std::to_string(F) + " \"hi\"\n" +
        "dialogs pressed " + std::to_string(B) + " \"Save\"\n" + "dialogs focus " +
        std::to_string(B) + "\n" + "dialogs closed " + std::to_string(D) + "\n";
    std::string Lines;
    std::string All = TestTrace();
    for (size_t At = 0; At < All.size();) {
        size_t End = All.find('\n', At);
        std::string Line = All.substr(At, End - At);
        if (Line.rfind("dialogs ", 0) == 0) Lines += Line + "\n";
        At = End + 1;
    }
    TestTraceStop();
    EXPECT_EQ(Lines, Want);
}
