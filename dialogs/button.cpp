// button.cpp - the push button: the toolkit's bevel, sunk while held down
// under the pointer, acting at a release inside; Space or Enter press it
// while it has the keyboard.
#include "dialogkit/dialogs.h"
#include "dialogs/layer.h"

namespace dialogkit {
static void DrawButton(const Control& C, int Left, int Top, Look L) {
    const int X1 = Left + C.X1, Y1 = Top + C.Y1, X2 = Left + C.X2, Y2 = Top + C.Y2;
    DrawBevel(X1, Y1, X2, Y2, C.Text, L.Pressed, L.Disabled);
    if (L.Focused) DrawFocusRing(X1, Y1, X2, Y2);
}

static Answer PressButton(int, Control&, int, int) {
    return {Act::Held}; // until the release
}

static Answer ReleaseButton(int, Control&, bool Inside) {
    return {Inside ? Act::Pressed : Act::Ignored};
}

static Answer ButtonKey(int, Control&, int Key) {
    return {Key == KeySpace || Key == KeyEnter ? Act::Pressed : Act::Ignored};
}

constinit const KindInfo ButtonKind = {.Name = "button",
                                       .TakesFocus = true,
                                       .Draw = DrawButton,
                                       .Press = PressButton,
                                       .Release = ReleaseButton,
                                       .Key = ButtonKey,
                                       .Drag = nullptr};
} // namespace dialogkit

using namespace dialogkit;

int AddButton(int Dialog, int16_t X1, int16_t Y1, int16_t X2, int16_t Y2,
              std::string_view Caption) {
    // The face's fill starts 4 pixels in: smaller buttons have no face.
    if (X2 - X1 < 8 || Y2 - Y1 < 8 || !FitsClient(Dialog, X1, Y1, X2, Y2)) return 0;
    int Handle = AddControl(Dialog, Kind::Button, X1, Y1, X2, Y2, Caption);
    if (Handle) ShowAdded(Handle);
    return Handle;
}
