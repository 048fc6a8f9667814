// dialogs_fuzz.cpp - random sequences of the dialogs layer's calls: dialogs
// opened, closed and moved, controls of every kind added with coordinates
// up to the 16-bit extremes, list items, marks set, controls greyed, texts
// past any box, capacities and handles of every kind (open, closed, of
// another kind, negative, huge), passes with a scripted mouse and keys,
// modal runs of the program's own dialogs, message boxes, full redraws.
//
// After every call the target checks:
//   - the mouse driver's visibility counter is back where it was;
//   - every open control belongs to an open dialog and lies in its client
//     area; a field holds no more than its capacity; a list's choice is one
//     of its items and its view on them; a radio group has at most one
//     chosen; the top dialog is open;
//   - the machine's table of shown controls holds the layer's close boxes,
//     buttons, check boxes and radio buttons as the scene has them (below);
// and at the end of each input that every pixel is a colour 0 to 15 and
// the screen is what RedrawDialogs paints from the scene. ASan and UBSan
// watch every read and write of the tables, the pictures and the screen.
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dialogkit/dialogs.h"
#include "dialogkit/graph.h"
#include "dialogkit/keyboard.h"
#include "dialogkit/mouse.h"
#include "dialogkit/toolkit.h"
#include "dialogs/handles.h"
#include "dialogs/hold.h"
#include "dialogs/layer.h"
#include "dialogs/scene.h"
#include "graphics/driver.h"
#include "machine/controls.h"
#include "machine/testing.h"
#include "machine/video.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/fuzz_mouse.h"
#include "tests/fuzz/fuzz_screen.h"
#include "tests/fuzz/fuzz_start.h"

using namespace dialogkit;

constexpr int Handles = MaxDialogs + MaxDialogControls;

// Every input starts with no dialog open, the left button up, no keys.
static void ResetLayer() {
    ClearMouseScript();
    while (KeyPressed()) ReadKey();
    PollDialogs(); // the release of a hold left by the last input
    while (int Top = TopDialog()) CloseDialog(Top);
    RedrawDialogs();
    FUZZ_CHECK(MouseCounter() == 0, MouseCounter());
}

// A handle: mostly a small one (open or not), sometimes anything.
static int PickHandle(FuzzInput& In) {
    const uint8_t Kind = In.Byte();
    if (Kind < 0xC0) return Kind % 48 - 2;
    if (Kind < 0xF0) return In.Word();
    const int Extremes[] = {INT_MIN, INT_MAX, -1, Handles, Handles + 1};
    return Extremes[Kind % 5];
}

static int PickSize(FuzzInput& In) {
    const uint8_t Kind = In.Byte();
    if (Kind < 0xE0) return Kind % 64;
    const int Extremes[] = {0, -1, INT_MIN, INT_MAX, MaxFieldCapacity, MaxFieldCapacity + 1};
    return Extremes[Kind % 6];
}

// Keys for a pass or a message box; a message box's end with Escape.
static void PushKeys(FuzzInput& In, bool EndWithEscape) {
    std::string Keys;
    const int Count = In.Byte() % 40;
    for (int I = 0; I < Count; ++I) Keys += static_cast<char>(In.Byte());
    if (EndWithEscape) Keys += std::string(8, '\x1b');
    TestPushKeys(Keys);
}

// The machine's table of shown controls is the scene: each open dialog's
// close box (by its title) and then its buttons, check boxes and radio
// buttons in the order added, bottom dialog first, so the topmost control
// the machine finds at a point is the one on top on the screen. Every area
// lies strictly inside what the layer's hit test takes for that control
// where its dialog is now, so a press anywhere in it lands there; a caption
// is the start of the control's text. A title bar held in a drag tells the
// machine where the dialog went only at the release.
static void CheckShownControls() {
    if (Hold.What == Holds::TitleBar) return;
    std::vector<const ShownControl*> Told;
    for (const ShownControl& S : ShownControls())
        if (S.Layer == "dialogs") Told.push_back(&S);
    size_t Next = 0;
    // The next entry is Handle's, strictly inside (X1, Y1)-(X2, Y2), its
    // caption the start of Text.
    const auto Expect = [&](int Handle, int X1, int Y1, int X2, int Y2, const std::string& Text) {
        FUZZ_CHECK(Next < Told.size(), Handle);
        const ShownControl& S = *Told[Next++];
        FUZZ_CHECK(S.Id == Handle, S.Id);
        FUZZ_CHECK(S.X1 > X1 && S.Y1 > Y1 && S.X2 < X2 && S.Y2 < Y2, Handle);
        FUZZ_CHECK(Text.starts_with(S.Caption), Handle);
    };
    for (int D : DialogStack()) {
        const Control* W = Find(D, Kind::Dialog);
        FUZZ_CHECK(W != nullptr, D);
        Expect(D, W->X1 + 5, W->Y1 + 2, W->X1 + 18, W->Y1 + 18, W->Text); // the close box
        for (int M : MembersOf(D)) {
            const Control* C = FindAny(M);
            if (C->Is == Kind::Button || C->Is == Kind::CheckBox || C->Is == Kind::RadioButton)
                Expect(M, W->X1 + C->X1, W->Y1 + C->Y1, W->X1 + C->X2, W->Y1 + C->Y2, C->Text);
        }
    }
    FUZZ_CHECK(Next == Told.size(), long(Told.size() - Next));
}

