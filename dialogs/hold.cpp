// hold.cpp - the pointer over time: what the left button holds since its
// press, the look that and the focus give a control, and double clicks on
// the machine's virtual clock. State only: a pass changes it (events.cpp),
// the scene's drawing and the control kinds read it.
#include "dialogs/hold.h"
#include "dialogs/handles.h"
#include "dialogs/layer.h"
#include "machine/clock.h"

namespace dialogkit {
PointerHold Hold;

bool HeldDown(int Handle) {
    return Hold.What == Holds::Control && Hold.Handle == Handle && Hold.Inside;
}

Look LookOf(int Handle) {
    const Control* C = FindAny(Handle);
    const DialogRec* D = C ? DialogRecOf(C->Dialog) : nullptr;
    return {D && D->Focus == Handle, HeldDown(Handle), C && C->Disabled};
}

void ForgetHolds(int Dialog) {
    if (Hold.What != Holds::Nothing && DialogOfHandle(Hold.Handle) == Dialog)
        Hold.What = Holds::Nothing;
}

// ---- double clicks, on the virtual clock ----
static int LastHandle = 0, LastWhere = 0;
static uint64_t LastTime = 0;

uint64_t VirtualMs() {
    return ClockNow();
}

bool DoubleClick(int Handle, int Where) {
    const uint64_t Now = ClockNow();
    const bool Double =
        LastHandle == Handle && LastWhere == Where && Now - LastTime <= DoubleClickMs;
    LastHandle = Double ? 0 : Handle, LastWhere = Where, LastTime = Now;
    return Double;
}
} // namespace dialogkit
