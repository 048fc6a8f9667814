// report.cpp - what the layer tells the machine: where its close boxes,
// buttons, check boxes and radio buttons are and what they are called, for a script's `press
// CAPTION` and the recorder. Ids are handles; a dialog's own handle names its close box.
#include "dialogs/report.h"
#include "dialogs/handles.h"
#include "dialogs/layer.h"
#include "machine/controls.h"

namespace dialogkit {
constexpr std::string_view Layer = "dialogs";

// Buttons, check boxes and radio buttons, by the caption they show, in the
// dialog D; nothing else. A press counts strictly inside the bounds, as the
// hit tests do.
static void ReportMember(const Control& D, int Member) {
    const Control* B = FindAny(Member);
    const bool Marked = B && (B->Is == Kind::CheckBox || B->Is == Kind::RadioButton);
    if (!B || (!Marked && B->Is != Kind::Button)) return;
    ControlShown(Layer, Member, D.X1 + B->X1 + 1, D.Y1 + B->Y1 + 1, D.X1 + B->X2 - 1,
                 D.Y1 + B->Y2 - 1, CutText(B->Text, B->X2 - B->X1 - (Marked ? 19 : 3)));
}

void ReportDialog(int Dialog) {
    const Control* D = Find(Dialog, Kind::Dialog);
    const DialogRec* R = DialogRecOf(Dialog);
    if (!D || !R) return;
    ControlShown(Layer, Dialog, D->X1 + 6, D->Y1 + 3, D->X1 + 17, D->Y1 + 17, D->Text);
    for (int Member : R->Members) ReportMember(*D, Member);
}

void ReportAdded(int Handle) {
    const int Dialog = DialogOfHandle(Handle);
    const Control* D = Find(Dialog, Kind::Dialog);
    if (!D) return;
    ReportMember(*D, Handle);
    ReportAbove(Dialog);
}

void ReportGone(int Dialog) {
    const DialogRec* R = DialogRecOf(Dialog);
    if (!R) return;
    for (int Member : R->Members) ControlGone(Layer, Member);
    ControlGone(Layer, Dialog);
}
} // namespace dialogkit
