// textfield.cpp - the one-line text field: drawing it and the modal edit
// that the event pass runs when the field is pressed.
#include "toolkit/textfield.h"

#include "dialogkit/graph.h"
#include "dialogkit/keyboard.h"
#include "dialogkit/mouse.h"
#include "dialogkit/toolkit.h"
#include "toolkit/pointer.h"
#include "toolkit/report.h"
#include "toolkit/wrap16.h"

using namespace dialogkit;

namespace dialogkit {
// ---- text field table and its storage (module-level, zero at start) ----
static FieldRec TextFieldBlock[MaxTextFields];
} // namespace dialogkit
SlotTable<FieldRec, MaxTextFields> TextFields = {TextFieldBlock};
namespace dialogkit {
// Each slot's Text lives here: room for the largest capacity any field can
// have, so no append can ever run past it. Module storage rather than a heap
// block, so an edit never uses up the program's heap.
static char TextStore[MaxTextFields][TextStoreSize];
// The key shown at each place of the running edit (places 1 to Count - 1),
// so a Backspace knows whether the place it clears added to Text.
static char EditPlaces[TextStoreSize];
} // namespace dialogkit

// Draws the white box with its dark grey outline and moves the field to
// slot 1. Leaves the pointer alone, colour 8 and the white fill in force.
void CreateTextField(int16_t X1, int16_t X2, int16_t Y) {
    SetFillStyle(SolidFill, White);
    Bar(X1, Y, X2, Wrap16(Y + 20));
    SetColor(DarkGray);
    Rectangle(X1, Y, X2, Wrap16(Y + 20));
    TextFields[1].X1 = X1;
    TextFields[1].X2 = X2;
    TextFields[1].Y = Y;
}

namespace dialogkit {
// One edit of the field in Slot, from activation to Enter, pointer hidden.
// Text always holds what the box shows, except that a key 0 (the first half
// of an extended key) takes a place and shows its glyph but adds nothing to
// Text: a C string cannot hold it.
static void EditField(int Slot) {
    FieldRec& Field = TextFields[Slot];
    const int16_t X1 = Field.X1, X2 = Field.X2, Y = Field.Y;
    char* Text = TextStore[Slot - 1];
    int Length = 0;
    TraceEdit(Slot, nullptr);
    HidePointer();
    int16_t Count = 1;
    Text[0] = '\0';
    Field.Text = Text;
    SetFillStyle(SolidFill, White);
    Bar(X1, Y, X2, Wrap16(Y + 20));
    SetColor(Green);
    Rectangle(X1, Y, X2, Wrap16(Y + 20));
    for (;;) {
        char Key = ReadKey();
        if (Key == 13) break;
        if (Key == 8) {
            if (Count > 1) {
                char Removed = EditPlaces[Count - 1];
                Count = Wrap16(Count - 1);
                Bar(Wrap16(X1 + 4 + (Count - 1) * 8 + 5), Wrap16(Y + 2), Wrap16(X2 - 2),
                    Wrap16(Y + 18));
                if (Removed != '\0' && Length > 0) Text[--Length] = '\0';
            }
            continue;
        }
        // The capacity test keeps Count below 4096, inside both buffers.
        if (Wrap16(X2 - X1) / 8 > Count && Count < TextStoreSize - 1) {
            Count = Wrap16(Count + 1);
            SetTextStyle(DefaultFont, HorizDir, 1);
            SetColor(Black);
            OutTextXY(Wrap16(X1 + 4 + (Count - 1) * 8), Wrap16(Y + 12), std::string_view(&Key, 1));
            EditPlaces[Count - 1] = Key;
            if (Key != '\0' && Length < TextStoreSize - 1) {
                Text[Length++] = Key;
                Text[Length] = '\0';
            }
        }
    }
    TraceEdit(Slot, Text);
    SetColor(DarkGray);
    Rectangle(X1, Y, X2, Wrap16(Y + 20));
    ShowPointer();
}
} // namespace dialogkit

// One reading serves all 20 slots; a left press strictly inside a field's
// box runs its edit.
void EditTextFields() {
    MouseButtons = 0;
    GetMouse(MouseX, MouseY, MouseButtons);
    for (int i = 1; i <= MaxTextFields; ++i) {
        const FieldRec& Field = TextFields[i];
        if (MouseButtons != 1) continue;
        if (!PointerInside(Field.X1, Field.Y, Field.X2, Wrap16(Field.Y + 20))) continue;
        EditField(i);
    }
}
