// gallery.cpp - the pictures of docs/dialogs.md: every control kind of the
// dialogs layer in each of its looks, drawn by the layer's own kind table
// and recipes, beside a dialog with its close box at rest and held; and of
// docs/program.md: text written as UTF-8 and as code page 437. Built
// in the tree only (it reaches the layer's internals); its script test
// compares the shot with docs/pictures/, so the manual never goes stale.
#include <dialogkit/dialogkit.h>

#include <string>
#include <string_view>

#include "dialogs/layer.h"
#include "dialogs/look.h"

using namespace dialogkit;

namespace {
// ---- the grid ----
constexpr int Left = 10, Top = 10, Right = 629, Bottom = 469; // the gallery's own dialog
constexpr int NameColumn = 16, FirstColumn = 120, ColumnWidth = 160, RowHeight = 50;

// One control of a kind in one look, in column Col of row Row.
void Cell(Kind K, int Row, int Col, int Width, int Height, const std::string& Text, Look L,
          int Caret = -1, int Scroll = 0) {
    Control C;
    C.Is = K;
    C.X1 = int16_t(FirstColumn + ColumnWidth * Col);
    C.Y1 = int16_t(60 + RowHeight * Row);
    C.X2 = int16_t(C.X1 + Width);
    C.Y2 = int16_t(C.Y1 + Height);
    C.Text = Text;
    C.Caret = Caret < 0 ? int(Text.size()) : Caret;
    C.Scroll = Scroll;
    KindOf(K).Draw(C, Left, Top, L);
}

void RowName(int Row, const char* Name) {
    DrawText(Left + NameColumn, Top + 60 + RowHeight * Row + 6, Name, Black);
}

// ---- the second picture: the choices, in five columns ----
constexpr int ChoiceColumn = 104, ChoiceWidth = 102;

// A check box or radio button in column Col at Y, relative to the dialog.
void Mark(Kind K, int Col, int Y, const char* Caption, bool On, Look L) {
    Control C;
    C.Is = K;
    C.X1 = int16_t(ChoiceColumn + ChoiceWidth * Col);
    C.Y1 = int16_t(Y);
    C.X2 = int16_t(C.X1 + 18 + 8 * int(std::string_view(Caption).size()) + 2);
    C.Y2 = int16_t(Y + 13);
    C.Text = Caption;
    C.On = On;
    KindOf(K).Draw(C, Left, Top, L);
}

// A list box of Items colours in column Col at Y, Height high.
void List(int Col, int Y, int Height, int Items, int Choice, int First, int Part, Look L) {
    static const char* Colours[] = {"Black",   "Blue",   "Green",      "Cyan",      "Red",
                                    "Magenta", "Brown",  "Light grey", "Dark grey", "Yellow",
                                    "White",   "Navy",   "Olive",      "Teal",      "Maroon",
                                    "Purple",  "Silver", "Lime",       "Aqua",      "Fuchsia"};
    Control C;
    C.Is = Kind::ListBox;
    C.X1 = int16_t(ChoiceColumn + ChoiceWidth * Col);
    C.Y1 = int16_t(Y);
    C.X2 = int16_t(C.X1 + ChoiceWidth - 8);
    C.Y2 = int16_t(Y + Height);
    for (int i = 0; i < Items; ++i) C.Items.emplace_back(Colours[i % 20]);
    C.Choice = Choice, C.First = First, C.Part = Part;
    KindOf(Kind::ListBox).Draw(C, Left, Top, L);
}

void Choices() {
    OpenDialog(Left, Top, Right, Bottom, "Choices");
    HidePointer();
    const char* Heads[] = {"normal", "focused", "checked", "pressed", "greyed"};
    for (int Col = 0; Col < 5; ++Col)
        DrawText(Left + ChoiceColumn + ChoiceWidth * Col, Top + 36, Heads[Col], Black);
    const Look Normal{false, false, false}, Focused{true, false, false}, Pressed{true, true, false},
        Greyed{false, false, true};
    const struct {
        Kind K;
        const char* Name;
        int Y;
    } Rows[] = {{Kind::CheckBox, "check box", 60}, {Kind::RadioButton, "radio", 90}};
    for (const auto& R : Rows) {
        DrawText(Left + NameColumn, Top + R.Y + 3, R.Name, Black);
        Mark(R.K, 0, R.Y, "Grid", false, Normal);
        Mark(R.K, 1, R.Y, "Grid", false, Focused);
        Mark(R.K, 2, R.Y, "Grid", true, Normal);
        Mark(R.K, 3, R.Y, "Grid", true, Pressed);
        Mark(R.K, 4, R.Y, "Grid", true, Greyed);
    }
    // Lists: without a bar, focused with a choice, scrolled, its down arrow
    // held, greyed.
    DrawText(Left + NameColumn, Top + 124, "list box", Black);
    List(0, 120, 85, 5, 0, 0, 0, Normal);
    List(1, 120, 85, 5, 2, 0, 0, Focused);
    List(2, 120, 85, 20, 9, 6, 0, Normal);
    List(3, 120, 85, 20, 9, 6, 2, Pressed);
    List(4, 120, 85, 20, 9, 6, 0, Greyed);
    DrawText(Left + ChoiceColumn + ChoiceWidth * 2, Top + 210, "scrolled", Black);
    // The first picture's kinds greyed.
    RowName(4, "greyed");
    Cell(Kind::Button, 4, 0, 100, 25, "Save", Greyed);
    Cell(Kind::Field, 4, 1, 140, 20, "Ada", Greyed);
    Cell(Kind::Label, 4, 2, 140, 7, "Name:", Greyed);
    ShowPointer();
}
// The third picture, for docs/program.md: text from a UTF-8 literal and the
// same text as code page 437 bytes, in the public calls a program makes.
void Text() {
    const int Box = OpenDialog(100, 150, 540, 310, "Text");
    AddLabel(Box, 16, 36, "written as UTF-8 (as a source file holds it):");
    AddLabel(Box, 16, 60, "Café, naïve");
    AddButton(Box, 200, 54, 300, 79, "Zurück");
    AddLabel(Box, 16, 96, "written as code page 437 bytes:");
    AddLabel(Box, 16, 120, "Caf\x82, na\x8Bve");
    AddButton(Box, 200, 114, 300, 139,
              "Zur\x81"
              "ck");
}
} // namespace

