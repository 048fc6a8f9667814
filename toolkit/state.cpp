// state.cpp - the toolkit's module state, its strings, the hit-test rule and
// the start-up InitToolkit.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialogkit/exitcodes.h"
#include "dialogkit/graph.h"
#include "dialogkit/heap.h"
#include "dialogkit/machine.h"
#include "dialogkit/mouse.h"
#include "dialogkit/toolkit.h"
#include "toolkit/internal.h"

using namespace dialogkit;

// ---- control tables and counts (zero until InitToolkit) ----
SlotTable<ControlRec, ControlSlots> Buttons = {nullptr};
SlotTable<ControlRec, ControlSlots> Windows = {nullptr};
int16_t WindowCount = 0, ButtonCount = 0;

// ---- pointer snapshot ----
uint16_t MouseX = 0, MouseY = 0, MouseButtons = 0;

namespace dialogkit {
// ---- driver directory, fixed per program before InitToolkit ----
const char* ToolkitDriverPath = "";

// Cuts Text to 255 characters and copies it.
ShortString MakeShortString(std::string_view Text) {
    ShortString S;
    std::size_t Length = Text.size() < sizeof S.Chars ? Text.size() : sizeof S.Chars;
    S.Length = static_cast<uint8_t>(Length);
    // An empty view may hold a null pointer, which memcpy must never get.
    if (Length > 0) std::memcpy(S.Chars, Text.data(), Length);
    return S;
}

// The length byte can never reach past the 255 characters of the record.
std::string_view ShortStringText(const ShortString& S) {
    return std::string_view(S.Chars, S.Length);
}

// An index outside a table, or a table used before InitToolkit, is a fault
// of the caller: stop before touching memory that is not the table's.
// The program ends through the stop path, so its trace, screenshot and
// terminal are looked after as at any other end.
void SlotOutOfRange(int Slot, int Slots) {
    char Line[96];
    std::snprintf(Line, sizeof Line,
                  "toolkit: slot %d outside table of %d slots (or table not allocated)", Slot,
                  Slots);
    MachineFail(ExitCodeProgramFault, Line);
}

// Strict on all four sides, in signed 32-bit arithmetic.
bool PointerInside(int16_t Left, int16_t Top, int16_t Right, int16_t Bottom) {
    int32_t X = MouseX, Y = MouseY;
    return X > int32_t{Left} && X < int32_t{Right} && Y > int32_t{Top} && Y < int32_t{Bottom};
}

void AddToTable(int16_t& Count, SlotTable<ControlRec, ControlSlots>& Table, int16_t X1, int16_t Y1,
                int16_t X2, int16_t Y2, std::string_view Caption,
                void (*Draw)(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2,
                             std::string_view Caption),
                void (*Show)(int Slot)) {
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

// One reading of the pointer, the snapshot cleared first.
void ReadPointer() {
    MouseX = 0;
    MouseY = 0;
    MouseButtons = 0;
    GetMouse(MouseX, MouseY, MouseButtons);
}

// Any mask other than the left button alone ends the wait.
void WaitForRelease() {
    MouseButtons = 0;
    do GetMouse(MouseX, MouseY, MouseButtons);
    while (MouseButtons == 1);
}
} // namespace dialogkit

// Tables, graphics mode and the blue desktop, in the fixed start-up order.
void InitToolkit() {
    Buttons.Block = static_cast<ControlRec*>(GetMem(sizeof(ControlRec) * ControlSlots));
    Windows.Block = static_cast<ControlRec*>(GetMem(sizeof(ControlRec) * ControlSlots));
    int16_t Driver = 0, Mode = 0;
    DetectGraph(Driver, Mode);
    InitGraph(Driver, Mode, ToolkitDriverPath ? ToolkitDriverPath : "");
    for (int i = 1; i <= MaxControls; ++i) Buttons[i].State = 0;
    HidePointer();
    ClearViewPort();
    ToolkitControlsGone();
    SetFillStyle(SolidFill, Blue);
    FloodFill(20, 20, Green);
    ButtonCount = 0;
    WindowCount = 0;
    ShowPointer();
}
