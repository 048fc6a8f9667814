// controls.h - the captioned controls the layers above the machine show:
// where each one is on the screen and what it is called. A layer (the
// toolkit, the dialogs layer) tells the machine here when a control appears
// and when it goes; the script's `press CAPTION` and the session recorder
// ask here, so neither ever reaches up into a layer.
//
// A control is named by its layer ("toolkit", "dialogs") and an id the
// layer chooses; its area is the rectangle a click on it may land on, both
// corners included; its caption is the text as drawn (code page 437 bytes).
// The control shown (or shown again) last is the topmost.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace dialogkit {
// The control Id of Layer is on the screen at (X1, Y1)-(X2, Y2), on top of
// every other; one of the same Layer and Id shown before is replaced.
// Nothing is noted for an empty area (X2 < X1 or Y2 < Y1).
void ControlShown(std::string_view Layer, int Id, int X1, int Y1, int X2, int Y2,
                  std::string_view Caption);
// The control is gone (closed, dropped, drawn over by a full redraw).
void ControlGone(std::string_view Layer, int Id);
// Every control of Layer is gone (the layer cleared the screen).
void ControlsGone(std::string_view Layer);

struct ShownControl {
    std::string Layer;
    int Id;
    int X1, Y1, X2, Y2;
    std::string Caption;
};
// The topmost control whose caption is Caption, blanks at either end of
// both left out; false when none is shown.
bool FindControl(std::string_view Caption, ShownControl& Found);
// The topmost control whose area holds (X, Y); false when none does.
bool ControlAt(int X, int Y, ShownControl& Found);
// Every control shown, bottom first: for checks that a layer told the
// machine what it shows.
const std::vector<ShownControl>& ShownControls();

} // namespace dialogkit
