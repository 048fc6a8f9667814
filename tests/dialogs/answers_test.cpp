// answers_test.cpp - what the calls that change a dialog or control answer:
// true when they did what was asked, false when they did nothing (no pixel,
// no trace line, no state changed).
#include "tests/dialogs/dialogs_fixture.h"

#include <climits>
#include <functional>

#include "dialogs/handles.h"
#include "dialogs/scene.h"

using namespace dialogkit;

namespace {
// Tables of calls run in order against a small set of dialogs and controls that SetUp builds
// afresh for each test. A Case pairs a call with the answer it must give and, where useful, a
// check on the state afterwards; ExpectAnswers runs the table and, for an expected refusal, also
// compares the screen and the trace. The rows of a table share state, so many depend on what
// earlier rows left behind, and moving or removing one can change what later rows test.
struct Case {
    const char* What;
    std::function<bool()> Call;
    // The expected answer. False also makes ExpectAnswers require an empty trace and an unchanged
    // screen.
    bool Done;
    // What must hold after the call, when it can be asked.
    std::function<bool()> After = [] { return true; };
};

class AnswersTest : public DialogsTest {
  protected:
    void SetUp() override {
        DialogsTest::SetUp();
        // D is opened before E, so E starts out above it; the rows that expect D to come to the
        // top rely on this order.
        D = OpenDialog(100, 100, 500, 400, "D");
        B = AddButton(D, 10, 30, 60, 50, "B");
        G = AddButton(D, 70, 30, 120, 50, "G");
        EnableControl(G, false);
        L = AddLabel(D, 10, 60, "L");
        // The capacity of 3 is what later cuts "Lovelace" to "Lov".
        F = AddField(D, 10, 100, 80, 3);
        C = AddCheckBox(D, 10, 110, "C");
        // Both radio buttons get the same last argument, 1, and the control test expects marking
        // R2 to leave R1 unmarked.
        R1 = AddRadioButton(D, 10, 130, "R1", 1);
        R2 = AddRadioButton(D, 10, 150, "R2", 1);
        List = AddListBox(D, 150, 30, 300, 120);
        E = OpenDialog(0, 0, 99, 99, "E");
        EB = AddButton(E, 10, 30, 60, 50, "EB");
        // The last handles given out, free again: a closed dialog's and its
        // control's.
        Closed = OpenDialog(400, 0, 499, 99, "gone");
        ClosedButton = AddButton(Closed, 10, 30, 60, 50, "gone");
        CloseDialog(Closed);
        // A handle of 0 would quietly turn a row into another case: SetDefaultButton(D, 0) means
        // no default button. A failure here keeps the test body from running.
        ASSERT_TRUE(D && B && G && L && F && C && R1 && R2 && List && E && EB && ClosedButton);
    }
    // Each case in turn: its answer, what holds after it, and for a refusal
    // the screen and the trace untouched.
    static void ExpectAnswers(const std::vector<Case>& Cases) {
        for (const Case& Each : Cases) {
            // Taken anew for each row, since earlier rows may have drawn; a refusal is measured
            // against the screen just before its own call.
            const std::vector<uint8_t> Before = CaptureScreen();
            TestTraceStart();
            EXPECT_EQ(Each.Call(), Each.Done) << Each.What;
            // The trace is read and stopped before After runs, so the queries After makes cannot
            // add to the text that is compared.
            const std::string Trace = TestTrace();
            TestTraceStop();
            EXPECT_TRUE(Each.After()) << Each.What;
            // A call that acted may draw and trace, so the remaining checks apply to refusals.
            if (Each.Done) continue;
            EXPECT_EQ(Trace, "") << Each.What;
            // Comparing inside EXPECT_TRUE makes a failure print the row's label instead of the
            // bytes of two screens.
            EXPECT_TRUE(CaptureScreen() == Before) << Each.What << " drew";
        }
    }
    int D = 0, B = 0, G = 0, L = 0, F = 0, C = 0, R1 = 0, R2 = 0, List = 0, E = 0, EB = 0;
    int Closed = 0, ClosedButton = 0;
};
} // namespace

