// dialog.cpp - opening, closing and moving dialogs, redrawing them all,
// their default and cancel buttons, and the start of the layer.
#include <vector>

#include "dialogkit/dialogs.h"
#include "dialogkit/graph.h"
#include "dialogkit/mouse.h"
#include "dialogkit/toolkit.h"
#include "dialogs/dialog.h"
#include "dialogs/handles.h"
#include "dialogs/hold.h"
#include "dialogs/layer.h"
#include "dialogs/report.h"
#include "dialogs/scene.h"
#include "machine/video.h"

namespace dialogkit {
// The toolkit starts graphics mode and the desktop; a program that has
// started it itself keeps what it drew.
void StartLayer() {
    if (Buttons.Block == nullptr || !VideoGraphicsMode()) InitToolkit();
}

int CloseByUser(int Dialog) {
    CloseDialog(Dialog);
    return Dialog;
}
} // namespace dialogkit

using namespace dialogkit;

int OpenDialog(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, std::string_view Title) {
    if (X1 < 0 || Y1 < 0 || X2 >= ScreenWidth || Y2 >= ScreenHeight || X2 - X1 < 39 || Y2 - Y1 < 39)
        return 0;
    StartLayer();
    int Dialog = NewDialogHandle(X1, Y1, X2, Y2, Title);
    if (Dialog == 0) return 0;
    PushDialog(Dialog);
    const std::string Text(Title);
    TraceEvent("opened", Dialog, &Text);
    PaintDialog(Dialog);
    ReportDialog(Dialog);
    return Dialog;
}

bool CloseDialog(int Dialog) {
    if (!DialogRecOf(Dialog)) return false;
    const Area Covered = ScreenArea(Dialog);
    ForgetHolds(Dialog);
    ReportGone(Dialog);
    RemoveDialog(Dialog);
    FreeDialogHandles(Dialog);
    TraceEvent("closed", Dialog);
    HidePointer();
    ComposeArea(Covered);
    ShowPointer();
    return true;
}

bool MoveDialog(int Dialog, int16_t X, int16_t Y) {
    if (!Find(Dialog, Kind::Dialog)) return false;
    PlaceDialog(Dialog, X, Y);
    return true;
}

void RedrawDialogs() {
    StartLayer();
    HidePointer();
    ComposeArea({0, 0, ScreenWidth - 1, ScreenHeight - 1});
    for (int Dialog : std::vector<int>(DialogStack())) {
        PaintDialog(Dialog);
        ReportDialog(Dialog);
    }
    ShowPointer();
}

// A button of the dialog, or 0 to have none.
static int* RoleOf(int Dialog, int Button, bool Default) {
    DialogRec* D = DialogRecOf(Dialog);
    if (!D) return nullptr;
    if (Button != 0) {
        const Control* B = Find(Button, Kind::Button);
        if (!B || B->Dialog != Dialog) return nullptr;
    }
    return Default ? &D->Default : &D->Cancel;
}

// The role given Button: false when it was not one the dialog can give.
static bool SetRole(int Dialog, int Button, bool Default) {
    int* Role = RoleOf(Dialog, Button, Default);
    if (!Role) return false;
    *Role = Button;
    return true;
}

bool SetDefaultButton(int Dialog, int Button) {
    return SetRole(Dialog, Button, true);
}

bool SetCancelButton(int Dialog, int Button) {
    return SetRole(Dialog, Button, false);
}
