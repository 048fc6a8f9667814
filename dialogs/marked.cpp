// marked.cpp - what check boxes and radio buttons share: their place and
// size, their mark as the program reads and sets it, and a radio group's
// one choice.
#include <algorithm>

#include "dialogkit/dialogs.h"
#include "dialogs/layer.h"

namespace dialogkit {
// The control's right edge is worked out from the caption: 8 pixels a character, at most 80
// characters counted, and cut off at the client's right edge. It never comes closer than MarkSize
// + 3 to X, so the mark keeps its room even when the caption has none. A place outside the client
// gives 0 and adds nothing.
int AddMarked(int Dialog, Kind K, int16_t X, int16_t Y, std::string_view Caption) {
    const int Wanted = X + MarkCaptionLeft + 8 * int(std::min<size_t>(Caption.size(), 80)) + 2;
    const int16_t X2 = int16_t(std::max(X + MarkSize + 3, std::min(Wanted, ClientRight(Dialog))));
    if (!FitsClient(Dialog, X, Y, X2, Y + MarkHeight)) return 0;
    return AddControl(Dialog, K, X, Y, X2, int16_t(Y + MarkHeight), Caption);
}

// True only when the button's state changed, which lets a caller trace or report real changes
// alone. Choosing one clears the others with the same Group in the same dialog; clearing one
// chooses no other, so a group can be left with none.
bool SetRadio(int Handle, bool On) {
    Control* C = Find(Handle, Kind::RadioButton);
    if (!C || C->On == On) return false;
    C->On = On;
    RedrawControl(Handle);
    if (On)
        for (int Member : MembersOf(C->Dialog))
            if (Control* M = Find(Member, Kind::RadioButton);
                M && Member != Handle && M->Group == C->Group && M->On) {
                M->On = false;
                RedrawControl(Member);
            }
    return true;
}
} // namespace dialogkit

using namespace dialogkit;

bool IsChecked(int Control) {
    const dialogkit::Control* C = Find(Control, Kind::CheckBox);
    if (!C) C = Find(Control, Kind::RadioButton);
    return C && C->On;
}

bool SetChecked(int Control, bool On) {
    // SetRadio's result is dropped because it is false for a button already in the wanted state,
    // which still counts as success here.
    if (Find(Control, Kind::RadioButton)) {
        SetRadio(Control, On);
        return true;
    }
    dialogkit::Control* C = Find(Control, Kind::CheckBox);
    if (!C) return false;
    if (C->On == On) return true;
    C->On = On;
    RedrawControl(Control);
    return true;
}
