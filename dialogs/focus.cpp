// focus.cpp - the keyboard: the focus and its order, Tab and Shift+Tab,
// the keys a control takes, Enter for the default button and Escape for
// the cancel button.
#include <vector>

#include "dialogkit/dialogs.h"
#include "dialogs/scene.h"

namespace dialogkit {
// Commits a field's edit when the focus leaves it: true when it had one.
static bool Commit(int Handle) {
    Control* C = Find(Handle, Kind::Field);
    if (!C || !C->Edited) return false;
    C->Edited = false;
    TraceEvent("committed", Handle, &C->Text);
    return true;
}

int SetFocus(int Dialog, int Handle) {
    DialogRec* D = DialogRecOf(Dialog);
    if (!D || D->Focus == Handle) return 0;
    const int Old = D->Focus;
    const int Committed = Commit(Old) ? Old : 0;
    D->Focus = Handle;
    TraceEvent("focus", Handle);
    RedrawControl(Old);
    RedrawControl(Handle);
    return Committed;
}

void MoveFocus(int Handle) {
    SetFocus(DialogOfHandle(Handle), Handle);
}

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

// The dialog's default or cancel button pressed, when it is enabled.
static int PressRole(int Button) {
    const Control* B = FindAny(Button);
    return B && !B->Disabled ? Acted(Button) : 0;
}

void PressDefault(int Dialog) {
    const DialogRec* D = DialogRecOf(Dialog);
    if (!D) return;
    if (const int Pressed = PressRole(D->Default)) NoteDefault(Pressed);
}

int KeyToDialog(int Dialog, int Key) {
    DialogRec* D = DialogRecOf(Dialog);
    if (!D) return 0;
    if (Key == KeyTab || Key == KeyShiftTab) return CycleFocus(Dialog, Key == KeyTab);
    const int Focus = D->Focus;
    if (Control* C = FindAny(Focus)) {
        const KindInfo& K = KindOf(C->Is);
        switch (K.Key ? K.Key(Focus, *C, Key) : KeyAnswer::Ignored) {
        case KeyAnswer::Used:
            RedrawControl(Focus);
            return 0;
        case KeyAnswer::Pressed:
            return Acted(Focus);
        case KeyAnswer::Committed:
            C->Edited = false;
            TraceEvent("committed", Focus, &C->Text);
            RedrawControl(Focus);
            if (const int Pressed = PressRole(D->Default)) return Pressed;
            return Focus;
        case KeyAnswer::Ignored:
            break;
        }
    }
    if (Key == KeyEnter) return PressRole(D->Default);
    if (Key == KeyEscape) return D->Cancel ? PressRole(D->Cancel) : CloseByUser(Dialog);
    return 0;
}
} // namespace dialogkit

using namespace dialogkit;

void FocusControl(int Control) {
    const dialogkit::Control* C = FindAny(Control);
    if (!C || !Focusable(*C)) return;
    const int Dialog = C->Dialog;
    if (RaiseDialog(Dialog)) ShowPicture(Dialog);
    SetFocus(Dialog, Control);
}

int FocusedControl() {
    const DialogRec* D = DialogRecOf(TopDialog());
    return D ? D->Focus : 0;
}

void EnableControl(int Control, bool On) {
    dialogkit::Control* C = FindAny(Control);
    if (!C || C->Is == Kind::Dialog || C->Disabled == !On) return;
    C->Disabled = !On;
    DialogRec* D = DialogRecOf(C->Dialog);
    // The keyboard leaves a control that is greyed, to the next that takes
    // it (none when there is none).
    if (D && D->Focus == Control && !On && CycleFocus(C->Dialog, true) == 0 && D->Focus == Control)
        D->Focus = 0;
    RedrawControl(Control);
}

bool IsEnabled(int Control) {
    const dialogkit::Control* C = FindAny(Control);
    return C && C->Is != Kind::Dialog && !C->Disabled;
}
