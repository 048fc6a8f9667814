// checkbox.cpp - the check box: a small white box with a tick and its
// caption; a press on either toggles it at a release inside, Space toggles
// it while it has the keyboard, whose mark is a frame round the caption.
#include "dialogkit/dialogs.h"
#include "dialogkit/graph.h"
#include "dialogs/layer.h"

namespace dialogkit {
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
    DrawMarkBox(X1 + 1, Y1 + 1, X1 + MarkSize, Y1 + MarkSize, L);
    if (C.On) DrawTick(X1 + 1, Y1 + 1, InkColour(L));
    DrawCaption(X1 + MarkCaptionLeft, Y1 + MarkCaptionTop, X2, Y2, C.Text, L);
}

static Answer PressCheckBox(int, Control&, int, int) {
    return {Act::Held}; // until the release
}

// The user's toggle, traced: the control changed.
static int Toggle(int Handle, Control& C) {
    C.On = !C.On;
    TraceEvent(C.On ? "checked" : "unchecked", Handle, &C.Text);
    return Handle;
}

static Answer ReleaseCheckBox(int Handle, Control& C, bool Inside) {
    return Inside ? Answer{Act::Ignored, Toggle(Handle, C)} : Answer{};
}

static Answer CheckBoxKey(int Handle, Control& C, int Key) {
    return Key == KeySpace ? Answer{Act::Used, Toggle(Handle, C)} : Answer{};
}

constinit const KindInfo CheckBoxKind = {.Name = "check box",
                                         .TakesFocus = true,
                                         .Draw = DrawCheckBox,
                                         .Press = PressCheckBox,
                                         .Release = ReleaseCheckBox,
                                         .Key = CheckBoxKey,
                                         .Drag = nullptr};
} // namespace dialogkit

using namespace dialogkit;

int AddCheckBox(int Dialog, int16_t X, int16_t Y, std::string_view Caption) {
    const int Handle = AddMarked(Dialog, Kind::CheckBox, X, Y, Caption);
    if (Handle) ShowAdded(Handle);
    return Handle;
}
