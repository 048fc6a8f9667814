// scene.cpp - the scene: the stack of open dialogs, each with its picture,
// and every repaint drawn from it. A dialog is drawn once by the recipes
// into the framebuffer and kept as its picture; closing, moving and raising
// then copy pictures over only the area that changed.
#include <algorithm>
#include <cstring>

#include "dialogkit/dialogs.h"
#include "dialogkit/graph.h"
#include "dialogkit/mouse.h"
#include "dialogs/handles.h"
#include "dialogs/hold.h"
#include "dialogs/layer.h"
#include "dialogs/look.h"
#include "dialogs/report.h"
#include "dialogs/rows.h"
#include "dialogs/scene.h"
#include "machine/video.h"

namespace dialogkit {
// ---- the desktop under every dialog ----
constexpr uint8_t DesktopColour = Blue;

static std::vector<int> Stack; // open dialogs, bottom first

Area Intersect(Area A, Area B) {
    return {std::max(A.X1, B.X1), std::max(A.Y1, B.Y1), std::min(A.X2, B.X2), std::min(A.Y2, B.Y2)};
}

const std::vector<int>& DialogStack() {
    return Stack;
}

void PushDialog(int Dialog) {
    Stack.push_back(Dialog);
}

void RemoveDialog(int Dialog) {
    Stack.erase(std::remove(Stack.begin(), Stack.end(), Dialog), Stack.end());
}

bool RaiseDialog(int Dialog) {
    auto At = std::find(Stack.begin(), Stack.end(), Dialog);
    if (At == Stack.end() || At + 1 == Stack.end()) return false;
    Stack.erase(At);
    Stack.push_back(Dialog);
    return true;
}

Area ScreenArea(int Dialog) {
    const Control* D = Find(Dialog, Kind::Dialog);
    if (!D) return {0, 0, -1, -1};
    return {D->X1, D->Y1, D->X2, D->Y2};
}

int DialogAt(int X, int Y) {
    for (auto It = Stack.rbegin(); It != Stack.rend(); ++It) {
        Area A = ScreenArea(*It);
        if (X >= A.X1 && X <= A.X2 && Y >= A.Y1 && Y <= A.Y2) return *It;
    }
    return 0;
}

// A row of the desktop's colour, copied from for every desktop piece.
static constexpr struct DesktopRow {
    uint8_t Bytes[ScreenWidth];
} Desktop = [] {
    DesktopRow R{};
    for (uint8_t& Byte : R.Bytes) Byte = DesktopColour;
    return R;
}();

// ---- pictures against the framebuffer ----
// Rows of Part between the framebuffer and a dialog's picture; ToScreen
// puts the picture on the screen, else the screen into the picture.
static void CopyPicture(int Dialog, Area Part, bool ToScreen) {
    DialogRec* D = DialogRecOf(Dialog);
    const Area Whole = ScreenArea(Dialog);
    Part = Intersect(Intersect(Part, Whole), {0, 0, ScreenWidth - 1, ScreenHeight - 1});
    if (!D || Part.Empty()) return;
    const int Width = Whole.X2 - Whole.X1 + 1;
    if (D->Picture.size() != size_t(Width) * size_t(Whole.Y2 - Whole.Y1 + 1)) return;
    uint8_t* Pixel = VideoFramebuffer() + Part.Y1 * ScreenWidth + Part.X1;
    uint8_t* Kept = D->Picture.data() + size_t(Part.Y1 - Whole.Y1) * Width + (Part.X1 - Whole.X1);
    const size_t Bytes = size_t(Part.X2 - Part.X1 + 1), Rows = size_t(Part.Y2 - Part.Y1 + 1);
    if (ToScreen)
        CopyRows(Pixel, ScreenWidth, Kept, size_t(Width), Bytes, Rows);
    else
        CopyRows(Kept, size_t(Width), Pixel, ScreenWidth, Bytes, Rows);
}

// True when a dialog above Dialog covers some of Part.
static bool CoveredAbove(int Dialog, Area Part) {
    auto It = std::find(Stack.begin(), Stack.end(), Dialog);
    if (It == Stack.end()) return false;
    for (++It; It != Stack.end(); ++It)
        if (!Intersect(ScreenArea(*It), Part).Empty()) return true;
    return false;
}

// Each pixel of Part is written once. Part is cut into bands of rows that
// the same dialogs meet; in each band the dialogs from the top down take
// what is still uncovered of its columns, the desktop the rest, and every
// row of the band is then copied piece by piece.
void ComposeArea(Area Part) {
    Part = Intersect(Part, {0, 0, ScreenWidth - 1, ScreenHeight - 1});
    if (Part.Empty()) return;
    struct Source {
        Area Where;
        const uint8_t* Pixels;
        int Width;
    };
    Source Sources[MaxDialogs];
    int Count = 0;
    int Breaks[2 * MaxDialogs + 2], BreakCount = 0;
    Breaks[BreakCount++] = Part.Y1;
    Breaks[BreakCount++] = Part.Y2 + 1;
    for (auto It = Stack.rbegin(); It != Stack.rend() && Count < MaxDialogs; ++It) {
        const DialogRec* D = DialogRecOf(*It);
        const Area Whole = ScreenArea(*It);
        const int Width = Whole.X2 - Whole.X1 + 1;
        if (!D || Intersect(Whole, Part).Empty() ||
            D->Picture.size() != size_t(Width) * size_t(Whole.Y2 - Whole.Y1 + 1))
            continue;
        Sources[Count++] = {Whole, D->Picture.data(), Width};
        if (Whole.Y1 > Part.Y1) Breaks[BreakCount++] = Whole.Y1;
        if (Whole.Y2 < Part.Y2) Breaks[BreakCount++] = Whole.Y2 + 1;
    }
    std::sort(Breaks, Breaks + BreakCount);
    BreakCount = int(std::unique(Breaks, Breaks + BreakCount) - Breaks);
    // A piece of a band's rows: columns X1..X2 from source From (-1: the
    // desktop). Each source splits at most one uncovered span in two.
    struct Piece {
        int X1, X2, From;
    };
    Piece Open[MaxDialogs + 2], Next[MaxDialogs + 2], Pieces[2 * MaxDialogs + 2];
    uint8_t* Screen = VideoFramebuffer();
    for (int b = 0; b + 1 < BreakCount; ++b) {
        const int Top = Breaks[b], Bottom = Breaks[b + 1] - 1;
        int Spans = 1, Made = 0;
        Open[0] = {Part.X1, Part.X2, -1};
        for (int i = 0; i < Count && Spans > 0; ++i) {
            const Area& W = Sources[i].Where;
            if (Top < W.Y1 || Top > W.Y2) continue;
            int Left = 0;
            for (int j = 0; j < Spans; ++j) {
                const Piece O = Open[j];
                const int X1 = std::max(O.X1, W.X1), X2 = std::min(O.X2, W.X2);
                if (X1 > X2) {
                    Next[Left++] = O;
                    continue;
                }
                Pieces[Made++] = {X1, X2, i};
                if (O.X1 < X1) Next[Left++] = {O.X1, X1 - 1, -1};
                if (X2 < O.X2) Next[Left++] = {X2 + 1, O.X2, -1};
            }
            std::copy(Next, Next + Left, Open);
            Spans = Left;
        }
        std::copy(Open, Open + Spans, Pieces + Made);
        Made += Spans;
        const size_t Rows = size_t(Bottom - Top + 1);
        for (int p = 0; p < Made; ++p) {
            const Piece& P = Pieces[p];
            uint8_t* To = Screen + Top * ScreenWidth + P.X1;
            const size_t Bytes = size_t(P.X2 - P.X1 + 1);
            if (P.From < 0) {
                CopyRows(To, ScreenWidth, Desktop.Bytes, 0, Bytes, Rows);
                continue;
            }
            const Source& S = Sources[P.From];
            CopyRows(To, ScreenWidth,
                     S.Pixels + size_t(Top - S.Where.Y1) * size_t(S.Width) + (P.X1 - S.Where.X1),
                     size_t(S.Width), Bytes, Rows);
        }
    }
    VideoTouchedRows(Part.Y1, Part.Y2);
}

// ---- drawing a dialog ----
void PaintDialog(int Dialog) {
    DialogRec* D = DialogRecOf(Dialog);
    const Control* C = Find(Dialog, Kind::Dialog);
    if (!D || !C) return;
    const Area Whole = ScreenArea(Dialog);
    HidePointer();
    // On a plain area the recipes' bounded fills give the same picture
    // wherever the dialog is drawn.
    PaintArea(Whole.X1, Whole.Y1, Whole.X2, Whole.Y2, DesktopColour);
    DrawDialogFrame(C->X1, C->Y1, C->X2, C->Y2, C->Text, D->ClosePressed);
    for (int Member : D->Members)
        if (const Control* M = FindAny(Member)) {
            const KindInfo& K = KindOf(M->Is);
            if (K.Draw) K.Draw(*M, C->X1, C->Y1, LookOf(Member));
        }
    D->Picture.assign(size_t(Whole.X2 - Whole.X1 + 1) * size_t(Whole.Y2 - Whole.Y1 + 1), 0);
    CopyPicture(Dialog, Whole, false);
    if (CoveredAbove(Dialog, Whole)) ComposeArea(Whole);
    ShowPointer();
}

void RepaintPart(int Dialog, Area Part, void (*Draw)(int Dialog, int Handle), int Handle) {
    Part = Intersect(Part, ScreenArea(Dialog));
    if (Part.Empty() || !DialogRecOf(Dialog)) return;
    HidePointer();
    CopyPicture(Dialog, Part, true);
    Draw(Dialog, Handle);
    CopyPicture(Dialog, Part, false);
    if (CoveredAbove(Dialog, Part)) ComposeArea(Part);
    ShowPointer();
}

// Draws one control over its dialog's picture at the dialog's place.
// The controls RedrawControl draws, bottom first.
static std::vector<int> Redrawn;

// Draws them over their dialog's picture at the dialog's place.
static void DrawMembers(int Dialog, int) {
    const Control* C = Find(Dialog, Kind::Dialog);
    if (!C) return;
    for (int Handle : Redrawn)
        if (const Control* M = FindAny(Handle); M && KindOf(M->Is).Draw)
            KindOf(M->Is).Draw(*M, C->X1, C->Y1, LookOf(Handle));
}

// Every kind paints its whole rectangle, so what lies under the control
// needs nothing; the controls added after it that overlap it lie above it
// and are drawn again over it, the area grown to hold them.
void RedrawControl(int Handle) {
    const Control* M = FindAny(Handle);
    if (!M || M->Is == Kind::Dialog) return;
    const Control* D = Find(M->Dialog, Kind::Dialog);
    const DialogRec* R = DialogRecOf(M->Dialog);
    if (!D || !R) return;
    Area Part = {M->X1, M->Y1, M->X2, M->Y2};
    Redrawn.assign(1, Handle);
    // Looked for from the end: a control just added costs nothing more.
    const auto At = std::find(R->Members.rbegin(), R->Members.rend(), Handle);
    for (auto It = At == R->Members.rend() ? R->Members.end() : At.base(); It != R->Members.end();
         ++It) {
        const Control* Above = FindAny(*It);
        const Area A = {Above->X1, Above->Y1, Above->X2, Above->Y2};
        if (Intersect(A, Part).Empty()) continue;
        Redrawn.push_back(*It);
        Part = {std::min(Part.X1, A.X1), std::min(Part.Y1, A.Y1), std::max(Part.X2, A.X2),
                std::max(Part.Y2, A.Y2)};
    }
    RepaintPart(M->Dialog, {D->X1 + Part.X1, D->Y1 + Part.Y1, D->X1 + Part.X2, D->Y1 + Part.Y2},
                DrawMembers, Handle);
}

void ReportAbove(int Dialog) {
    auto It = std::find(Stack.begin(), Stack.end(), Dialog);
    if (It == Stack.end()) return;
    for (++It; It != Stack.end(); ++It) ReportDialog(*It);
}

void ReportFrom(int Dialog) {
    if (std::find(Stack.begin(), Stack.end(), Dialog) == Stack.end()) return;
    ReportDialog(Dialog);
    ReportAbove(Dialog);
}

void ShowPicture(int Dialog) {
    HidePointer();
    CopyPicture(Dialog, ScreenArea(Dialog), true);
    VideoTouchedRows(ScreenArea(Dialog).Y1, ScreenArea(Dialog).Y2);
    ShowPointer();
    ReportDialog(Dialog);
}

// The old area less the new one: at most two bands, above or below and
// beside the new rectangle.
void PlaceDialog(int Dialog, int X, int Y, bool Report) {
    Control* C = Find(Dialog, Kind::Dialog);
    if (!C) return;
    const int Width = C->X2 - C->X1, Height = C->Y2 - C->Y1;
    X = std::clamp(X, 0, ScreenWidth - 1 - Width);
    Y = std::clamp(Y, 0, ScreenHeight - 1 - Height);
    const Area Old = ScreenArea(Dialog);
    const bool Raised = RaiseDialog(Dialog);
    if (X == Old.X1 && Y == Old.Y1 && !Raised) return;
    C->X1 = int16_t(X), C->Y1 = int16_t(Y), C->X2 = int16_t(X + Width), C->Y2 = int16_t(Y + Height);
    const Area New = ScreenArea(Dialog);
    HidePointer();
    CopyPicture(Dialog, New, true);
    // Rows of the old area above or below the new one, then the rest of
    // the rows they share, left or right of it.
    Area Rows = Old.Y1 < New.Y1 ? Area{Old.X1, Old.Y1, Old.X2, std::min(Old.Y2, New.Y1 - 1)}
                                : Area{Old.X1, std::max(Old.Y1, New.Y2 + 1), Old.X2, Old.Y2};
    ComposeArea(Rows);
    const Area Shared = {Old.X1, std::max(Old.Y1, New.Y1), Old.X2, std::min(Old.Y2, New.Y2)};
    if (!Shared.Empty()) {
        ComposeArea(Old.X1 < New.X1
                        ? Area{Old.X1, Shared.Y1, std::min(Old.X2, New.X1 - 1), Shared.Y2}
                        : Area{std::max(Old.X1, New.X2 + 1), Shared.Y1, Old.X2, Shared.Y2});
    }
    VideoTouchedRows(New.Y1, New.Y2);
    ShowPointer();
    if (Report) ReportDialog(Dialog);
}
} // namespace dialogkit

int TopDialog() {
    return dialogkit::DialogStack().empty() ? 0 : dialogkit::DialogStack().back();
}
