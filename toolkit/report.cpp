// report.cpp - what the toolkit tells the machine: where its captioned
// controls are (for a script's `press` and the recorder) and its own trace
// lines.
#include "toolkit/report.h"

#include <string>
#include <string_view>

#include "dialogkit/toolkit.h"
#include "machine/controls.h"
#include "machine/trace.h"
#include "toolkit/close_box.h"

namespace dialogkit {
constexpr std::string_view Layer = "toolkit";
// A button is known by its slot, a window's close box by CloseBoxId + slot.
constexpr int CloseBoxId = 1000;

// The control Id, pressed where PointerInside says: strictly inside the
// bounds.
static void ShowInside(int Id, int Left, int Top, int Right, int Bottom, std::string_view Caption) {
    ControlShown(Layer, Id, Left + 1, Top + 1, Right - 1, Bottom - 1, Caption);
}

void ShowButtonControl(int Slot) {
    const ControlRec& Button = Buttons[Slot];
    ShowInside(Slot, Button.X1, Button.Y1, Button.X2, Button.Y2, ShortStringText(Button.Caption));
}

void ShowCloseBoxControl(int Slot) {
    const ControlRec& Window = Windows[Slot];
    if (Window.X1 == 0 || Window.X2 == 0) return; // never polled: not open
    const BoxBounds Box = CloseBoxBounds(Window.X1, Window.Y1);
    ShowInside(CloseBoxId + Slot, Box.Left, Box.Top, Box.Right, Box.Bottom,
               ShortStringText(Window.Caption));
}

void ButtonControlGone(int Slot) {
    ControlGone(Layer, Slot);
}

void CloseBoxControlGone(int Slot) {
    ControlGone(Layer, CloseBoxId + Slot);
}

void ToolkitControlsGone() {
    ControlsGone(Layer);
}
} // namespace dialogkit

namespace dialogkit {
// ---- the toolkit's trace lines: "toolkit WHAT" ----
void TraceButton(int Slot, std::string_view What) {
    if (!TraceOn()) return;
    const ControlRec& Button = Buttons[Slot];
    std::string Line = "button " + std::to_string(Slot) + " " +
                       TraceQuoted(ShortStringText(Button.Caption)) + " " + std::string(What);
    if (What == "released") Line += ", State " + std::to_string(Button.State);
    LayerTraceLine(Layer, Line);
}

void TraceWindowClosed(int Slot) {
    if (!TraceOn()) return;
    LayerTraceLine(Layer, "window " + std::to_string(Slot) + " " +
                              TraceQuoted(ShortStringText(Windows[Slot].Caption)) + " closed");
}

void TraceEdit(int Slot, const char* Text) {
    if (!TraceOn()) return;
    std::string Line = "field " + std::to_string(Slot) + " edit ";
    Line += Text ? "ended " + TraceQuoted(Text) : "begun";
    LayerTraceLine(Layer, Line);
}

void TraceRedraw() {
    LayerTraceLine(Layer, "redraw");
}
} // namespace dialogkit
