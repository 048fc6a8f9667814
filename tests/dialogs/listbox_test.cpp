// listbox_test.cpp - list boxes: the keys and the view that follows the
// choice, the mouse on rows, double clicks on the virtual clock, the scroll
// bar's arrows, track and thumb, capacity, long items and bad handles.
#include "machine/clock.h"
#include "tests/dialogs/dialogs_fixture.h"

using namespace dialogkit;

// A dialog at (100, 100) with a list of 20 rows from (120, 140) to
// (320, 343) on the screen, its scroll bar from x 304, and a default button.
class ListBoxTest : public DialogsTest {
  protected:
    void SetUp() override {
        DialogsTest::SetUp();
        D = OpenDialog(100, 100, 500, 400, "Lists");
        List = AddListBox(D, 20, 40, 220, 243);
        Okay = AddButton(D, 300, 240, 380, 265, "Okay");
        SetDefaultButton(D, Okay);
    }
    void Fill(int Items) {
        for (int i = 1; i <= Items; ++i) AddListItem(List, "Item " + std::to_string(i));
    }
    const Control& L() const { return *Find(List, Kind::ListBox); }
    // The screen row of the middle of the list's row R in view.
    static int RowY(int R) { return 142 + 10 * R + 5; }
    // The thumb's top and bottom rows, read from the screen: its white top
    // edge and its dark grey bottom edge on the light grey track.
    static std::pair<int, int> ThumbRows() {
        int Top = -1, Bottom = -1;
        for (int Y = 157; Y <= 326; ++Y) {
            if (Top < 0 && ScreenPixel(310, Y) == White) Top = Y;
            if (ScreenPixel(310, Y) == DarkGray) Bottom = Y;
        }
        return {Top, Bottom};
    }
    // A press and its release: what the pass of the press answered (a list
    // acts at the press).
    static int Tap(int X, int Y) {
        const int Answer = At(X, Y, 1);
        EXPECT_EQ(At(X, Y, 0), 0);
        return Answer;
    }
    static void Later() { ClockAdvanceTo(ClockNow() + DoubleClickMs + 1); }
    int D = 0, List = 0, Okay = 0;
};

// Each key from a choice and a view: the choice after it, the first item
// in view, and whether the pass answers the list.
TEST_F(ListBoxTest, KeysMoveTheChoiceAndTheViewFollows) {
    Fill(100);
    EXPECT_EQ(FocusedControl(), List);
    const struct {
        int Choice, First;
        uint8_t Scan; // an extended key
        int Want, WantFirst;
        bool Answered;
    } Cases[] = {
        {0, 0, 80, 1, 0, true},      // Down from none: the first
        {1, 0, 72, 1, 0, false},     // Up at the first: no change
        {20, 0, 80, 21, 1, true},    // Down past the view scrolls one row
        {5, 0, 79, 100, 80, true},   // End
        {50, 40, 71, 1, 0, true},    // Home
        {1, 0, 81, 21, 1, true},     // PageDown: a page on
        {21, 1, 73, 1, 0, true},     // PageUp
        {95, 80, 81, 100, 80, true}, // PageDown near the end stops at the last
        {100, 80, 80, 100, 80, false},
    };
    for (const auto& C : Cases) {
        SetListSelection(List, C.Choice);
        Find(List, Kind::ListBox)->First = C.First;
        Extended(C.Scan);
        EXPECT_EQ(Drain(), C.Answered ? List : 0) << C.Choice << " " << int(C.Scan);
        EXPECT_EQ(ListSelection(List), C.Want) << C.Choice << " " << int(C.Scan);
        EXPECT_EQ(L().First, C.WantFirst) << C.Choice << " " << int(C.Scan);
        EXPECT_EQ(CaptureScreen(), Redrawn());
    }
    SetListSelection(List, 60); // the program's choice comes into view too
    EXPECT_EQ(L().First, 59);
    EXPECT_EQ(Type("\r"), Okay); // Enter presses the default button
}

// A letter jumps to the next item starting with it, in either case, round
// the end; a letter no item starts with changes nothing.
TEST_F(ListBoxTest, ALetterJumpsToTheNextItemStartingWithIt) {
    for (const char* Name : {"Red", "blue", "Green", "Black", "brown", "Cyan"})
        AddListItem(List, Name);
    const struct {
        char Key;
        int Want;
    } Steps[] = {{'b', 2}, {'B', 4}, {'b', 5}, {'b', 2}, {'c', 6}, {'r', 1}, {'z', 1}};
    for (const auto& S : Steps) {
        Type(std::string(1, S.Key));
        EXPECT_EQ(ListSelection(List), S.Want) << S.Key;
    }
}

