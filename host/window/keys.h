// keys.h - host key events and text to the PC keyboard's codes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace dialogkit {
// What one host key-down means for the PC keyboard.
enum class KeyMeaning {
    None,       // nothing (a printable key: its character comes as text)
    Key,        // one character code (Enter 13, Ctrl+letter 1-26, ...)
    Extended,   // an extended key: 0, then the scan code
    CtrlBreak,  // Ctrl+Pause
    Paste,      // Ctrl+Shift+V: the clipboard as typed keys
    Fullscreen, // Alt+Enter or F11: the window to desktop fullscreen and back
    Screenshot  // Ctrl+F5: the screen saved as a PNG file
};
struct KeyAction {
    KeyMeaning Meaning;
    uint8_t Code; // the character or the scan code
};

// A key-down event: its SDL scancode and keycode, the modifier state, and
// whether it is the host's auto-repeat. The host's own keys (paste,
// fullscreen, screenshot) never reach the program, not even as repeats.
KeyAction MapKeyDown(int Scancode, int Keycode, unsigned Modifiers, bool Repeat);

// Text as the host typed it (UTF-8) to code page 437 keys: characters that
// code page 437 lacks and control characters are dropped.
std::string TextToKeys(std::string_view Utf8);

// Clipboard text to keys: as TextToKeys, but a line end (CR, LF or CR LF) is
// one Enter (13) and a tab is Tab (9).
std::string PasteToKeys(std::string_view Utf8);

} // namespace dialogkit
