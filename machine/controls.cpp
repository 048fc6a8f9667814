// controls.cpp - the table of captioned controls on the screen, in the order
// they were shown (the last one topmost).
#include "machine/controls.h"

#include <algorithm>
#include <vector>

namespace dialogkit {
// ---- the controls shown, bottom first ----
static std::vector<ShownControl> Shown;

static bool Is(const ShownControl& Control, std::string_view Layer, int Id) {
    return Control.Id == Id && Control.Layer == Layer;
}

void ControlGone(std::string_view Layer, int Id) {
    std::erase_if(Shown, [&](const ShownControl& C) { return Is(C, Layer, Id); });
}

void ControlsGone(std::string_view Layer) {
    std::erase_if(Shown, [&](const ShownControl& C) { return C.Layer == Layer; });
}

void ControlShown(std::string_view Layer, int Id, int X1, int Y1, int X2, int Y2,
                  std::string_view Caption) {
    ControlGone(Layer, Id);
    if (X2 < X1 || Y2 < Y1) return;
    Shown.push_back({std::string(Layer), Id, X1, Y1, X2, Y2, std::string(Caption)});
}

// Text without the blanks at either end.
static std::string_view Trimmed(std::string_view Text) {
    const std::size_t First = Text.find_first_not_of(" \t");
    if (First == std::string_view::npos) return {};
    return Text.substr(First, Text.find_last_not_of(" \t") - First + 1);
}

// The topmost control that Wanted accepts.
template <typename Test> static bool Topmost(Test Wanted, ShownControl& Found) {
    const auto At = std::find_if(Shown.rbegin(), Shown.rend(), Wanted);
    if (At == Shown.rend()) return false;
    Found = *At;
    return true;
}

bool FindControl(std::string_view Caption, ShownControl& Found) {
    const std::string_view Wanted = Trimmed(Caption);
    return Topmost([&](const ShownControl& C) { return Trimmed(C.Caption) == Wanted; }, Found);
}

bool ControlAt(int X, int Y, ShownControl& Found) {
    return Topmost(
        [&](const ShownControl& C) { return X >= C.X1 && X <= C.X2 && Y >= C.Y1 && Y <= C.Y2; },
        Found);
}

const std::vector<ShownControl>& ShownControls() {
    return Shown;
}

} // namespace dialogkit
