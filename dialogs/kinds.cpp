// kinds.cpp - the table of control kinds: each kind's file defines its
// entry; a new kind adds one line here (dialogs/README.md).
#include "dialogs/layer.h"

namespace dialogkit {
// The dialog's own record and a free slot draw nothing and answer nothing.
static constinit const KindInfo Inert = {.Name = "dialog",
                                         .TakesFocus = false,
                                         .Draw = nullptr,
                                         .Press = nullptr,
                                         .Release = nullptr,
                                         .Key = nullptr,
                                         .Drag = nullptr};

bool Focusable(const Control& C) {
    return KindOf(C.Is).TakesFocus && !C.Disabled;
}

const KindInfo& KindOf(Kind K) {
    switch (K) {
    case Kind::Label:
        return LabelKind;
    case Kind::Button:
        return ButtonKind;
    case Kind::Field:
        return FieldKind;
    case Kind::CheckBox:
        return CheckBoxKind;
    case Kind::RadioButton:
        return RadioKind;
    case Kind::ListBox:
        return ListBoxKind;
    default:
        return Inert;
    }
}
} // namespace dialogkit
