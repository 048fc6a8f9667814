// keys.cpp - the table of the PC's named keys.
#include "machine/keys.h"

#include "machine/cp437.h"

namespace dialogkit {
// In the order of PcKey.
static constexpr PcKeyInfo Keys[] = {
    {"Enter", false, 13},   {"Backspace", false, 8}, {"Tab", false, 9},    {"Escape", false, 27},
    {"Space", false, 32},   {"Up", true, 72},        {"Down", true, 80},   {"Left", true, 75},
    {"Right", true, 77},    {"Home", true, 71},      {"End", true, 79},    {"PageUp", true, 73},
    {"PageDown", true, 81}, {"Insert", true, 82},    {"Delete", true, 83}, {"F1", true, 59},
    {"F2", true, 60},       {"F3", true, 61},        {"F4", true, 62},     {"F5", true, 63},
    {"F6", true, 64},       {"F7", true, 65},        {"F8", true, 66},     {"F9", true, 67},
    {"F10", true, 68},      {"F11", true, 133},      {"F12", true, 134},   {"Shift-Tab", true, 15}};
// KeyInfo uses the enum value as the index, so a key added to PcKey needs its row at the same
// place. This catches a missing row, but not two rows in the wrong order.
static_assert(sizeof Keys / sizeof Keys[0] == static_cast<int>(PcKey::Count));

// The remainder keeps the index inside the table; PcKey::Count itself wraps to the first row,
// Enter.
const PcKeyInfo& KeyInfo(PcKey Key) {
    return Keys[static_cast<int>(Key) % static_cast<int>(PcKey::Count)];
}

const PcKeyInfo* FindKeyByName(std::string_view Name) {
    for (const PcKeyInfo& K : Keys)
        if (SameLetters(Name, K.Name)) return &K;
    return nullptr;
}

// Extended has to match too: 59 is F1 as a scan code but ';' as a character, and the latter has no
// row.
const PcKeyInfo* FindKeyByCode(bool Extended, uint8_t Code) {
    for (const PcKeyInfo& K : Keys)
        if (K.Extended == Extended && K.Code == Code) return &K;
    return nullptr;
}

int TypedCharacterKey(uint32_t CodePoint) {
    // UnicodeToCp437 would return these codes unchanged, so they are turned away first.
    if (CodePoint < 32 || CodePoint == 127) return -1;
    const int Code = UnicodeToCp437(CodePoint);
    return Code > 0 ? Code : -1;
}

} // namespace dialogkit