TEST_F(AnswersTest, DialogCallsAnswerWhetherTheyActed) {
    // Looks the record up again at each use, so an After check sees the value left by the call
    // just made. The table's functions hold this by reference, which is sound because they run
    // before the test returns.
    auto Default = [&] { return DialogRecOf(D)->Default; };
    auto Cancel = [&] { return DialogRecOf(D)->Cancel; };
    // The refused default rows expect B, set by the first row, to be still in place; a greyed
    // button is accepted and 0 clears the choice. Moving D must raise it above E, and the extreme
    // move must stop with its left edge at 0 and its bottom at 479. Closing E comes near the end
    // because EB is used before it; afterwards EB must belong to no dialog, and closing E a second
    // time is refused.
    ExpectAnswers({
        {"default: its button", [&] { return SetDefaultButton(D, B); }, true,
         [&] { return Default() == B; }},
        {"default: the same again", [&] { return SetDefaultButton(D, B); }, true},
        {"default: another dialog's button", [&] { return SetDefaultButton(D, EB); }, false,
         [&] { return Default() == B; }},
        {"default: a label", [&] { return SetDefaultButton(D, L); }, false,
         [&] { return Default() == B; }},
        {"default: a closed button", [&] { return SetDefaultButton(D, ClosedButton); }, false,
         [&] { return Default() == B; }},
        {"default: a button's handle as the dialog", [&] { return SetDefaultButton(B, B); }, false},
        {"default: a greyed button", [&] { return SetDefaultButton(D, G); }, true,
         [&] { return Default() == G; }},
        {"default: none", [&] { return SetDefaultButton(D, 0); }, true,
         [&] { return Default() == 0; }},
        {"cancel: its button", [&] { return SetCancelButton(D, B); }, true,
         [&] { return Cancel() == B; }},
        {"cancel: another dialog's button", [&] { return SetCancelButton(D, EB); }, false,
         [&] { return Cancel() == B; }},
        {"cancel: a closed dialog", [&] { return SetCancelButton(Closed, 0); }, false},
        {"cancel: none", [&] { return SetCancelButton(D, 0); }, true,
         [&] { return Cancel() == 0; }},
        {"move: a closed dialog", [&] { return MoveDialog(Closed, 10, 10); }, false},
        {"move: a control", [&] { return MoveDialog(B, 10, 10); }, false},
        {"move: below the one on top", [&] { return MoveDialog(D, 120, 110); }, true,
         [&] { return TopDialog() == D; }},
        {"move: past the screen's corner", [&] { return MoveDialog(D, INT16_MIN, INT16_MAX); },
         true, [&] { return DialogRecOf(D) && ScreenArea(D).X1 == 0 && ScreenArea(D).Y2 == 479; }},
        {"close: a control", [&] { return CloseDialog(EB); }, false},
        {"close: a closed dialog", [&] { return CloseDialog(Closed); }, false},
        {"close: handle 0", [] { return CloseDialog(0); }, false},
        {"close: a negative handle", [] { return CloseDialog(INT_MIN); }, false},
        {"close: one open", [&] { return CloseDialog(E); }, true,
         [&] { return DialogOf(EB) == 0 && TopDialog() == D; }},
        {"close: the same again", [&] { return CloseDialog(E); }, false},
    });
}

