// scene.h - the layer's own state beside the handle table: the open
// dialogs bottom to top, each with its picture, the repaints drawn from
// them, and the pointer's hold. For the layer's core files; a control kind
// needs only layer.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "dialogs/layer.h"

namespace dialogkit {
// ---- a rectangle on the screen, inclusive ----
struct Area {
    int X1, Y1, X2, Y2;
    bool Empty() const { return X1 > X2 || Y1 > Y2; }
};
Area Intersect(Area A, Area B);

// ---- a dialog beside its handle record ----
struct DialogRec {
    int Handle = 0;                 // 0: the record is free
    std::vector<int> Members;       // its controls, in the order they were added
    std::unordered_set<int> Groups; // the groups of its radio buttons
    int Focus = 0, Default = 0, Cancel = 0;
    bool ClosePressed = false;    // the close box drawn held
    std::vector<uint8_t> Picture; // the dialog as drawn, row by row
};
DialogRec* DialogRecOf(int Dialog);
// A dialog's handle and record, 0 when the tables are full.
int NewDialogHandle(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, std::string_view Title);
// Frees the handles of the dialog and its controls, and its record.
void FreeDialogHandles(int Dialog);
int DialogOfHandle(int Handle);
// A free record for Dialog, null when MaxDialogs are open.
DialogRec* NewDialogRec(int Dialog);
void FreeDialogRec(int Dialog);

// ---- the stack of dialogs ----
// Open dialogs, bottom first.
const std::vector<int>& DialogStack();
void PushDialog(int Dialog);
void RemoveDialog(int Dialog);
// Moves it to the top; true when it was not there.
bool RaiseDialog(int Dialog);
// The topmost dialog whose rectangle holds (X, Y), 0 for none.
int DialogAt(int X, int Y);
Area ScreenArea(int Dialog);

// ---- rows of pixels (rows.cpp) ----
// Rows rows of Width bytes from From to To, each row Stride bytes after the
// one before (a FromStride of 0 copies one row again and again); the form
// of the processor level in use.
using RowCopy = void (*)(uint8_t* To, size_t ToStride, const uint8_t* From, size_t FromStride,
                         size_t Width, size_t Rows);
extern RowCopy CopyRows;
// The portable form, the reference of the tests.
RowCopy PortableRowCopy();

// ---- drawing ----
// The frame, title and close box of a dialog at its place (look.cpp).
void DrawDialogFrame(int X1, int Y1, int X2, int Y2, std::string_view Title, bool ClosePressed);
// Draws the dialog and its controls afresh and shows what of it is visible.
void PaintDialog(int Dialog);
// Draws Part (screen coordinates, within the dialog) of the dialog again:
// its picture there, then Draw over it, then the dialogs above.
void RepaintPart(int Dialog, Area Part, void (*Draw)(int Dialog, int Handle), int Handle);
// The screen in Part drawn from the scene: desktop, then every dialog's
// picture bottom to top.
void ComposeArea(Area Part);
// Puts the dialog's corner at (X, Y) and repaints what changed; Report
// tells the machine where its buttons went (a drag does so at its end).
void PlaceDialog(int Dialog, int X, int Y, bool Report = true);
// Shows the dialog's picture wholly (after a raise).
void ShowPicture(int Dialog);

// ---- the pointer's hold (hold.cpp) ----
// What the left button holds since its press (a pass takes and lets go of
// it, events.cpp); a control held with the pointer over it is drawn
// pressed.
enum class Holds : uint8_t { Nothing, Control, CloseBox, TitleBar };
struct PointerHold {
    Holds What = Holds::Nothing;
    int Handle = 0;           // the control, or the dialog of a close box or title bar
    bool Inside = false;      // the pointer over what is held
    int GripX = 0, GripY = 0; // where the title bar was taken, from the corner
};
extern PointerHold Hold;
bool HeldDown(int Handle);
// The look a control is drawn in now: its focus, the hold, greyed.
Look LookOf(int Handle);
// Forgets a hold on a control or a dialog being closed.
void ForgetHolds(int Dialog);

// ---- acting (keys.cpp, dialog.cpp) ----
// A control acted on: traced, its handle.
int Acted(int Handle);
// The dialog's default button pressed, when it has an enabled one: the
// button, else 0.
int PressDefault(int Dialog);
// Closes the dialog as its close box does; its handle.
int CloseByUser(int Dialog);
// A key for the dialog: the control acted on or changed, or 0.
int KeyToDialog(int Dialog, int Key);

// ---- a pass (events.cpp) ----
// Lets go of a press held on any dialog but Dialog (0: on any), drawing
// what it held risen and telling the machine where a dragged dialog's
// buttons now are: a modal run begins.
void LetGoOutside(int Dialog);

// ---- what the machine is told (report.cpp) ----
// The dialog's close box and buttons are where it is, on top of the rest.
void ReportDialog(int Dialog);
// They are gone.
void ReportGone(int Dialog);
// The dialog told again with every dialog above it, bottom first, so the
// machine's order of controls stays the screen's (scene.cpp).
void ReportFrom(int Dialog);
// Every dialog above it told again (scene.cpp).
void ReportAbove(int Dialog);
// A control just added told, on top of the rest of its dialog and below
// the dialogs above it: what ReportFrom its dialog tells, at the cost of
// the one control and the dialogs above.
void ReportAdded(int Handle);

// ---- the toolkit started ----
void StartLayer();
} // namespace dialogkit
