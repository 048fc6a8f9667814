// keys_test.cpp - host keys and text as the PC keyboard's codes.
#include <gtest/gtest.h>

#include <SDL.h>

#include "host/window/keys.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

namespace {

// One row of the MapKeyDown table: the four arguments of the call, then the two fields of the
// KeyAction it must return. What only labels a failure.
struct KeyCase {
    const char* What;
    // Scan is the key's place on the keyboard, Sym what the layout puts there. Both are needed:
    // place Q with Sym a under Ctrl must give 1, the code for A, while Sym 0x44B is no Latin
    // letter, so place S decides and gives 19.
    SDL_Scancode Scan;
    SDL_Keycode Sym;
    // KMOD bits ORed together. Num Lock is one of them, so a lock that is merely on must not
    // disturb Enter or Alt+Enter, yet it turns keypad 8 from Extended 72 into None.
    unsigned Mod;
    // True for the key-downs sent while a key is held. Backspace must still give its code then,
    // but full screen, screenshot, paste and Ctrl-Break must give None, or holding the key would
    // set them off again and again.
    bool Repeat;
    KeyMeaning Meaning;
    // For Key the character itself, for Extended the code that follows a zero byte: Up is 72,
    // which a reader of the keyboard sees as zero, then 'H'. The other meanings carry 0.
    uint8_t Code;
};

// Keys that yield text must give None here. Ctrl with a letter gives its number in the alphabet,
// so C is 3 and Z is 26, with or without Shift; V is the exception, 22 with Ctrl alone but Paste
// once Shift is added.
TEST(MapKeyDown, PcCodesForEveryKeyThatHasOne) {
    const unsigned Num = KMOD_NUM;
    const KeyCase Cases[] = {
        {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, false, KeyMeaning::Key, 13},
        {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, Num, false, KeyMeaning::Key, 13},
        {"Backspace repeats", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, true, KeyMeaning::Key, 8},
        {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, 0, false, KeyMeaning::Key, 9},
        {"Shift+Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, false, KeyMeaning::Extended, 15},
        {"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, false, KeyMeaning::Key, 27},
        {"Up", SDL_SCANCODE_UP, SDLK_UP, 0, false, KeyMeaning::Extended, 72},
        {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, 0, false, KeyMeaning::Extended, 80},
        {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, 0, false, KeyMeaning::Extended, 75},
        {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, false, KeyMeaning::Extended, 77},
        {"Home", SDL_SCANCODE_HOME, SDLK_HOME, 0, false, KeyMeaning::Extended, 71},
        {"End", SDL_SCANCODE_END, SDLK_END, 0, false, KeyMeaning::Extended, 79},
        {"PageUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0, false, KeyMeaning::Extended, 73},
        {"PageDown", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0, false, KeyMeaning::Extended, 81},
        {"Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, 0, false, KeyMeaning::Extended, 82},
        {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, 0, false, KeyMeaning::Extended, 83},
        {"F1", SDL_SCANCODE_F1, SDLK_F1, 0, false, KeyMeaning::Extended, 59},
        {"F10", SDL_SCANCODE_F10, SDLK_F10, 0, false, KeyMeaning::Extended, 68},
        {"F5", SDL_SCANCODE_F5, SDLK_F5, 0, false, KeyMeaning::Extended, 63},
        {"Shift+F5", SDL_SCANCODE_F5, SDLK_F5, KMOD_LSHIFT, false, KeyMeaning::Extended, 63},
        {"F12", SDL_SCANCODE_F12, SDLK_F12, 0, false, KeyMeaning::Extended, 134},
        {"keypad 8, Num Lock off", SDL_SCANCODE_KP_8, SDLK_KP_8, 0, false, KeyMeaning::Extended,
         72},
        {"keypad . , Num Lock off", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0, false,
         KeyMeaning::Extended, 83},
        {"keypad 8, Num Lock on: text", SDL_SCANCODE_KP_8, SDLK_KP_8, Num, false, KeyMeaning::None,
         0},
        {"Ctrl+A", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, false, KeyMeaning::Key, 1},
        {"Ctrl+Z, right Ctrl", SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL, false, KeyMeaning::Key, 26},
        {"Ctrl+Shift+C", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL | KMOD_LSHIFT, false, KeyMeaning::Key,
         3},
        {"Ctrl by layout (AZERTY Q key gives a)", SDL_SCANCODE_Q, SDLK_a, KMOD_LCTRL, false,
         KeyMeaning::Key, 1},
        {"Ctrl, non-Latin layout: by place", SDL_SCANCODE_S, 0x44B, KMOD_LCTRL, false,
         KeyMeaning::Key, 19},
        {"Ctrl+Alt+letter is text (AltGr)", SDL_SCANCODE_E, SDLK_e, KMOD_LCTRL | KMOD_LALT, false,
         KeyMeaning::None, 0},
        {"plain letter is text", SDL_SCANCODE_A, SDLK_a, 0, false, KeyMeaning::None, 0},
        {"Ctrl+Pause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL, false, KeyMeaning::CtrlBreak, 0},
        {"Ctrl+Pause repeated", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL, true, KeyMeaning::None,
         0},
        {"Pause alone", SDL_SCANCODE_PAUSE, SDLK_PAUSE, 0, false, KeyMeaning::None, 0},
        {"Ctrl+Shift+V", SDL_SCANCODE_V, SDLK_v, KMOD_LCTRL | KMOD_RSHIFT, false, KeyMeaning::Paste,
         0},
        {"Ctrl+Shift+V repeated", SDL_SCANCODE_V, SDLK_v, KMOD_LCTRL | KMOD_RSHIFT, true,
         KeyMeaning::None, 0},
        {"Ctrl+V", SDL_SCANCODE_V, SDLK_v, KMOD_LCTRL, false, KeyMeaning::Key, 22},
        // The host's keys, which the program never sees.
        {"F11", SDL_SCANCODE_F11, SDLK_F11, 0, false, KeyMeaning::Fullscreen, 0},
        {"Shift+F11", SDL_SCANCODE_F11, SDLK_F11, KMOD_LSHIFT, false, KeyMeaning::Fullscreen, 0},
        {"F11 repeated", SDL_SCANCODE_F11, SDLK_F11, 0, true, KeyMeaning::None, 0},
        {"Alt+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, false, KeyMeaning::Fullscreen,
         0},
        {"right Alt+keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT | Num, false,
         KeyMeaning::Fullscreen, 0},
        {"Alt+Enter repeated", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, true, KeyMeaning::None,
         0},
        {"Ctrl+F5", SDL_SCANCODE_F5, SDLK_F5, KMOD_RCTRL, false, KeyMeaning::Screenshot, 0},
        {"Ctrl+F5 repeated", SDL_SCANCODE_F5, SDLK_F5, KMOD_LCTRL, true, KeyMeaning::None, 0},
        {"Shift alone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, false, KeyMeaning::None, 0},
    };
    for (const KeyCase& C : Cases) {
        const KeyAction A = MapKeyDown(C.Scan, C.Sym, C.Mod, C.Repeat);
        // The casts make a failure print the meanings as plain numbers. EXPECT rather than ASSERT
        // lets the remaining rows run after a mismatch.
        EXPECT_EQ(static_cast<int>(A.Meaning), static_cast<int>(C.Meaning)) << C.What;
        EXPECT_EQ(A.Code, C.Code) << C.What;
    }
}

// The input is UTF-8, the result one byte per character. A dropped character leaves no substitute,
// and a bad byte costs only itself: after 0xFF the y still arrives. Carriage return is dropped
// too; Enter comes from MapKeyDown as 13.
TEST(TextToKeys, CodePage437WhereItHasTheCharacterElseDropped) {
    struct Case {
        // Some literals are split because a hex escape swallows every hex digit after it: "\xAC"
        // joined to "5" would be read as a single number.
        const char* Text;
        std::string Want;
    } const Cases[] = {
        {"Hello, World!", "Hello, World!"},
        {"\xC3\xA9t\xC3\xA9", "\x82t\x82"},                       // é
        {"\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F", "\x8E\x99\x9A\xE1"}, // ÄÖÜß
        {"\xC2\xA3\xC2\xB0", "\x9C\xF8"},                         // £ °
        {"\xE2\x82\xAC"
         "5",
         "5"},                    // € has no place
        {"\xE2\x96\x91", "\xB0"}, // light shade
        {"a\x01"
         "b\x7F"
         "c\r",
         "abc"},                  // control characters
        {"\xF0\x9F\x98\x80", ""}, // an emoji
        {"x\xC3", "x"},           // cut short
        {"\xFF"
         "y",
         "y"}, // not UTF-8
    };
    for (const Case& C : Cases) EXPECT_EQ(TextToKeys(C.Text), C.Want) << C.Text;
}

// Unlike TextToKeys, this keeps line ends and tabs, since pasted text has no key presses to bring
// them.
TEST(PasteToKeys, LineEndsAreEnterAndTabsAreTab) {
    EXPECT_EQ(PasteToKeys("one\r\ntwo\nthree\rfour"), "one\rtwo\rthree\rfour");
    // Read from the left: a lone CR, a CR LF pair, a lone LF. That makes three Enters, so a pair
    // counts once and empty lines survive.
    EXPECT_EQ(PasteToKeys("\r\r\n\n"), "\r\r\r");
    // Tab passes as 9 while Escape is dropped. The literal is split because c is a hex digit and
    // would join the escape.
    EXPECT_EQ(PasteToKeys("a\tb\x1B"
                          "c"),
              "a\tbc");
    // Other characters convert as in TextToKeys: é becomes 0x82 and the euro sign vanishes.
    EXPECT_EQ(PasteToKeys("caf\xC3\xA9\xE2\x82\xAC"), "caf\x82");
}

} // namespace