TEST_F(AnswersTest, ControlCallsAnswerWhetherTheyActed) {
    // True means the request was valid, not that something changed: marking a marked box, focusing
    // the focused field and greying a greyed button all answer true. Focusing EB raises E, and
    // focusing List then brings D back up. A label accepts EnableControl but refuses the focus, as
    // does the greyed G. Clearing R2 leaves the pair with neither button marked.
    ExpectAnswers({
        {"field text", [&] { return SetFieldText(F, "Ada"); }, true,
         [&] { return FieldText(F) == "Ada"; }},
        {"field text cut to the capacity", [&] { return SetFieldText(F, "Lovelace"); }, true,
         [&] { return FieldText(F) == "Lov"; }},
        {"field text: a label", [&] { return SetFieldText(L, "x"); }, false},
        {"field text: a closed control", [&] { return SetFieldText(ClosedButton, "x"); }, false},
        {"label text", [&] { return SetLabelText(L, "New"); }, true},
        {"label text: a button", [&] { return SetLabelText(B, "x"); }, false},
        {"label text: a dialog", [&] { return SetLabelText(D, "x"); }, false},
        {"checked: a check box", [&] { return SetChecked(C, true); }, true,
         [&] { return IsChecked(C); }},
        {"checked: the mark it has", [&] { return SetChecked(C, true); }, true,
         [&] { return IsChecked(C); }},
        {"checked: a radio button", [&] { return SetChecked(R2, true); }, true,
         [&] { return IsChecked(R2) && !IsChecked(R1); }},
        {"checked: a radio button cleared", [&] { return SetChecked(R2, false); }, true,
         [&] { return !IsChecked(R1) && !IsChecked(R2); }},
        {"checked: a button", [&] { return SetChecked(B, true); }, false},
        {"checked: a negative handle", [] { return SetChecked(-1, true); }, false},
        {"focus: a field", [&] { return FocusControl(F); }, true,
         [&] { return FocusedControl() == F; }},
        {"focus: the one that has it", [&] { return FocusControl(F); }, true},
        {"focus: a control of the dialog below", [&] { return FocusControl(EB); }, true,
         [&] { return TopDialog() == E && FocusedControl() == EB; }},
        {"focus: a list", [&] { return FocusControl(List); }, true,
         [&] { return TopDialog() == D && FocusedControl() == List; }},
        {"focus: a label", [&] { return FocusControl(L); }, false},
        {"focus: a greyed button", [&] { return FocusControl(G); }, false},
        {"focus: a dialog", [&] { return FocusControl(D); }, false},
        {"focus: a closed control", [&] { return FocusControl(ClosedButton); }, false},
        {"enable: greyed", [&] { return EnableControl(B, false); }, true,
         [&] { return !IsEnabled(B); }},
        {"enable: greyed again", [&] { return EnableControl(B, false); }, true},
        {"enable: enabled", [&] { return EnableControl(B, true); }, true,
         [&] { return IsEnabled(B); }},
        {"enable: a label", [&] { return EnableControl(L, false); }, true},
        {"enable: a dialog", [&] { return EnableControl(D, false); }, false},
        {"enable: a closed control", [&] { return EnableControl(ClosedButton, true); }, false},
        {"enable: a huge handle", [] { return EnableControl(INT_MAX, true); }, false},
    });
}

TEST_F(AnswersTest, ListCallsAnswerWhetherTheyActed) {
    // Items are numbered from 1 and 0 selects none, so 0 is accepted on an empty list while 1 is
    // refused until "One" is added. With that single item, 2, -1 and INT_MAX are refused, and the
    // refusal of 2 must keep item 1 selected. The last row empties the list, which the filling
    // loop below depends on.
    ExpectAnswers({
        {"select none while empty", [&] { return SetListSelection(List, 0); }, true},
        {"select 1 while empty", [&] { return SetListSelection(List, 1); }, false},
        {"clear while empty", [&] { return ClearList(List); }, true},
        {"add", [&] { return AddListItem(List, "One"); }, true,
         [&] { return ListItemCount(List) == 1; }},
        {"add to a button", [&] { return AddListItem(B, "x"); }, false},
        {"add to a closed control", [&] { return AddListItem(ClosedButton, "x"); }, false},
        {"select its item", [&] { return SetListSelection(List, 1); }, true,
         [&] { return ListSelection(List) == 1; }},
        {"select the chosen one", [&] { return SetListSelection(List, 1); }, true},
        {"select past the items", [&] { return SetListSelection(List, 2); }, false,
         [&] { return ListSelection(List) == 1; }},
        {"select a negative item", [&] { return SetListSelection(List, -1); }, false},
        {"select INT_MAX", [&] { return SetListSelection(List, INT_MAX); }, false},
        {"select on a field", [&] { return SetListSelection(F, 0); }, false},
        {"select none", [&] { return SetListSelection(List, 0); }, true,
         [&] { return ListSelection(List) == 0; }},
        {"clear a field", [&] { return ClearList(F); }, false},
        {"clear", [&] { return ClearList(List); }, true, [&] { return ListItemCount(List) == 0; }},
    });
    // Starts from the emptied list, so exactly MaxListItems additions must succeed; the first one
    // refused ends the test.
    for (int Item = 0; Item < MaxListItems; ++Item) ASSERT_TRUE(AddListItem(List, "Row"));
    // Tests both sides of the limit: with numbering from 1, MaxListItems is the last valid
    // selection and one more is refused without moving it. In the last row the addition runs only
    // if the clear answered true, and a count of 1 shows that clearing made room again.
    ExpectAnswers({
        {"add to a full list", [&] { return AddListItem(List, "more"); }, false,
         [&] { return ListItemCount(List) == MaxListItems; }},
        {"select its last", [&] { return SetListSelection(List, MaxListItems); }, true},
        {"select past its last", [&] { return SetListSelection(List, MaxListItems + 1); }, false,
         [&] { return ListSelection(List) == MaxListItems; }},
        {"add after a clear", [&] { return ClearList(List) && AddListItem(List, "x"); }, true,
         [&] { return ListItemCount(List) == 1; }},
    });
}
