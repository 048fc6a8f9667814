// checkbox.cpp - the check box: a small white box with a tick and its
// caption; a press on either toggles it at a release inside, Space toggles
// it while it has the keyboard, whose mark is a frame round the caption.
#include <algorithm>

#include "dialogkit/dialogs.h"
#include "dialogkit/graph.h"
#include "dialogs/layer.h"

namespace dialogkit {
// ---- geometry, from the control's corner ----
// The box from (1, 1) to (12, 12), the caption's text from (18, 3); the
// control is 14 pixels high and ends 2 pixels after its caption.
constexpr int BoxSize = 12, CaptionLeft = 18, CaptionTop = 3, MarkHeight = 13;

static void DrawTick(int X, int Y, uint16_t Colour) {
    SetColor(Colour);
    for (int Thick = 0; Thick < 2; ++Thick) {
        Line(int16_t(X + 3), int16_t(Y + 5 + Thick), int16_t(X + 5), int16_t(Y + 7 + Thick));
        Line(int16_t(X + 5), int16_t(Y + 7 + Thick), int16_t(X + 9), int16_t(Y + 3 + Thick));
    }
}

static void DrawCheckBox(const Control& C, int Left, int Top, Look L) {
    const int X1 = Left + C.X1, Y1 = Top + C.Y1, X2 = Left + C.X2, Y2 = Top + C.Y2;
    PaintArea(X1, Y1, X2, Y2, ClientColour);
    DrawMarkBox(X1 + 1, Y1 + 1, X1 + BoxSize, Y1 + BoxSize, L);
    if (C.On) DrawTick(X1 + 1, Y1 + 1, InkColour(L));
    DrawCaption(X1 + CaptionLeft, Y1 + CaptionTop, X2, Y2, C.Text, L);
}

static bool PressCheckBox(int, Control&, int, int) {
    return true; // held until the release
}

static void Toggle(int Handle, Control& C) {
    C.On = !C.On;
    TraceEvent(C.On ? "checked" : "unchecked", Handle, &C.Text);
    NoteChange(Handle);
}

static bool ReleaseCheckBox(int Handle, Control& C, bool Inside) {
    if (Inside) Toggle(Handle, C);
    return false;
}

static KeyAnswer CheckBoxKey(int Handle, Control& C, int Key) {
    if (Key != KeySpace) return KeyAnswer::Ignored;
    Toggle(Handle, C);
    return KeyAnswer::Used;
}

constinit const KindInfo CheckBoxKind = {.Name = "check box",
                                         .TakesFocus = true,
                                         .Draw = DrawCheckBox,
                                         .Press = PressCheckBox,
                                         .Release = ReleaseCheckBox,
                                         .Key = CheckBoxKey,
                                         .Drag = nullptr};

int AddMarked(int Dialog, Kind K, int16_t X, int16_t Y, std::string_view Caption) {
    const int Wanted = X + CaptionLeft + 8 * int(std::min<size_t>(Caption.size(), 80)) + 2;
    const int16_t X2 = int16_t(std::max(X + BoxSize + 3, std::min(Wanted, ClientRight(Dialog))));
    if (!FitsClient(Dialog, X, Y, X2, Y + MarkHeight)) return 0;
    return AddControl(Dialog, K, X, Y, X2, int16_t(Y + MarkHeight), Caption);
}
} // namespace dialogkit

using namespace dialogkit;

int AddCheckBox(int Dialog, int16_t X, int16_t Y, std::string_view Caption) {
    const int Handle = AddMarked(Dialog, Kind::CheckBox, X, Y, Caption);
    if (Handle) ShowAdded(Handle);
    return Handle;
}

bool IsChecked(int Control) {
    const dialogkit::Control* C = Find(Control, Kind::CheckBox);
    if (!C) C = Find(Control, Kind::RadioButton);
    return C && C->On;
}

void SetChecked(int Control, bool On) {
    if (Find(Control, Kind::RadioButton)) return SetRadio(Control, On, false);
    dialogkit::Control* C = Find(Control, Kind::CheckBox);
    if (!C || C->On == On) return;
    C->On = On;
    RedrawControl(Control);
}
