// keys.h - a control acted on, the default button pressed and a key given
// to a dialog (keys.cpp), for the pass that carries them out.
#pragma once

namespace dialogkit {
// A control acted on: traced, its handle.
int Acted(int Handle);
// The dialog's default button pressed, when it has an enabled one: the
// button, else 0.
int PressDefault(int Dialog);
// A key for the dialog: the control acted on or changed, or 0.
int KeyToDialog(int Dialog, int Key);
} // namespace dialogkit
