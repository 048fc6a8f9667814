// report.h - what the layer tells the machine: where the close boxes and
// buttons of the open dialogs are (report.cpp; the calls that walk the
// stack are in scene.cpp).
#pragma once

namespace dialogkit {
// The dialog's close box and buttons are where it is, on top of the rest.
void ReportDialog(int Dialog);
// They are gone.
void ReportGone(int Dialog);
// The dialog told again with every dialog above it, bottom first, so the
// machine's order of controls stays the screen's (scene.cpp).
void ReportFrom(int Dialog);
// Every dialog above it told again (scene.cpp).
void ReportAbove(int Dialog);
// A control just added told, on top of the rest of its dialog and below
// the dialogs above it: what ReportFrom its dialog tells, at the cost of
// the one control and the dialogs above.
void ReportAdded(int Handle);
} // namespace dialogkit
