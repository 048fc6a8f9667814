// radio.cpp - the radio button: one of a group of its dialog, a round
// mark and its caption; choosing one clears the others of its group. A
// press on it or Space chooses it, Up and Down (Left and Right) choose the
// one before or after it in its group; Tab stops once in a group.
#include "dialogkit/dialogs.h"
#include "dialogkit/graph.h"
#include "dialogs/layer.h"

namespace dialogkit {
// ---- the round mark, 12 pixels across, from (1, 1) of the control ----
// Each row's first and last column: the disk, the white inside one pixel
// in from it, and the dot.
struct Span {
    int8_t From, To;
};
constexpr Span Disk[12] = {{4, 7},  {2, 9},  {1, 10}, {1, 10}, {0, 11}, {0, 11},
                           {0, 11}, {0, 11}, {1, 10}, {1, 10}, {2, 9},  {4, 7}};
constexpr Span Inside[10] = {{3, 6}, {1, 8}, {1, 8}, {0, 9}, {0, 9},
                             {0, 9}, {0, 9}, {1, 8}, {1, 8}, {3, 6}};
constexpr Span Dot[4] = {{5, 6}, {4, 7}, {4, 7}, {5, 6}};

template <size_t N> static void PaintSpans(const Span (&Rows)[N], int X, int Y, uint16_t Colour) {
    for (size_t Row = 0; Row < N; ++Row)
        PaintArea(X + Rows[Row].From, Y + int(Row), X + Rows[Row].To, Y + int(Row), Colour);
}

static void DrawRadio(const Control& C, int Left, int Top, Look L) {
    const int X1 = Left + C.X1, Y1 = Top + C.Y1, X2 = Left + C.X2, Y2 = Top + C.Y2;
    PaintArea(X1, Y1, X2, Y2, ClientColour);
    PaintSpans(Disk, X1 + 1, Y1 + 1, DarkGray);
    PaintSpans(Inside, X1 + 2, Y1 + 2, L.Pressed ? LightGray : White);
    if (C.On) PaintSpans(Dot, X1 + 1, Y1 + 5, InkColour(L));
    DrawCaption(X1 + MarkCaptionLeft, Y1 + MarkCaptionTop, X2, Y2, C.Text, L);
}

// The enabled radio button before (Step -1) or after (+1) Handle in its
// group, round the group's ends; Handle itself when it is alone.
static int Neighbour(int Handle, const Control& C, int Step) {
    const std::vector<int>& Members = MembersOf(C.Dialog);
    std::vector<int> Group;
    size_t At = 0;
    for (int Member : Members) {
        const Control* M = Find(Member, Kind::RadioButton);
        if (!M || M->Group != C.Group || (M->Disabled && Member != Handle)) continue;
        if (Member == Handle) At = Group.size();
        Group.push_back(Member);
    }
    if (Group.empty()) return Handle;
    const int Count = int(Group.size());
    return Group[size_t((int(At) + Step + Count) % Count)];
}

static Answer PressRadio(int, Control&, int, int) {
    return {Act::Held}; // until the release
}

// The user's choice, traced: the control changed, 0 when it was chosen
// already.
static int Choose(int Handle) {
    if (!SetRadio(Handle, true)) return 0;
    TraceEvent("chosen", Handle, &FindAny(Handle)->Text);
    return Handle;
}

static Answer ReleaseRadio(int Handle, Control&, bool Inside) {
    return {Act::Ignored, Inside ? Choose(Handle) : 0};
}

// The focus moves with the choice.
static Answer RadioKey(int Handle, Control& C, int Key) {
    int Step = 0;
    if (Key == KeyUp || Key == KeyLeft) Step = -1;
    if (Key == KeyDown || Key == KeyRight) Step = 1;
    if (Step == 0 && Key != KeySpace) return {Act::Ignored};
    const int Next = Step == 0 ? Handle : Neighbour(Handle, C, Step);
    SetFocus(C.Dialog, Next);
    return {Act::Used, Choose(Next)};
}

constinit const KindInfo RadioKind = {.Name = "radio button",
                                      .TakesFocus = true,
                                      .Draw = DrawRadio,
                                      .Press = PressRadio,
                                      .Release = ReleaseRadio,
                                      .Key = RadioKey,
                                      .Drag = nullptr};

} // namespace dialogkit

using namespace dialogkit;

int AddRadioButton(int Dialog, int16_t X, int16_t Y, std::string_view Caption, int Group) {
    const int Handle = AddMarked(Dialog, Kind::RadioButton, X, Y, Caption);
    Control* C = Find(Handle, Kind::RadioButton);
    if (!C) return 0;
    C->InGroup = true;
    C->Group = Group;
    // The first of its group starts chosen.
    C->On = FirstOfGroup(Dialog, Group);
    ShowAdded(Handle);
    return Handle;
}
