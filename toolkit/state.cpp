// state.cpp - the toolkit's module state, its strings, the stop for a slot
// outside its table and the start-up InitToolkit.
#include <cstdio>
#include <cstring>

#include "dialogkit/exitcodes.h"
#include "dialogkit/graph.h"
#include "dialogkit/heap.h"
#include "dialogkit/machine.h"
#include "dialogkit/mouse.h"
#include "dialogkit/toolkit.h"
#include "toolkit/report.h"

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
