// label.cpp - static text: black on the client area, cut to the dialog.
#include "dialogkit/dialogs.h"
#include "dialogkit/graph.h"
#include "dialogs/layer.h"

namespace dialogkit {
static void DrawLabel(const Control& C, int Left, int Top, Look L) {
    PaintArea(Left + C.X1, Top + C.Y1, Left + C.X2, Top + C.Y2, ClientColour);
    DrawText(Left + C.X1, Top + C.Y1, CutText(C.Text, C.X2 - C.X1 + 1), InkColour(L));
}

constinit const KindInfo LabelKind = {.Name = "label",
                                      .TakesFocus = false,
                                      .Draw = DrawLabel,
                                      .Press = nullptr,
                                      .Release = nullptr,
                                      .Key = nullptr,
                                      .Drag = nullptr};

} // namespace dialogkit

using namespace dialogkit;

int AddLabel(int Dialog, int16_t X, int16_t Y, std::string_view Text) {
    // The label reaches to the client area's right edge, so a longer text
    // set later still fits what is cut to it.
    const int16_t X2 = int16_t(ClientRight(Dialog));
    if (!FitsClient(Dialog, X, Y, X + 7, Y + 7) || !FitsClient(Dialog, X, Y, X2, Y + 7)) return 0;
    int Handle = AddControl(Dialog, Kind::Label, X, Y, X2, int16_t(Y + 7), Text);
    if (Handle) ShowAdded(Handle);
    return Handle;
}

bool SetLabelText(int Label, std::string_view Text) {
    Control* C = Find(Label, Kind::Label);
    if (!C) return false;
    C->Text = std::string(Text);
    RedrawControl(Label);
    return true;
}
