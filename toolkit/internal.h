// internal.h - the toolkit's own recipes and helpers, shared by its files
// and open to the toolkit's tests.
#pragma once
#include <cstdint>
#include <string_view>

#include "dialogkit/toolkit.h"

namespace dialogkit {
// ---- 16-bit arithmetic ----
// A coordinate sum as a 16-bit machine forms it: wrapped to signed 16 bits.
inline int16_t Wrap16(int32_t Value) {
    return static_cast<int16_t>(Value);
}

// ---- the hit-test rule ----
// True when the pointer snapshot lies strictly inside the bounds on all four
// sides. Compared in signed 32 bits: the bounds sign-extended, MouseX and
// MouseY zero-extended, so a negative bound lies below every pointer value.
bool PointerInside(int16_t Left, int16_t Top, int16_t Right, int16_t Bottom);

// ---- a window's close box ----
// Its bounds, (X1 + 5, Y1 + 2)-(X1 + 18, Y1 + 18) of the window's: the box
// DrawWindowFace draws, where a press closes the window (PollCloseBoxes)
// and what the machine is told of it (report.cpp).
struct BoxBounds {
    int16_t Left, Top, Right, Bottom;
};
inline BoxBounds CloseBoxBounds(int16_t X1, int16_t Y1) {
    return {Wrap16(X1 + 5), Wrap16(Y1 + 2), Wrap16(X1 + 18), Wrap16(Y1 + 18)};
}

// ---- table walks ----
// The last slot a walk bounded by Count may visit in a table of Slots
// records: Count itself, cut to the table (0 when Count is below 1).
inline int WalkBound(int16_t Count, int Slots) {
    if (Count < 1) return 0;
    return Count > Slots ? Slots : Count;
}

// ---- pointer readings ----
// A fresh reading for one control: the snapshot zeroed, then GetMouse.
void ReadPointer();
// Adds a created window or button in slot Count + 1 of Table: the count
// moved on, the control drawn by Draw with the pointer hidden, its
// rectangle and caption stored (State left as the slot had it) and shown to
// the machine by Show. Refused with nothing written or drawn when Count is
// already MaxControls or below 0.
void AddToTable(int16_t& Count, SlotTable<ControlRec, ControlSlots>& Table, int16_t X1, int16_t Y1,
                int16_t X2, int16_t Y2, std::string_view Caption,
                void (*Draw)(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2,
                             std::string_view Caption),
                void (*Show)(int Slot));
// Polls until the left button alone is no longer down.
void WaitForRelease();
} // namespace dialogkit

namespace dialogkit {
// ---- what the machine is told (report.cpp) ----
// A created or redrawn button, a window's close box: the machine now knows
// where it is and its caption, topmost. Gone: closed, dropped or cleared.
void ShowButtonControl(int Slot);
void ShowCloseBoxControl(int Slot);
void ButtonControlGone(int Slot);
void CloseBoxControlGone(int Slot);
void ToolkitControlsGone();
// The toolkit's trace lines ("toolkit ..."): a button pressed or released
// (What), a window closed, a field's edit begun (Text null) or ended with
// its text, a full redraw.
void TraceButton(int Slot, std::string_view What);
void TraceWindowClosed(int Slot);
void TraceEdit(int Slot, const char* Text);
void TraceRedraw();

// ---- text field storage ----
// Bytes of storage behind each field's Text: the largest capacity a 16-bit
// field can have ((32767 div 8) - 1 = 4094 characters) and its 0, rounded up.
constexpr int TextStoreSize = 4096;

} // namespace dialogkit