static void CheckAfterCall() {
    FUZZ_CHECK(MouseCounter() == 0, MouseCounter());
    const int Top = TopDialog();
    FUZZ_CHECK(Top == 0 || Find(Top, Kind::Dialog) != nullptr, Top);
    for (int H = 1; H <= Handles; ++H) {
        const Control* C = FindAny(H);
        if (!C || C->Is == Kind::Dialog) continue;
        FUZZ_CHECK(Find(C->Dialog, Kind::Dialog) != nullptr, H);
        FUZZ_CHECK(FitsClient(C->Dialog, C->X1, C->Y1, C->X2, C->Y2), H);
        if (C->Is == Kind::Field) FUZZ_CHECK(int(C->Text.size()) <= C->Capacity, H);
        const int Items = int(C->Items.size());
        FUZZ_CHECK(Items <= MaxListItems, H);
        FUZZ_CHECK(C->Choice >= 0 && C->Choice <= Items, H);
        FUZZ_CHECK(C->First >= 0 && (C->First == 0 || C->First < Items), H);
        if (C->Is != Kind::RadioButton || !C->On) continue;
        for (int Other = H + 1; Other <= Handles; ++Other) {
            const Control* O = Find(Other, Kind::RadioButton);
            FUZZ_CHECK(!O || O->Dialog != C->Dialog || O->Group != C->Group || !O->On, Other);
        }
    }
    CheckShownControls();
}

// The calls of check boxes, radio buttons, lists and greyed controls.
static void CallControls(FuzzInput& In) {
    const int H = PickHandle(In);
    switch (In.Byte() % 7) {
    case 0: {
        const int16_t X = In.Coordinate(), Y = In.Coordinate();
        AddCheckBox(H, X, Y, In.Text());
        break;
    }
    case 1: {
        const int16_t X = In.Coordinate(), Y = In.Coordinate();
        AddRadioButton(H, X, Y, In.Text(), In.Byte() % 3);
        break;
    }
    case 2: {
        const int16_t X1 = In.Coordinate(), Y1 = In.Coordinate();
        const int16_t X2 = In.Coordinate(), Y2 = In.Coordinate();
        AddListBox(H, X1, Y1, X2, Y2);
        break;
    }
    case 3: {
        const int Count = In.Byte() % 40;
        for (int I = 0; I < Count; ++I) {
            const int Had = ListItemCount(H);
            const bool Room = Find(H, Kind::ListBox) && Had < MaxListItems;
            FUZZ_CHECK(AddListItem(H, In.Text()) == Room && ListItemCount(H) == Had + Room, H);
        }
        break;
    }
    case 4: {
        const int Item = PickSize(In);
        const bool List = Find(H, Kind::ListBox) != nullptr;
        if (In.Byte() % 4 == 0) FUZZ_CHECK(ClearList(H) == List, H);
        const bool Within = List && Item >= 0 && Item <= ListItemCount(H);
        FUZZ_CHECK(SetListSelection(H, Item) == Within, Item);
        const int Chosen = ListSelection(H);
        FUZZ_CHECK(Chosen >= 0 && Chosen <= ListItemCount(H), Chosen);
        break;
    }
    case 5: {
        const bool Marked = Find(H, Kind::CheckBox) || Find(H, Kind::RadioButton);
        const bool On = In.Byte() % 2 == 0;
        FUZZ_CHECK(SetChecked(H, On) == Marked && (!Marked || IsChecked(H) == On), H);
        break;
    }
    default: {
        const bool IsControl = FindAny(H) && !Find(H, Kind::Dialog);
        const bool On = In.Byte() % 2 == 0;
        FUZZ_CHECK(EnableControl(H, On) == IsControl && (!IsControl || IsEnabled(H) == On), H);
        break;
    }
    }
}

// A modal run of a dialog of the program's own (or of any handle), with
// the mouse and keys off the input and Escapes after them. Escape ends the
// run through the cancel button, or closes a dialog that has none; a greyed
// cancel button is enabled first, as a run whose every way out is greyed
// waits for the close box, which no key reaches. The run answers a button
// of the dialog, still open, or the dialog, closed; 0 for a handle that is
// not an open dialog.
static void RunOwnDialog(FuzzInput& In) {
    const int D = PickHandle(In);
    ScriptMouse(In);
    while (KeyPressed()) ReadKey();
    PushKeys(In, true);
    const bool Open = Find(D, Kind::Dialog) != nullptr;
    if (const DialogRec* R = DialogRecOf(D); R && R->Cancel) EnableControl(R->Cancel, true);
    const int Answer = RunDialog(D);
    const Control* B = Find(Answer, Kind::Button);
    if (!Open)
        FUZZ_CHECK(Answer == 0, Answer);
    else if (Answer == D)
        FUZZ_CHECK(Find(D, Kind::Dialog) == nullptr, D);
    else
        FUZZ_CHECK(B && B->Dialog == D && Find(D, Kind::Dialog), Answer);
    while (KeyPressed()) ReadKey();
}