// A press on a row chooses its item (highlighted) and the pass of the press
// answers the list; a press below the last item does nothing; two presses on one item
// within 400 virtual milliseconds press the default button, slower ones or
// on two items do not, and a third press starts again.
TEST_F(ListBoxTest, APressChoosesAndADoubleClickPressesTheDefault) {
    Fill(5);
    TestTraceStart();
    EXPECT_EQ(Tap(200, RowY(2)), List);
    EXPECT_EQ(ListSelection(List), 3);
    const std::string Traced = "dialogs selected " + std::to_string(List) + " \"Item 3\"";
    EXPECT_NE(TestTrace().find(Traced), std::string::npos) << TestTrace();
    TestTraceStop();
    EXPECT_EQ(ScreenPixel(200, RowY(2)), Blue);
    EXPECT_EQ(Tap(200, RowY(2)), Okay); // the second press at once
    Later();
    EXPECT_EQ(Tap(200, RowY(2)), 0); // a first press again: no change
    Later();
    EXPECT_EQ(Tap(200, RowY(2)), 0);
    EXPECT_EQ(Tap(200, RowY(1)), List); // another item: a choice, no double
    EXPECT_EQ(Tap(200, RowY(2)), List);
    EXPECT_EQ(Tap(200, RowY(2)), Okay);
    EXPECT_EQ(Tap(200, RowY(2)), 0); // the third press
    EXPECT_EQ(Tap(200, RowY(7)), 0); // below the items
    EXPECT_EQ(ListSelection(List), 3);
    EXPECT_EQ(CaptureScreen(), Redrawn());
    // A modal run goes on past a choice and ends at a double click.
    Later();
    PlayPointer({{200, uint16_t(RowY(0)), 1, 2},
                 {200, uint16_t(RowY(0)), 0, 2},
                 {200, uint16_t(RowY(4)), 1, 2},
                 {200, uint16_t(RowY(4)), 0, 2},
                 {200, uint16_t(RowY(4)), 1, 2},
                 {200, uint16_t(RowY(4)), 0, 1}});
    EXPECT_EQ(RunDialog(D), Okay);
    EXPECT_EQ(ListSelection(List), 5);
}

// The scroll bar shows once the items do not fit; the thumb's share of
// the track is the share of the list in view; the arrows move a row (the
// one held sunk), the track a page, the thumb dragged the view. None of
// them changes the choice.
TEST_F(ListBoxTest, TheScrollBarScrollsTheView) {
    Fill(20);
    EXPECT_EQ(ScreenPixel(310, 200), White); // no bar: the box
    AddListItem(List, "Item 21");
    EXPECT_EQ(ScreenPixel(310, 200), LightGray);
    Fill(19); // 40 items: half of them in view
    SetListSelection(List, 1);
    EXPECT_EQ(ThumbRows(), std::make_pair(157, 157 + 84));
    EXPECT_EQ(At(310, 335, 1), 0); // the down arrow, held
    EXPECT_EQ(ScreenPixel(304, 327), DarkGray);
    EXPECT_EQ(At(310, 335, 0), 0);
    EXPECT_EQ(ScreenPixel(304, 327), White);
    EXPECT_EQ(L().First, 1);
    Click(310, 145); // up
    Click(310, 145); // up at the top: stays
    EXPECT_EQ(L().First, 0);
    Click(310, 300); // the track below the thumb: a page
    EXPECT_EQ(L().First, 20);
    EXPECT_EQ(ThumbRows(), std::make_pair(157 + 85, 326));
    Click(310, 170); // above it: a page back
    EXPECT_EQ(L().First, 0);
    // Taken by its middle and dragged: to the bottom, past it, half way up.
    At(310, 200, 1);
    At(310, 285, 1);
    EXPECT_EQ(L().First, 20);
    At(310, 479, 1);
    EXPECT_EQ(L().First, 20);
    At(310, 242, 1);
    EXPECT_EQ(L().First, 10);
    EXPECT_EQ(CaptureScreen(), Redrawn());
    EXPECT_EQ(At(310, 242, 0), 0);
    EXPECT_EQ(ListSelection(List), 1);
    // Many items: the thumb at its least, at the end of the track when the
    // view is at the end.
    Fill(1000);
    Type(std::string(1, 'x'));
    Extended(79); // End
    Drain();
    EXPECT_EQ(ThumbRows(), std::make_pair(326 - 9, 326));
}

