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
#include <vector>

namespace dialogkit {
// ---- the controls shown, bottom first, with gaps ----
static std::vector<ShownControl> Shown;
static std::vector<bool> Live; // beside Shown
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

// ---- the index: a live control's place by its key ----
// Open addressing in a power-of-two table at most half full, each key at
// the first free slot from its home on; an erase moves the keys after it
// back into the hole, so a look ends at the first free slot. The standard
// library's hash map would do the same for about 3 KB more of the browser
// build's download (gzipped).
struct IndexSlot {
    uint64_t Key;
    std::size_t Place;
    bool Used;
};
static std::vector<IndexSlot> Index;
static std::size_t Indexed = 0;

static std::size_t Home(uint64_t Key) {
    const uint64_t Mixed = Key * 0x9E3779B97F4A7C15ULL;
    return static_cast<std::size_t>(Mixed ^ (Mixed >> 32)) & (Index.size() - 1);
}

// The slot that holds Key, or the free slot where it would go.
static std::size_t SlotOf(uint64_t Key) {
    std::size_t At = Home(Key);
    while (Index[At].Used && Index[At].Key != Key) At = (At + 1) & (Index.size() - 1);
    return At;
}

static bool Lookup(uint64_t Key, std::size_t& Place) {
    if (Index.empty()) return false;
    const IndexSlot& Slot = Index[SlotOf(Key)];
    if (!Slot.Used) return false;
    Place = Slot.Place;
    return true;
}

static void Enter(uint64_t Key, std::size_t Place);

static void Grow() {
    std::vector<IndexSlot> Old(std::max<std::size_t>(16, 2 * Index.size()), IndexSlot{});
    Old.swap(Index);
    Indexed = 0;
    for (const IndexSlot& Slot : Old)
        if (Slot.Used) Enter(Slot.Key, Slot.Place);
}

static void Enter(uint64_t Key, std::size_t Place) {
    if (2 * (Indexed + 1) > Index.size()) Grow();
    IndexSlot& Slot = Index[SlotOf(Key)];
    if (!Slot.Used) ++Indexed;
    Slot = {Key, Place, true};
}

static void Forget(uint64_t Key) {
    if (Index.empty()) return;
    const std::size_t Mask = Index.size() - 1;
    std::size_t Hole = SlotOf(Key);
    if (!Index[Hole].Used) return;
    Index[Hole].Used = false;
    --Indexed;
    // A key after the hole moves into it when the hole lies between its
    // home and where it is: else a look from its home would stop at the hole.
    for (std::size_t At = (Hole + 1) & Mask; Index[At].Used; At = (At + 1) & Mask) {
        if (((At - Home(Index[At].Key)) & Mask) < ((At - Hole) & Mask)) continue;
        Index[Hole] = Index[At];
        Index[At].Used = false;
        Hole = At;
    }
}

// The table without its gaps, the index made again.
static void CloseGaps() {
    if (Gaps == 0) return;
    std::size_t To = 0;
    for (std::size_t From = 0; From < Shown.size(); ++From) {
        if (!Live[From]) continue;
        if (To != From) Shown[To] = std::move(Shown[From]);
        Enter(Key(Shown[To].Layer, Shown[To].Id), To);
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
    Forget(Key(Shown[At].Layer, Shown[At].Id));
    Live[At] = false;
    ++Gaps;
}

void ControlGone(std::string_view Layer, int Id) {
    std::size_t At;
    if (!Lookup(Key(Layer, Id), At)) return;
    Remove(At);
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
    Enter(Key(Layer, Id), Shown.size());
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
