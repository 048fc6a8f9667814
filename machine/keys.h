// keys.h - the PC's named keys: one table for the script parser, the
// recorder and every backend's mapping of host keys onto PC keys.
//
// A key with a character code of its own (Enter 13, Backspace 8, Tab 9,
// Escape 27, Space 32) arrives as that code; an extended key (arrows, Home,
// End, PageUp, PageDown, Insert, Delete, F1-F12, Shift+Tab) as 0 followed by
// its scan code. Ctrl+letter is the letter's place in the alphabet (1-26), and
// Ctrl-Break is noted apart from the buffer.
#pragma once
#include <cstdint>
#include <string_view>

namespace dialogkit {
enum class PcKey : uint8_t {
    Enter,
    Backspace,
    Tab,
    Escape,
    Space,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    ShiftTab,
    Count
};

struct PcKeyInfo {
    const char* Name; // as scripts write it
    bool Extended;    // 0 and then Code
    uint8_t Code;     // the character code, or the scan code
};

const PcKeyInfo& KeyInfo(PcKey Key);

// The key of a name, letter case aside; null for none.
const PcKeyInfo* FindKeyByName(std::string_view Name);
// The named key that sends Code (a character, or a scan code after 0); null
// for none.
const PcKeyInfo* FindKeyByCode(bool Extended, uint8_t Code);

// The key a character typed on a host keyboard sends: its code page 437
// code, or -1 for a control character (those come as named keys) or one
// that code page 437 lacks.
int TypedCharacterKey(uint32_t CodePoint);

} // namespace dialogkit
