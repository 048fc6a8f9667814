// report.h - what the toolkit tells the machine: where its captioned
// controls are, and its own trace lines (report.cpp).
#pragma once
#include <string_view>

namespace dialogkit {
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
} // namespace dialogkit