// A held arrow steps again after 400 virtual milliseconds, then every 50,
// while the pointer stays on it; the held track pages until the thumb
// reaches the pointer.
TEST_F(ListBoxTest, AHeldArrowOrTrackRepeats) {
    Fill(200);
    At(310, 335, 1); // the down arrow
    EXPECT_EQ(L().First, 1);
    At(310, 335, 1);
    EXPECT_EQ(L().First, 1); // not yet
    ClockAdvanceTo(ClockNow() + 400);
    At(310, 335, 1);
    EXPECT_EQ(L().First, 2);
    ClockAdvanceTo(ClockNow() + 50);
    At(310, 335, 1);
    EXPECT_EQ(L().First, 3);
    ClockAdvanceTo(ClockNow() + 50);
    At(200, 200, 1); // off the arrow: no step
    EXPECT_EQ(L().First, 3);
    At(200, 200, 0);
    At(310, 250, 1); // the track below the thumb: a page at the press
    EXPECT_EQ(L().First, 23);
    for (int i = 0; i < 20; ++i) {
        ClockAdvanceTo(ClockNow() + 400);
        At(310, 250, 1);
    }
    At(310, 250, 0);
    const auto Thumb = ThumbRows();
    EXPECT_LE(Thumb.first, 250); // the thumb stopped under the pointer
    EXPECT_GE(Thumb.second, 250);
    EXPECT_LT(L().First, 180);
    EXPECT_EQ(CaptureScreen(), Redrawn());
}

// 32,767 items and no more; the last in view after End; an item of any
// length is cut to its row and the scroll bar, nothing drawn outside the
// list; the items are copies.
TEST_F(ListBoxTest, CapacityAndLongItems) {
    std::string Text = "Long " + std::string(5000, 'W');
    AddListItem(List, Text);
    Text[0] = 'X';
    EXPECT_EQ(ListItemText(List, 1)[0], 'L');
    const std::vector<uint8_t> Before = CaptureScreen();
    SetListSelection(List, 1);
    EXPECT_EQ(ChangedOutside(Before, 120, 140, 320, 343), "");
    Fill(MaxListItems);
    EXPECT_EQ(ListItemCount(List), MaxListItems);
    AddListItem(List, Text);
    SetListSelection(List, MaxListItems);
    EXPECT_EQ(L().First, MaxListItems - 20);
    EXPECT_EQ(ListItemText(List, MaxListItems), "Item " + std::to_string(MaxListItems - 1));
    EXPECT_EQ(ChangedOutside(Before, 120, 140, 320, 343), "");
    EXPECT_EQ(CaptureScreen(), Redrawn());
    ClearList(List);
    EXPECT_EQ(ListItemCount(List), 0);
    EXPECT_EQ(ListSelection(List), 0);
    Extended(80);
    EXPECT_EQ(Drain(), 0);
    EXPECT_EQ(CaptureScreen(), Redrawn());
}

TEST_F(ListBoxTest, BadHandlesAndItemsDoNothing) {
    Fill(3);
    SetListSelection(List, 2);
    const std::vector<uint8_t> Before = CaptureScreen();
    for (int Bad : {0, -1, 99999, D, Okay}) {
        AddListItem(Bad, "x");
        ClearList(Bad);
        SetListSelection(Bad, 1);
        EXPECT_EQ(ListSelection(Bad), 0);
        EXPECT_EQ(ListItemCount(Bad), 0);
        EXPECT_EQ(ListItemText(Bad, 1), "");
    }
    for (int Item : {-1, 4, 1 << 30}) SetListSelection(List, Item);
    EXPECT_EQ(ListSelection(List), 2);
    EXPECT_EQ(ListItemText(List, 0), "");
    EXPECT_EQ(ListItemText(List, 4), "");
    EXPECT_EQ(CaptureScreen(), Before);
    // Too small for the bar's arrows and a thumb, or off the client area.
    EXPECT_EQ(AddListBox(D, 20, 250, 220, 290), 0);
    EXPECT_EQ(AddListBox(D, 20, 40, 50, 243), 0);
    EXPECT_EQ(AddListBox(D, 20, 40, 420, 243), 0);
    SetListSelection(List, 0);
    EXPECT_EQ(ListSelection(List), 0);
}
