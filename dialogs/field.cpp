// field.cpp - the one-line text field: the toolkit's box with a caret,
// editing keys, a click that places the caret, and text that scrolls so the
// caret stays in view. Enter commits the edit.
#include <algorithm>

#include "dialogkit/dialogs.h"
#include "dialogkit/graph.h"
#include "dialogs/layer.h"

namespace dialogkit {
// ---- geometry ----
// The first character cell starts 8 pixels in, as in the toolkit's field;
// the caret stands in the last column of the cell before its place.
constexpr int TextInset = 8, TextTop = 8, CellWidth = 8;

// Characters the box shows at once.
static int Shown(const Control& C) {
    return std::max(1, (C.X2 - C.X1 - TextInset - 1) / CellWidth);
}

// Keeps the caret in the text and in view.
static void Follow(Control& C) {
    const int Length = static_cast<int>(C.Text.size());
    C.Caret = std::clamp(C.Caret, 0, Length);
    if (C.Caret < C.Scroll) C.Scroll = C.Caret;
    if (C.Caret > C.Scroll + Shown(C)) C.Scroll = C.Caret - Shown(C);
    C.Scroll = std::clamp(C.Scroll, 0, std::max(0, Length));
}

static void DrawField(const Control& C, int Left, int Top, Look L) {
    const int X1 = Left + C.X1, Y1 = Top + C.Y1, X2 = Left + C.X2, Y2 = Top + C.Y2;
    DrawBox(X1, Y1, X2, Y2, L.Focused);
    if (L.Disabled) PaintArea(X1 + 1, Y1 + 1, X2 - 1, Y2 - 1, LightGray);
    const std::string_view Text(C.Text);
    DrawText(X1 + TextInset, Y1 + TextTop,
             Text.substr(std::min<size_t>(size_t(C.Scroll), Text.size()), size_t(Shown(C))),
             InkColour(L));
    if (L.Focused) {
        const int X = X1 + TextInset - 1 + CellWidth * (C.Caret - C.Scroll);
        PaintArea(X, Y1 + 4, X, Y2 - 4, Black);
    }
}

// A click puts the caret before the character under the pointer (after
// the last one, right of the text).
static Answer PressField(int, Control& C, int X, int) {
    C.Caret = C.Scroll + std::max(0, (X - C.X1 - TextInset) / CellWidth);
    Follow(C);
    return {Act::Used};
}

// A character the field takes: code page 437 from the space up, but
// DEL (127), which no keyboard types.
static bool IsTextKey(int Key) {
    return Key >= 32 && Key < ExtendedKey && Key != 127;
}

static Answer FieldKey(int, Control& C, int Key) {
    const int Length = static_cast<int>(C.Text.size());
    switch (Key) {
    case KeyEnter:
        return {Act::Committed};
    case KeyLeft:
        --C.Caret;
        break;
    case KeyRight:
        ++C.Caret;
        break;
    case KeyHome:
        C.Caret = 0;
        break;
    case KeyEnd:
        C.Caret = Length;
        break;
    case KeyBackspace:
        if (C.Caret == 0) return {Act::Used};
        C.Text.erase(size_t(C.Caret - 1), 1);
        --C.Caret;
        C.Edited = true;
        break;
    case KeyDelete:
        if (C.Caret >= Length) return {Act::Used};
        C.Text.erase(size_t(C.Caret), 1);
        C.Edited = true;
        break;
    default:
        if (!IsTextKey(Key)) return {Act::Ignored};
        if (Length >= C.Capacity) return {Act::Used};
        C.Text.insert(size_t(C.Caret), 1, static_cast<char>(Key));
        ++C.Caret;
        C.Edited = true;
        break;
    }
    Follow(C);
    return {Act::Used};
}

constinit const KindInfo FieldKind = {.Name = "field",
                                      .TakesFocus = true,
                                      .Draw = DrawField,
                                      .Press = PressField,
                                      .Release = nullptr,
                                      .Key = FieldKey,
                                      .Drag = nullptr};
} // namespace dialogkit

using namespace dialogkit;

int AddField(int Dialog, int16_t X1, int16_t X2, int16_t Y, int Capacity) {
    if (Capacity < 1 || Capacity > MaxFieldCapacity || X2 - X1 < 16 ||
        !FitsClient(Dialog, X1, Y, X2, Y + 20))
        return 0;
    int Handle = AddControl(Dialog, Kind::Field, X1, Y, X2, int16_t(Y + 20), "");
    if (Control* C = Find(Handle, Kind::Field)) {
        C->Capacity = Capacity;
        ShowAdded(Handle);
    }
    return Handle;
}

std::string FieldText(int Field) {
    const Control* C = Find(Field, Kind::Field);
    return C ? C->Text : std::string();
}

bool SetFieldText(int Field, std::string_view Text) {
    Control* C = Find(Field, Kind::Field);
    if (!C) return false;
    C->Text = std::string(Text.substr(0, size_t(C->Capacity)));
    C->Caret = static_cast<int>(C->Text.size());
    C->Scroll = 0;
    C->Edited = false;
    Follow(*C);
    RedrawControl(Field);
    return true;
}
