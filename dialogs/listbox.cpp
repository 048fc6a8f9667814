// listbox.cpp - the list box: rows of text in the toolkit's box, the
// chosen one highlighted, and a vertical scroll bar once the items do not
// fit: arrow buttons at both ends in the buttons' bevel, a thumb sized to
// the share of the list in view, a press in the track for a page, the thumb
// dragged. Keys move the choice (Up, Down, PageUp, PageDown, Home, End, a
// letter to the next item starting with it) and the view follows it; a
// double click on an item presses the dialog's default button.
#include <algorithm>
#include <cctype>

#include "dialogkit/dialogs.h"
#include "dialogkit/graph.h"
#include "dialogs/layer.h"

namespace dialogkit {
// ---- geometry, relative to the list's rectangle ----
// Rows of 10 pixels from 2 pixels below its top, the text 4 pixels in; the
// scroll bar the 16 columns inside its right edge, its arrows 16 high.
constexpr int RowHeight = 10, RowTop = 2, TextLeft = 4, BarWidth = 16, ArrowHeight = 16,
              LeastThumb = 10;
enum Part { NoPart, UpArrow, DownArrow, Thumb, Track };
// A held arrow or track steps again after RepeatDelay ms, then every
// RepeatEvery ms, while the pointer stays on it.
constexpr uint64_t RepeatDelay = 400, RepeatEvery = 50;

static int Count(const Control& C) {
    return static_cast<int>(C.Items.size());
}

// Rows in view.
static int Rows(const Control& C) {
    return (C.Y2 - C.Y1 - RowTop - 1) / RowHeight;
}

static int MostFirst(const Control& C) {
    return std::max(0, Count(C) - Rows(C));
}

static bool HasBar(const Control& C) {
    return Count(C) > Rows(C);
}

// The last column of the rows: left of the scroll bar when it shows.
static int RowsRight(const Control& C) {
    return HasBar(C) ? C.X2 - BarWidth - 2 : C.X2 - 2;
}

// The scroll bar's track and thumb, top and bottom rows (relative to the
// dialog, as the control's rectangle).
struct BarRows {
    int Track1, Track2, Thumb1, Thumb2;
};

static BarRows BarOf(const Control& C) {
    BarRows B;
    B.Track1 = C.Y1 + 1 + ArrowHeight;
    B.Track2 = C.Y2 - 1 - ArrowHeight;
    const int Length = B.Track2 - B.Track1 + 1;
    const int Thumb =
        std::clamp(int(int64_t(Length) * Rows(C) / std::max(1, Count(C))), LeastThumb, Length);
    const int Most = MostFirst(C);
    B.Thumb1 = B.Track1 + (Most == 0 ? 0 : int(int64_t(Length - Thumb) * C.First / Most));
    B.Thumb2 = B.Thumb1 + Thumb - 1;
    return B;
}

// Keeps the view on the list and, when Follow, the choice in view.
static void Settle(Control& C, bool Follow) {
    if (Follow && C.Choice > 0) {
        C.First = std::min(C.First, C.Choice - 1);
        C.First = std::max(C.First, C.Choice - Rows(C));
    }
    C.First = std::clamp(C.First, 0, MostFirst(C));
}

// ---- drawing ----
static void DrawArrow(int X1, int Y1, bool Up, uint16_t Colour) {
    for (int Row = 0; Row < 4; ++Row) {
        const int Y = Up ? Y1 + 6 + Row : Y1 + 9 - Row;
        PaintArea(X1 + 7 - Row, Y, X1 + 8 + Row, Y, Colour);
    }
}

static void DrawBar(const Control& C, int Left, int Top, Look L) {
    const int X1 = Left + C.X2 - BarWidth, X2 = Left + C.X2 - 1;
    const int Up = Top + C.Y1 + 1, Down = Top + C.Y2 - ArrowHeight;
    const bool Held = L.Pressed && !L.Disabled;
    DrawBevel(X1, Up, X2, Up + ArrowHeight - 1, "", Held && C.Part == UpArrow);
    DrawArrow(X1, Up, true, InkColour(L));
    DrawBevel(X1, Down, X2, Down + ArrowHeight - 1, "", Held && C.Part == DownArrow);
    DrawArrow(X1, Down, false, InkColour(L));
    const BarRows B = BarOf(C);
    PaintArea(X1, Top + B.Track1, X2, Top + B.Track2, LightGray);
    DrawBevel(X1, Top + B.Thumb1, X2, Top + B.Thumb2, "", false);
}

static void DrawListBox(const Control& C, int Left, int Top, Look L) {
    const int X1 = Left + C.X1, Y1 = Top + C.Y1, X2 = Left + C.X2, Y2 = Top + C.Y2;
    DrawBox(X1, Y1, X2, Y2, L.Focused);
    if (L.Disabled) PaintArea(X1 + 1, Y1 + 1, X2 - 1, Y2 - 1, LightGray);
    const int Right = Left + RowsRight(C);
    for (int Row = 0; Row < Rows(C) && C.First + Row < Count(C); ++Row) {
        const int Item = C.First + Row, Y = Y1 + RowTop + RowHeight * Row;
        uint16_t Ink = InkColour(L);
        if (Item + 1 == C.Choice) {
            PaintArea(X1 + 2, Y, Right, Y + RowHeight - 1, L.Disabled ? DarkGray : Blue);
            Ink = L.Disabled ? LightGray : White;
        }
        DrawText(X1 + TextLeft, Y + 1, CutText(C.Items[size_t(Item)], Right - X1 - TextLeft + 1),
                 Ink);
    }
    if (HasBar(C)) DrawBar(C, Left, Top, L);
}

// ---- the choice ----
// The choice moved to Item (kept on the list), the view following it; the
// user's change traced. The control when it changed, else 0.
static int Choose(int Handle, Control& C, int Item, bool ByUser) {
    Item = std::clamp(Item, Count(C) == 0 ? 0 : 1, Count(C));
    const bool Changed = Item != C.Choice;
    C.Choice = Item;
    Settle(C, true);
    if (!Changed || !ByUser) return 0;
    TraceEvent("selected", Handle, &C.Items[size_t(Item - 1)]);
    return Handle;
}

// The next item after the choice whose text starts with Letter, in either
// case, round the list's end; the choice when there is none.
static int NextStartingWith(const Control& C, int Letter) {
    const int Want = std::tolower(Letter & 0xFF);
    for (int Step = 1; Step <= Count(C); ++Step) {
        const int Item = (C.Choice - 1 + Step + Count(C)) % Count(C); // from 0
        const std::string& Text = C.Items[size_t(Item)];
        if (!Text.empty() && std::tolower(static_cast<uint8_t>(Text[0])) == Want) return Item + 1;
    }
    return C.Choice;
}

// ---- the pointer ----
static Part PartAt(const Control& C, int X, int Y) {
    if (!HasBar(C) || X < C.X2 - BarWidth) return NoPart;
    if (Y < C.Y1 + 1 + ArrowHeight) return UpArrow;
    if (Y > C.Y2 - 1 - ArrowHeight) return DownArrow;
    const BarRows B = BarOf(C);
    return Y < B.Thumb1 || Y > B.Thumb2 ? Track : Thumb;
}

// One step of an arrow or the track at Y, towards the pointer.
static void Step(Control& C, Part P, int Y) {
    if (P == UpArrow || P == DownArrow) C.First += P == UpArrow ? -1 : 1;
    if (P == Track) C.First += Y < BarOf(C).Thumb1 ? -Rows(C) : Rows(C);
    Settle(C, false);
}

static Answer PressListBox(int Handle, Control& C, int X, int Y) {
    const Part P = PartAt(C, X, Y);
    switch (P) {
    case UpArrow:
    case DownArrow:
    case Track:
        Step(C, P, Y);
        C.RepeatAt = VirtualMs() + RepeatDelay;
        break;
    case Thumb:
        C.Grip = Y - BarOf(C).Thumb1;
        break;
    case NoPart: {
        const int Row = (Y - C.Y1 - RowTop) / RowHeight;
        const int Item = C.First + Row + 1;
        if (Y < C.Y1 + RowTop || Row >= Rows(C) || Item > Count(C)) return {Act::Used};
        const int Changed = Choose(Handle, C, Item, true);
        return {Act::Used, Changed, DoubleClick(Handle, Item)};
    }
    }
    C.Part = P;
    return {Act::Held}; // the bar's part, until the release
}

// The thumb follows the pointer, the view with it; a held arrow or track
// steps again in its time while the pointer is on it.
static bool DragListBox(int, Control& C, int X, int Y) {
    if (C.Part == NoPart) return false;
    if (C.Part != Thumb) {
        const int Was = C.First;
        if (PartAt(C, X, Y) == C.Part && VirtualMs() >= C.RepeatAt) {
            Step(C, Part(C.Part), Y);
            C.RepeatAt = VirtualMs() + RepeatEvery;
        }
        return C.First != Was;
    }
    const BarRows B = BarOf(C);
    const int Room = (B.Track2 - B.Track1 + 1) - (B.Thumb2 - B.Thumb1 + 1);
    const int Was = C.First;
    if (Room > 0) {
        const int Offset = std::clamp(Y - C.Grip - B.Track1, 0, Room);
        C.First = int((int64_t(Offset) * MostFirst(C) + Room / 2) / Room);
    }
    Settle(C, false);
    return C.First != Was;
}

static Answer ReleaseListBox(int, Control& C, bool) {
    C.Part = NoPart;
    return {Act::Ignored};
}

static Answer ListBoxKey(int Handle, Control& C, int Key) {
    if (Count(C) == 0) return {Act::Ignored};
    int Item = C.Choice;
    switch (Key) {
    case KeyUp:
        Item = std::max(1, Item - 1);
        break;
    case KeyDown:
        ++Item;
        break;
    case KeyPageUp:
        Item = std::max(1, Item - Rows(C));
        break;
    case KeyPageDown:
        Item = std::max(1, Item) + Rows(C);
        break;
    case KeyHome:
        Item = 1;
        break;
    case KeyEnd:
        Item = Count(C);
        break;
    default:
        if (Key <= KeySpace || Key >= ExtendedKey) return {Act::Ignored};
        Item = NextStartingWith(C, Key);
        break;
    }
    return {Act::Used, Choose(Handle, C, Item, true)};
}

constinit const KindInfo ListBoxKind = {.Name = "list box",
                                        .TakesFocus = true,
                                        .Draw = DrawListBox,
                                        .Press = PressListBox,
                                        .Release = ReleaseListBox,
                                        .Key = ListBoxKey,
                                        .Drag = DragListBox};
} // namespace dialogkit

