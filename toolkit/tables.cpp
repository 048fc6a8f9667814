// tables.cpp - adding a created window or button to its table.
#include "toolkit/tables.h"

#include "dialogkit/mouse.h"
#include "dialogkit/toolkit.h"
#include "toolkit/wrap16.h"

namespace dialogkit {
// Registers a new control and paints it through the caller's two callbacks: the caption is
// converted once, so drawn and stored text agree, and Show runs last, when the slot it is given is
// already filled.
void AddToTable(int16_t& Count, SlotTable<ControlRec, ControlSlots>& Table, int16_t X1, int16_t Y1,
                int16_t X2, int16_t Y2, std::string_view Caption,
                void (*Draw)(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2,
                             std::string_view Caption),
                void (*Show)(int Slot)) {
    // Slots count from 1: a Count of 0 fills slot 1, and MaxControls - 1 fills the last. Returning
    // here, before HidePointer, keeps the hide and show calls paired.
    if (Count < 0 || Count >= MaxControls) return;
    ShortString Text = MakeShortString(Caption);
    Count = Wrap16(Count + 1);
    HidePointer();
    Draw(X1, Y1, X2, Y2, ShortStringText(Text));
    ControlRec& Slot = Table[Count];
    Slot.X1 = X1;
    Slot.X2 = X2;
    Slot.Y1 = Y1;
    Slot.Y2 = Y2;
    Slot.Caption = Text;
    Show(Count);
    ShowPointer();
}
} // namespace dialogkit