constexpr int MaxCalls = 48;
constexpr uint32_t DrawBudget = 3000;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    StartToolkitOnce();
    ResetLayer();
    FuzzInput In(Data, Size);
    const uint32_t DrawnBefore = VideoChangeCount();
    for (int Call = 0; Call < MaxCalls && !In.Empty(); ++Call) {
        if (VideoChangeCount() - DrawnBefore > DrawBudget) break;
        switch (In.Byte() % 16) {
        case 0:
        case 1: {
            const int16_t X1 = In.Coordinate(), Y1 = In.Coordinate();
            const int16_t X2 = In.Coordinate(), Y2 = In.Coordinate();
            const int D = OpenDialog(X1, Y1, X2, Y2, In.Text());
            FUZZ_CHECK(D == 0 || Find(D, Kind::Dialog) != nullptr, D);
            break;
        }
        case 2: {
            const int D = PickHandle(In);
            const bool Open = Find(D, Kind::Dialog) != nullptr;
            FUZZ_CHECK(CloseDialog(D) == Open && !Find(D, Kind::Dialog), D);
            break;
        }
        case 3: {
            const int D = PickHandle(In);
            const int16_t X = In.Coordinate(), Y = In.Coordinate();
            const bool Open = Find(D, Kind::Dialog) != nullptr;
            FUZZ_CHECK(MoveDialog(D, X, Y) == Open && (!Open || TopDialog() == D), D);
            break;
        }
        case 4:
        case 5: {
            const int D = PickHandle(In);
            const int16_t X1 = In.Coordinate(), Y1 = In.Coordinate();
            const int16_t X2 = In.Coordinate(), Y2 = In.Coordinate();
            AddButton(D, X1, Y1, X2, Y2, In.Text());
            break;
        }
        case 6: {
            const int D = PickHandle(In);
            const int16_t X = In.Coordinate(), Y = In.Coordinate();
            AddLabel(D, X, Y, In.Text());
            break;
        }
        case 7: {
            const int D = PickHandle(In);
            const int16_t X1 = In.Coordinate(), X2 = In.Coordinate(), Y = In.Coordinate();
            AddField(D, X1, X2, Y, PickSize(In));
            break;
        }
        case 8: {
            const int H = PickHandle(In);
            const std::string Text = In.Text();
            const bool Field = Find(H, Kind::Field) != nullptr;
            const bool Label = Find(H, Kind::Label) != nullptr;
            FUZZ_CHECK(SetFieldText(H, Text) == Field, H);
            FUZZ_CHECK(SetLabelText(H, Text) == Label, H);
            break;
        }
        case 9: {
            const int A = PickHandle(In), B = PickHandle(In);
            const uint8_t What = In.Byte() % 3;
            const Control* C = FindAny(A);
            const bool Takes = C && Focusable(*C);
            if (What == 0)
                FUZZ_CHECK(FocusControl(A) == Takes && (!Takes || FocusedControl() == A), A);
            const Control* Button = Find(B, Kind::Button);
            const bool Role = DialogRecOf(A) && (B == 0 || (Button && Button->Dialog == A));
            if (What == 1) FUZZ_CHECK(SetDefaultButton(A, B) == Role, B);
            if (What == 2) FUZZ_CHECK(SetCancelButton(A, B) == Role, B);
            break;
        }
        case 10:
            RedrawDialogs();
            break;
        case 11: {
            const std::string Title = In.Text(), Text = In.Text(), Buttons = In.Text();
            ScriptMouse(In);
            // Keys passes left unread go first: the type-ahead holds only
            // so many, and the box's closing Escapes must fit in it.
            while (KeyPressed()) ReadKey();
            PushKeys(In, true);
            const int Answer = MessageBox(Title, Text, Buttons);
            FUZZ_CHECK(Answer >= 0 && Answer <= 8, Answer);
            while (KeyPressed()) ReadKey();
            break;
        }
        case 14:
            RunOwnDialog(In);
            break;
        case 15:
            CallControls(In);
            break;
        default: {
            ScriptMouse(In);
            PushKeys(In, false);
            const int Passes = 1 + In.Byte() % 64;
            for (int P = 0; P < Passes; ++P) {
                const int Got = PollDialogs();
                FUZZ_CHECK(Got >= 0 && Got <= Handles, Got);
            }
            break;
        }
        }
        CheckAfterCall();
    }
    FUZZ_CHECK(ScreenHoldsColoursOnly(), 0);
    // The screen is the scene, whatever the calls did.
    std::vector<uint8_t> Now(VideoFramebuffer(), VideoFramebuffer() + ScreenWidth * ScreenHeight);
    RedrawDialogs();
    long First = -1; // the first pixel that differs, y * 640 + x
    for (size_t I = 0; I < Now.size() && First < 0; ++I)
        if (Now[I] != VideoFramebuffer()[I]) First = long(I);
    FUZZ_CHECK(First < 0, First);
    FUZZ_CHECK(MouseCounter() == 0, MouseCounter());
    return 0;
}
