// scene.h - the scene: the open dialogs bottom to top, their places on the
// screen, and the repaints drawn from their pictures (scene.cpp). For the
// layer's core files; a control kind needs only layer.h.
#pragma once
#include <vector>

namespace dialogkit {
// ---- a rectangle on the screen, inclusive ----
struct Area {
    int X1, Y1, X2, Y2;
    bool Empty() const { return X1 > X2 || Y1 > Y2; }
};
Area Intersect(Area A, Area B);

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

// ---- drawing ----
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
} // namespace dialogkit
