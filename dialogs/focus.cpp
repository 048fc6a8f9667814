// focus.cpp - the keyboard focus of each dialog: a control given it, a
// field's edit committed when the focus leaves it, and a control just added
// drawn (and given the focus when its dialog has none yet).
#include "dialogkit/dialogs.h"
#include "dialogs/handles.h"
#include "dialogs/layer.h"
#include "dialogs/report.h"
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

void ShowAdded(int Handle) {
    const Control* C = FindAny(Handle);
    DialogRec* D = C ? DialogRecOf(C->Dialog) : nullptr;
    if (!D) return;
    if (D->Focus == 0 && Focusable(*C)) {
        D->Focus = Handle;
        TraceEvent("focus", Handle);
    }
    RedrawControl(Handle);
    const bool Captioned =
        C->Is == Kind::Button || C->Is == Kind::CheckBox || C->Is == Kind::RadioButton;
    if (Captioned) ReportAdded(Handle);
}
} // namespace dialogkit

using namespace dialogkit;

bool FocusControl(int Control) {
    const dialogkit::Control* C = FindAny(Control);
    if (!C || !Focusable(*C)) return false;
    const int Dialog = C->Dialog;
    if (RaiseDialog(Dialog)) ShowPicture(Dialog);
    SetFocus(Dialog, Control);
    return true;
}

int FocusedControl() {
    const DialogRec* D = DialogRecOf(TopDialog());
    return D ? D->Focus : 0;
}
