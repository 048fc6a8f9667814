// events.cpp - one pass of the layer: the pointer read once (a press, the
// pointer moving while held, the release) and at most one key; the modal
// run built on it.
#include "dialogs/events.h"
#include "dialogkit/dialogs.h"
#include "dialogkit/keyboard.h"
#include "dialogkit/mouse.h"
#include "dialogs/dialog.h"
#include "dialogs/handles.h"
#include "dialogs/hold.h"
#include "dialogs/keys.h"
#include "dialogs/layer.h"
#include "dialogs/report.h"
#include "dialogs/scene.h"

namespace dialogkit {
// ---- hit tests, strict on all four sides as the toolkit's ----
static bool Inside(int X, int Y, int X1, int Y1, int X2, int Y2) {
    return X > X1 && X < X2 && Y > Y1 && Y < Y2;
}

static bool OnCloseBox(int Dialog, int X, int Y) {
    const Area A = ScreenArea(Dialog);
    return Inside(X, Y, A.X1 + 5, A.Y1 + 2, A.X1 + 18, A.Y1 + 18);
}

static bool OnControl(int Handle, int X, int Y) {
    const Control* C = FindAny(Handle);
    const Area A = ScreenArea(C ? C->Dialog : 0);
    return C && Inside(X - A.X1, Y - A.Y1, C->X1, C->Y1, C->X2, C->Y2);
}

static void DrawCloseBox(int Dialog, int) {
    const Control* C = Find(Dialog, Kind::Dialog);
    const DialogRec* D = DialogRecOf(Dialog);
    if (C && D) PaintArea(C->X1 + 6, C->Y1 + 3, C->X1 + 17, C->Y1 + 17, D->ClosePressed ? 8 : 7);
}

static void ShowCloseBox(int Dialog, bool Pressed) {
    DialogRec* D = DialogRecOf(Dialog);
    if (!D || D->ClosePressed == Pressed) return;
    D->ClosePressed = Pressed;
    const Area A = ScreenArea(Dialog);
    RepaintPart(Dialog, {A.X1 + 6, A.Y1 + 3, A.X1 + 17, A.Y1 + 17}, DrawCloseBox, 0);
}

// ---- what a pass answers when it acted on nothing else ----
// A change the user made to a control, or the default button pressed by a
// double click, as a press or release answered them.
static int Changed = 0, DefaultPressed = 0;

static void Note(int Dialog, const Answer& A) {
    if (A.Changed != 0) Changed = A.Changed;
    if (A.PressDefault)
        if (const int Pressed = PressDefault(Dialog)) DefaultPressed = Pressed;
}

// The default button pressed in this pass, else the change noted, if its
// control is still open.
static int TakeChange() {
    const int Handle = DefaultPressed != 0 ? DefaultPressed : Changed;
    Changed = DefaultPressed = 0;
    return FindAny(Handle) ? Handle : 0;
}

// ---- the three moments of a press ----
// A press in a dialog raises it (outside a modal run, Only 0), then takes
// its close box, its title bar or the control under it.
static int PressAt(int X, int Y, int Only) {
    const int Dialog = DialogAt(X, Y);
    if (Dialog == 0 || (Only != 0 && Dialog != Only)) return 0;
    if (RaiseDialog(Dialog)) ShowPicture(Dialog);
    const Area A = ScreenArea(Dialog);
    if (OnCloseBox(Dialog, X, Y)) {
        Hold = {.What = Holds::CloseBox, .Handle = Dialog, .Inside = true};
        ShowCloseBox(Dialog, true);
        return 0;
    }
    if (Inside(X, Y, A.X1, A.Y1, A.X2, A.Y1 + 20)) {
        Hold = {.What = Holds::TitleBar, .Handle = Dialog, .GripX = X - A.X1, .GripY = Y - A.Y1};
        return 0;
    }
    const DialogRec* D = DialogRecOf(Dialog);
    for (auto It = D->Members.rbegin(); It != D->Members.rend(); ++It) {
        const int Handle = *It;
        Control* C = FindAny(Handle);
        const KindInfo& K = KindOf(C->Is);
        if (!K.Press || !OnControl(Handle, X, Y)) continue;
        if (C->Disabled) return 0; // the press lands on it and does nothing
        const int Committed = K.TakesFocus ? SetFocus(Dialog, Handle) : 0;
        const Answer Press = K.Press(Handle, *C, X - A.X1, Y - A.Y1);
        Note(Dialog, Press);
        if (Press.What == Act::Held)
            Hold = {.What = Holds::Control, .Handle = Handle, .Inside = true};
        RedrawControl(Handle);
        return Committed;
    }
    return 0;
}

static void MoveHeld(int X, int Y) {
    switch (Hold.What) {
    case Holds::TitleBar:
        PlaceDialog(Hold.Handle, X - Hold.GripX, Y - Hold.GripY, false);
        break;
    case Holds::CloseBox:
        Hold.Inside = OnCloseBox(Hold.Handle, X, Y);
        ShowCloseBox(Hold.Handle, Hold.Inside);
        break;
    case Holds::Control: {
        bool Redraw = false;
        if (OnControl(Hold.Handle, X, Y) != Hold.Inside) {
            Hold.Inside = !Hold.Inside;
            Redraw = true;
        }
        Control* C = FindAny(Hold.Handle);
        const Area A = ScreenArea(DialogOfHandle(Hold.Handle));
        if (C && !C->Disabled && KindOf(C->Is).Drag &&
            KindOf(C->Is).Drag(Hold.Handle, *C, X - A.X1, Y - A.Y1))
            Redraw = true;
        if (Redraw) RedrawControl(Hold.Handle);
        break;
    }
    case Holds::Nothing:
        break;
    }
}

void LetGoOutside(int Dialog) {
    if (Hold.What == Holds::Nothing || DialogOfHandle(Hold.Handle) == Dialog) return;
    const Holds Was = Hold.What;
    Hold.What = Holds::Nothing;
    if (Was == Holds::Control) RedrawControl(Hold.Handle);
    if (Was == Holds::CloseBox) ShowCloseBox(Hold.Handle, false);
    // As the release would; dialogs opened during the drag may lie above it.
    if (Was == Holds::TitleBar) ReportFrom(Hold.Handle);
}

static int ReleaseAt(int X, int Y) {
    MoveHeld(X, Y);
    const Holds Was = Hold.What;
    const int Held = Hold.Handle;
    Hold.What = Holds::Nothing;
    if (Was == Holds::CloseBox) {
        ShowCloseBox(Held, false);
        return Hold.Inside ? CloseByUser(Held) : 0;
    }
    if (Was == Holds::TitleBar) ReportDialog(Held);
    if (Was != Holds::Control) return 0;
    Control* C = FindAny(Held);
    if (!C) return 0;
    const KindInfo& K = KindOf(C->Is);
    const Answer Release = K.Release ? K.Release(Held, *C, Hold.Inside && !C->Disabled) : Answer{};
    Note(C->Dialog, Release);
    RedrawControl(Held); // risen, and as the release left it
    return Release.What == Act::Pressed ? Acted(Held) : 0;
}

static bool LeftDown = false; // at the last pass

// One pass; Only limits it to one dialog (a modal run).
static int Pass(int Only) {
    uint16_t X = 0, Y = 0, Mask = 0;
    GetMouse(X, Y, Mask);
    const bool Down = (Mask & 1) != 0;
    int Result = 0;
    if (Down && !LeftDown)
        Result = PressAt(X, Y, Only);
    else if (Down)
        MoveHeld(X, Y);
    else if (LeftDown)
        Result = ReleaseAt(X, Y);
    LeftDown = Down;
    if (Result == 0) Result = TakeChange();
    if (Result != 0 || Hold.What != Holds::Nothing) return Result;
    const int Target = Only != 0 ? Only : TopDialog();
    if (Target == 0 || !KeyPressed()) return 0;
    int Key = static_cast<uint8_t>(ReadKey());
    // An extended key's scan code follows its 0; a 0 with nothing after it
    // is no key, and the pass never waits for one.
    if (Key == 0) {
        if (!KeyPressed()) return 0;
        Key = ExtendedKey + static_cast<uint8_t>(ReadKey());
    }
    Result = KeyToDialog(Target, Key);
    return Result != 0 ? Result : TakeChange();
}
} // namespace dialogkit

using namespace dialogkit;

int PollDialogs() {
    return Pass(0);
}

int RunDialog(int Dialog) {
    if (!DialogRecOf(Dialog)) return 0;
    // A press still held on another dialog (a drag begun before the run)
    // is let go: only this dialog answers now.
    LetGoOutside(Dialog);
    if (RaiseDialog(Dialog)) ShowPicture(Dialog);
    for (;;) {
        const int Result = Pass(Dialog);
        if (Result == Dialog) return Dialog;
        const Control* B = Find(Result, Kind::Button);
        if (B && B->Dialog == Dialog) return Result;
    }
}
