// hold.h - what the left button holds since its press (hold.cpp): a pass
// takes and lets go of it (events.cpp); a control held with the pointer
// over it is drawn pressed. For the layer's core files; a control kind
// needs only layer.h.
#pragma once
#include <cstdint>

#include "dialogs/layer.h"

namespace dialogkit {
enum class Holds : uint8_t { Nothing, Control, CloseBox, TitleBar };
struct PointerHold {
    Holds What = Holds::Nothing;
    int Handle = 0;           // the control, or the dialog of a close box or title bar
    bool Inside = false;      // the pointer over what is held
    int GripX = 0, GripY = 0; // where the title bar was taken, from the corner
};
extern PointerHold Hold;
bool HeldDown(int Handle);
// The look a control is drawn in now: its focus, the hold, greyed.
Look LookOf(int Handle);
// Forgets a hold on a control or a dialog being closed.
void ForgetHolds(int Dialog);
} // namespace dialogkit