using namespace dialogkit;

int AddListBox(int Dialog, int16_t X1, int16_t Y1, int16_t X2, int16_t Y2) {
    // Room for a row beside the scroll bar and for the bar's arrows and a
    // thumb.
    if (X2 - X1 < 40 || Y2 - Y1 < 2 * ArrowHeight + LeastThumb + 1 ||
        !FitsClient(Dialog, X1, Y1, X2, Y2))
        return 0;
    const int Handle = AddControl(Dialog, Kind::ListBox, X1, Y1, X2, Y2, "");
    if (Handle) ShowAdded(Handle);
    return Handle;
}

bool AddListItem(int List, std::string_view Text) {
    Control* C = Find(List, Kind::ListBox);
    if (!C || Count(*C) >= MaxListItems) return false;
    // Drawn again only when the new item shows or the scroll bar changes.
    const bool Bar = HasBar(*C);
    const BarRows Before = BarOf(*C);
    C->Items.emplace_back(Text);
    const BarRows After = BarOf(*C);
    if (Count(*C) <= C->First + Rows(*C) || Bar != HasBar(*C) || Before.Thumb1 != After.Thumb1 ||
        Before.Thumb2 != After.Thumb2)
        RedrawControl(List);
    return true;
}

bool ClearList(int List) {
    Control* C = Find(List, Kind::ListBox);
    if (!C) return false;
    C->Items.clear();
    C->Choice = C->First = 0;
    C->Part = NoPart;
    RedrawControl(List);
    return true;
}

int ListSelection(int List) {
    const Control* C = Find(List, Kind::ListBox);
    return C ? C->Choice : 0;
}

bool SetListSelection(int List, int Item) {
    Control* C = Find(List, Kind::ListBox);
    if (!C || Item < 0 || Item > Count(*C)) return false;
    if (Item == 0) {
        C->Choice = 0;
    } else {
        Choose(List, *C, Item, false);
    }
    RedrawControl(List);
    return true;
}

int ListItemCount(int List) {
    const Control* C = Find(List, Kind::ListBox);
    return C ? Count(*C) : 0;
}

std::string ListItemText(int List, int Item) {
    const Control* C = Find(List, Kind::ListBox);
    if (!C || Item < 1 || Item > Count(*C)) return std::string();
    return C->Items[size_t(Item - 1)];
}