static void Body() {
    // The gallery's own dialog, its column heads and row names.
    OpenDialog(Left, Top, Right, Bottom, "Controls");
    HidePointer();
    const char* Heads[] = {"normal", "focused", "pressed"};
    for (int Col = 0; Col < 3; ++Col)
        DrawText(Left + FirstColumn + ColumnWidth * Col, Top + 36, Heads[Col], Black);
    const Look Normal{false, false, false}, Focused{true, false, false}, Pressed{true, true, false};
    RowName(0, "button");
    Cell(Kind::Button, 0, 0, 100, 25, "Save", Normal);
    Cell(Kind::Button, 0, 1, 100, 25, "Save", Focused);
    Cell(Kind::Button, 0, 2, 100, 25, "Save", Pressed);
    RowName(1, "field");
    Cell(Kind::Field, 1, 0, 140, 20, "Ada", Normal);
    Cell(Kind::Field, 1, 1, 140, 20, "Ada", Focused);
    Cell(Kind::Field, 1, 2, 140, 20, "Ada", Pressed, 1); // clicked on the "d"
    RowName(2, "long text");
    const std::string Long = "C:\\WORK\\NOTES\\LETTERS";
    Cell(Kind::Field, 2, 0, 140, 20, Long, Normal, int(Long.size()), int(Long.size()) - 16);
    Cell(Kind::Field, 2, 1, 140, 20, Long, Focused, int(Long.size()), int(Long.size()) - 16);
    Cell(Kind::Field, 2, 2, 140, 20, Long, Pressed, 2, 0);
    RowName(3, "label");
    Cell(Kind::Label, 3, 0, 140, 7, "Name:", Normal);
    // A dialog's frame at rest and with its close box held.
    RowName(5, "dialog");
    DrawDialogFrame(Left + FirstColumn, Top + 300, Left + FirstColumn + 200, Top + 420, "Title",
                    false);
    DrawDialogFrame(Left + FirstColumn + 240, Top + 300, Left + FirstColumn + 440, Top + 420,
                    "Title", true);
    ShowPointer();
    ReadKey(); // the script's shot, then a key
    CloseDialog(TopDialog());
    Choices();
    ReadKey();
    CloseDialog(TopDialog());
    Text();
    ReadKey();
    CloseGraph();
}

int main() {
    RunProgram("gallery", "", Body);
}
