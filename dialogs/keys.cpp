// keys.cpp - the keyboard of the top dialog: Tab and Shift+Tab through the
// controls in their order, the keys the focused control takes, Enter for
// the default button and Escape for the cancel button; greying a control.
#include <vector>

#include "dialogkit/dialogs.h"
#include "dialogs/dialog.h"
#include "dialogs/handles.h"
#include "dialogs/keys.h"
#include "dialogs/layer.h"

namespace dialogkit {
// The control of Member's group where Tab stops: the focused one, else the
// chosen one, else the first.
static int GroupStop(const DialogRec& D, const Control& Member) {
    int First = 0, Chosen = 0;
    for (int Other : D.Members) {
        const Control* C = FindAny(Other);
        if (!C || !C->InGroup || C->Group != Member.Group || !Focusable(*C)) continue;
        if (Other == D.Focus) return Other;
        if (First == 0) First = Other;
        if (C->On && Chosen == 0) Chosen = Other;
    }
    return Chosen != 0 ? Chosen : First;
}

// The next (or previous) control that takes the focus, in the order added;
// a group is one stop. The focus counts where it is, greyed or not, so the
// keyboard leaves a control being greyed to the one after it.
static int CycleFocus(int Dialog, bool Forward) {
    const DialogRec* D = DialogRecOf(Dialog);
    std::vector<int> Ring;
    for (int Member : D->Members)
        if (const Control* C = FindAny(Member); C && (Focusable(*C) || Member == D->Focus))
            if (Member == D->Focus || !C->InGroup || GroupStop(*D, *C) == Member)
                Ring.push_back(Member);
    if (Ring.empty()) return 0;
    size_t At = Ring.size() - (Forward ? 1 : 0);
    for (size_t i = 0; i < Ring.size(); ++i)
        if (Ring[i] == D->Focus) At = i;
    const size_t Next = Forward ? (At + 1) % Ring.size() : (At + Ring.size() - 1) % Ring.size();
    return SetFocus(Dialog, Ring[Next]);
}

int Acted(int Handle) {
    const Control* C = FindAny(Handle);
    if (!C) return 0;
    TraceEvent("pressed", Handle, &C->Text);
    return Handle;
}

// The dialog's default or cancel button pressed, when it is enabled.
static int PressRole(int Button) {
    const Control* B = FindAny(Button);
    return B && !B->Disabled ? Acted(Button) : 0;
}

int PressDefault(int Dialog) {
    const DialogRec* D = DialogRecOf(Dialog);
    return D ? PressRole(D->Default) : 0;
}

int KeyToDialog(int Dialog, int Key) {
    DialogRec* D = DialogRecOf(Dialog);
    if (!D) return 0;
    if (Key == KeyTab || Key == KeyShiftTab) return CycleFocus(Dialog, Key == KeyTab);
    const int Focus = D->Focus;
    if (Control* C = FindAny(Focus)) {
        const KindInfo& K = KindOf(C->Is);
        const Answer A = K.Key ? K.Key(Focus, *C, Key) : Answer{};
        switch (A.What) {
        case Act::Ignored:
            break;
        case Act::Pressed:
            return Acted(Focus);
        case Act::Committed:
            C->Edited = false;
            TraceEvent("committed", Focus, &C->Text);
            RedrawControl(Focus);
            if (const int Pressed = PressRole(D->Default)) return Pressed;
            return Focus;
        case Act::Used:
        case Act::Held:
            RedrawControl(Focus);
            return A.Changed;
        }
    }
    if (Key == KeyEnter) return PressRole(D->Default);
    if (Key == KeyEscape) return D->Cancel ? PressRole(D->Cancel) : CloseByUser(Dialog);
    return 0;
}
} // namespace dialogkit

using namespace dialogkit;

bool EnableControl(int Control, bool On) {
    dialogkit::Control* C = FindAny(Control);
    if (!C || C->Is == Kind::Dialog) return false;
    if (C->Disabled == !On) return true;
    C->Disabled = !On;
    DialogRec* D = DialogRecOf(C->Dialog);
    // The keyboard leaves a control that is greyed, to the next that takes
    // it (none when there is none).
    if (D && D->Focus == Control && !On && CycleFocus(C->Dialog, true) == 0 && D->Focus == Control)
        D->Focus = 0;
    RedrawControl(Control);
    return true;
}

bool IsEnabled(int Control) {
    const dialogkit::Control* C = FindAny(Control);
    return C && C->Is != Kind::Dialog && !C->Disabled;
}
