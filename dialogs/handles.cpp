// handles.cpp - the one handle space of dialogs and controls, and the
// records of the open dialogs.
#include <algorithm>
#include <array>

#include "dialogkit/dialogs.h"
#include "dialogs/handles.h"
#include "dialogs/layer.h"

namespace dialogkit {
// ---- the table: handle N is slot N - 1 ----
constexpr int Handles = MaxDialogs + MaxDialogControls;
static std::array<Control, Handles> Table;
static int OpenControls = 0; // controls (not dialogs) open now
static std::array<DialogRec, MaxDialogs> DialogRecs;

Control* FindAny(int Handle) {
    if (Handle < 1 || Handle > Handles) return nullptr;
    Control& C = Table[static_cast<size_t>(Handle - 1)];
    return C.Is == Kind::Free ? nullptr : &C;
}

Control* Find(int Handle, Kind K) {
    Control* C = FindAny(Handle);
    return C && C->Is == K ? C : nullptr;
}

static int NoneFreeBelow = 0; // slots below this one are all taken

// The lowest free handle, 0 when there is none: the search starts where the
// last one ended, so handles taken one after another cost the same each.
static int FreeHandle() {
    for (int i = NoneFreeBelow; i < Handles; ++i)
        if (Table[static_cast<size_t>(i)].Is == Kind::Free) {
            NoneFreeBelow = i;
            return i + 1;
        }
    NoneFreeBelow = Handles;
    return 0;
}

// Handle's slot free again.
static void FreeSlot(Control& C, int Handle) {
    C = Control{};
    NoneFreeBelow = std::min(NoneFreeBelow, Handle - 1);
}

// A dialog's handle record and its dialog record; 0 when MaxDialogs are open.
int NewDialogHandle(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, std::string_view Title) {
    int Handle = FreeHandle();
    if (Handle == 0 || !NewDialogRec(Handle)) return 0;
    Control& C = Table[static_cast<size_t>(Handle - 1)];
    C = Control{};
    C.Is = Kind::Dialog;
    C.Dialog = Handle;
    C.X1 = X1, C.Y1 = Y1, C.X2 = X2, C.Y2 = Y2;
    C.Text = std::string(Title);
    return Handle;
}

int AddControl(int Dialog, Kind K, int16_t X1, int16_t Y1, int16_t X2, int16_t Y2,
               std::string_view Text) {
    DialogRec* D = DialogRecOf(Dialog);
    if (!D || OpenControls >= MaxDialogControls) return 0;
    int Handle = FreeHandle();
    if (Handle == 0) return 0;
    Control& C = Table[static_cast<size_t>(Handle - 1)];
    C = Control{};
    C.Is = K;
    C.Dialog = Dialog;
    C.X1 = X1, C.Y1 = Y1, C.X2 = X2, C.Y2 = Y2;
    C.Text = std::string(Text);
    ++OpenControls;
    D->Members.push_back(Handle);
    return Handle;
}

// Frees a dialog's handle, its controls' and its record.
void FreeDialogHandles(int Dialog) {
    DialogRec* D = DialogRecOf(Dialog);
    if (!D) return;
    for (int Member : D->Members)
        if (Control* C = FindAny(Member)) {
            FreeSlot(*C, Member);
            --OpenControls;
        }
    if (Control* C = Find(Dialog, Kind::Dialog)) FreeSlot(*C, Dialog);
    FreeDialogRec(Dialog);
}

const std::vector<int>& MembersOf(int Dialog) {
    static const std::vector<int> None;
    const DialogRec* D = DialogRecOf(Dialog);
    return D ? D->Members : None;
}

bool FitsClient(int Dialog, int X1, int Y1, int X2, int Y2) {
    const Control* D = Find(Dialog, Kind::Dialog);
    if (!D || X1 > X2 || Y1 > Y2) return false;
    const int Width = D->X2 - D->X1, Height = D->Y2 - D->Y1;
    return X1 >= 6 && Y1 >= 21 && X2 <= Width - 6 && Y2 <= Height - 6;
}

int ClientRight(int Dialog) {
    const Control* D = Find(Dialog, Kind::Dialog);
    return D ? D->X2 - D->X1 - 6 : 0;
}

bool FirstOfGroup(int Dialog, int Group) {
    DialogRec* D = DialogRecOf(Dialog);
    return D && D->Groups.insert(Group).second;
}

// ---- dialog records ----
DialogRec* DialogRecOf(int Dialog) {
    if (Dialog < 1) return nullptr;
    for (DialogRec& D : DialogRecs)
        if (D.Handle == Dialog) return &D;
    return nullptr;
}

// A record is emptied but keeps its storage: the next dialog in it draws
// its picture without taking memory again.
static void Empty(DialogRec& D, int Handle) {
    D.Handle = Handle;
    D.Members.clear();
    D.Groups.clear();
    D.Focus = D.Default = D.Cancel = 0;
    D.ClosePressed = false;
    D.Picture.clear();
}

DialogRec* NewDialogRec(int Dialog) {
    for (DialogRec& D : DialogRecs)
        if (D.Handle == 0) {
            Empty(D, Dialog);
            return &D;
        }
    return nullptr;
}

void FreeDialogRec(int Dialog) {
    if (DialogRec* D = DialogRecOf(Dialog)) Empty(*D, 0);
}

int DialogOfHandle(int Handle) {
    const Control* C = FindAny(Handle);
    return C ? C->Dialog : 0;
}
} // namespace dialogkit

int DialogOf(int Control) {
    return dialogkit::DialogOfHandle(Control);
}
