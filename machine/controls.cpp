// controls.cpp - the table of captioned controls on the screen, in the order
// they were shown (the last one topmost).
//
// A layer tells the table again about every control of a dialog it raises
// or moves, one by one: each call finds its control by an index of
// (layer, id) instead of a search, and a control gone leaves a gap that the
// next look at the whole table closes, so a dialog of many controls costs
// each of them the same, however many are shown.
#include "machine/controls.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace dialogkit {
// ---- the controls shown, bottom first, with gaps ----
static std::vector<ShownControl> Shown;
static std::vector<bool> Live;                            // beside Shown
static std::unordered_map<uint64_t, std::size_t> WhereIs; // a live control's place
static std::size_t Gaps = 0;
static std::vector<std::string> Layers; // the layers named so far, by number

// A layer's number, the same for the same name: there are a few layers.
static uint64_t LayerNumber(std::string_view Layer) {
    const auto At = std::find(Layers.begin(), Layers.end(), Layer);
    if (At != Layers.end()) return static_cast<uint64_t>(At - Layers.begin());
    Layers.emplace_back(Layer);
    return Layers.size() - 1;
}

static uint64_t Key(std::string_view Layer, int Id) {
    return LayerNumber(Layer) << 32 | static_cast<uint32_t>(Id);
}

// The table without its gaps, the index made again.
static void CloseGaps() {
    if (Gaps == 0) return;
    std::size_t To = 0;
    for (std::size_t From = 0; From < Shown.size(); ++From) {
        if (!Live[From]) continue;
        if (To != From) Shown[To] = std::move(Shown[From]);
        WhereIs[Key(Shown[To].Layer, Shown[To].Id)] = To;
        ++To;
    }
    Shown.resize(To);
    Live.assign(To, true);
    Gaps = 0;
}

// The gaps closed once they are most of the table: each costs the same.
static void CloseManyGaps() {
    if (Gaps > 64 && Gaps > Shown.size() / 2) CloseGaps();
}

// The control at At gone, its gap left.
static void Remove(std::size_t At) {
    WhereIs.erase(Key(Shown[At].Layer, Shown[At].Id));
    Live[At] = false;
    ++Gaps;
}

void ControlGone(std::string_view Layer, int Id) {
    const auto At = WhereIs.find(Key(Layer, Id));
    if (At == WhereIs.end()) return;
    Remove(At->second);
    CloseManyGaps();
}

void ControlsGone(std::string_view Layer) {
    for (std::size_t At = 0; At < Shown.size(); ++At)
        if (Live[At] && Shown[At].Layer == Layer) Remove(At);
    CloseManyGaps();
}

void ControlShown(std::string_view Layer, int Id, int X1, int Y1, int X2, int Y2,
                  std::string_view Caption) {
    ControlGone(Layer, Id);
    if (X2 < X1 || Y2 < Y1) return;
    WhereIs[Key(Layer, Id)] = Shown.size();
    Shown.push_back({std::string(Layer), Id, X1, Y1, X2, Y2, std::string(Caption)});
    Live.push_back(true);
}

// Text without the blanks at either end.
static std::string_view Trimmed(std::string_view Text) {
    const std::size_t First = Text.find_first_not_of(" \t");
    if (First == std::string_view::npos) return {};
    return Text.substr(First, Text.find_last_not_of(" \t") - First + 1);
}

// The topmost control that Wanted accepts.
template <typename Test> static bool Topmost(Test Wanted, ShownControl& Found) {
    for (std::size_t At = Shown.size(); At-- > 0;)
        if (Live[At] && Wanted(Shown[At])) {
            Found = Shown[At];
            return true;
        }
    return false;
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
    CloseGaps();
    return Shown;
}

} // namespace dialogkit
