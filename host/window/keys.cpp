// keys.cpp - the PC keyboard's view of host keys: character codes, the
// scan codes of extended keys, Ctrl-Break and the paste shortcut.
#include "host/window/keys.h"

#include <SDL.h>

#include "machine/cp437.h"
#include "machine/keys.h"

namespace dialogkit {
// ---- host keys to the PC's named keys ----
struct HostKey {
    SDL_Scancode Host;
    PcKey Key;
};
static const HostKey NamedKeys[] = {
    {SDL_SCANCODE_UP, PcKey::Up},         {SDL_SCANCODE_DOWN, PcKey::Down},
    {SDL_SCANCODE_LEFT, PcKey::Left},     {SDL_SCANCODE_RIGHT, PcKey::Right},
    {SDL_SCANCODE_HOME, PcKey::Home},     {SDL_SCANCODE_END, PcKey::End},
    {SDL_SCANCODE_PAGEUP, PcKey::PageUp}, {SDL_SCANCODE_PAGEDOWN, PcKey::PageDown},
    {SDL_SCANCODE_INSERT, PcKey::Insert}, {SDL_SCANCODE_DELETE, PcKey::Delete},
    {SDL_SCANCODE_F1, PcKey::F1},         {SDL_SCANCODE_F2, PcKey::F2},
    {SDL_SCANCODE_F3, PcKey::F3},         {SDL_SCANCODE_F4, PcKey::F4},
    {SDL_SCANCODE_F5, PcKey::F5},         {SDL_SCANCODE_F6, PcKey::F6},
    {SDL_SCANCODE_F7, PcKey::F7},         {SDL_SCANCODE_F8, PcKey::F8},
    {SDL_SCANCODE_F9, PcKey::F9},         {SDL_SCANCODE_F10, PcKey::F10},
    {SDL_SCANCODE_F12, PcKey::F12}};

// The keypad with Num Lock off: its keys move the cursor, as on the PC.
static const HostKey KeypadKeys[] = {
    {SDL_SCANCODE_KP_8, PcKey::Up},     {SDL_SCANCODE_KP_2, PcKey::Down},
    {SDL_SCANCODE_KP_4, PcKey::Left},   {SDL_SCANCODE_KP_6, PcKey::Right},
    {SDL_SCANCODE_KP_7, PcKey::Home},   {SDL_SCANCODE_KP_1, PcKey::End},
    {SDL_SCANCODE_KP_9, PcKey::PageUp}, {SDL_SCANCODE_KP_3, PcKey::PageDown},
    {SDL_SCANCODE_KP_0, PcKey::Insert}, {SDL_SCANCODE_KP_PERIOD, PcKey::Delete}};

// What a named key sends.
static KeyAction Send(PcKey Key) {
    const PcKeyInfo& Info = KeyInfo(Key);
    return {Info.Extended ? KeyMeaning::Extended : KeyMeaning::Key, Info.Code};
}

// A host key: once per press, never a repeat.
static KeyAction HostAction(KeyMeaning Meaning, bool Repeat) {
    return {Repeat ? KeyMeaning::None : Meaning, 0};
}

KeyAction MapKeyDown(int Scancode, int Keycode, unsigned Modifiers, bool Repeat) {
    const bool Ctrl = (Modifiers & KMOD_CTRL) != 0;
    const bool Shift = (Modifiers & KMOD_SHIFT) != 0;
    const bool Alt = (Modifiers & KMOD_ALT) != 0;
    const bool AltOrGui = (Modifiers & (KMOD_ALT | KMOD_GUI)) != 0;
    // The host's keys: fullscreen and the screenshot.
    if (Scancode == SDL_SCANCODE_F11) return HostAction(KeyMeaning::Fullscreen, Repeat);
    if (Alt && (Keycode == SDLK_RETURN || Keycode == SDLK_RETURN2 || Keycode == SDLK_KP_ENTER))
        return HostAction(KeyMeaning::Fullscreen, Repeat);
    if (Ctrl && Scancode == SDL_SCANCODE_F5) return HostAction(KeyMeaning::Screenshot, Repeat);
    // Ctrl+Pause: the key-down carries Ctrl (Ctrl may be let go before Pause).
    if (Scancode == SDL_SCANCODE_PAUSE)
        return Ctrl && !Repeat ? KeyAction{KeyMeaning::CtrlBreak, 0}
                               : KeyAction{KeyMeaning::None, 0};
    // The keys with a character code of their own.
    switch (Keycode) {
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
        return Send(PcKey::Enter);
    case SDLK_BACKSPACE:
        return Send(PcKey::Backspace);
    case SDLK_TAB:
        return Send(Shift ? PcKey::ShiftTab : PcKey::Tab);
    case SDLK_ESCAPE:
        return Send(PcKey::Escape);
    default:
        break;
    }
    for (const HostKey& K : NamedKeys)
        if (K.Host == Scancode) return Send(K.Key);
    if ((Modifiers & KMOD_NUM) == 0)
        for (const HostKey& K : KeypadKeys)
            if (K.Host == Scancode) return Send(K.Key);
    // Ctrl+letter by the layout's letter (by the key's place where the layout
    // has no Latin letters there); Ctrl+Shift+V pastes instead.
    int Letter = -1;
    if (Keycode >= SDLK_a && Keycode <= SDLK_z)
        Letter = Keycode - SDLK_a;
    else if (Keycode >= 128 && Scancode >= SDL_SCANCODE_A && Scancode <= SDL_SCANCODE_Z)
        Letter = Scancode - SDL_SCANCODE_A;
    if (Ctrl && !AltOrGui && Letter >= 0) {
        if (Shift && Letter == 'v' - 'a') return HostAction(KeyMeaning::Paste, Repeat);
        return {KeyMeaning::Key, static_cast<uint8_t>(Letter + 1)};
    }
    return {KeyMeaning::None, 0};
}

// ---- text ----
// Appends the key for one typed character, if code page 437 has one.
static void AppendCharacter(std::string& Keys, uint32_t CodePoint) {
    const int Code = TypedCharacterKey(CodePoint);
    if (Code > 0) Keys += static_cast<char>(Code);
}

std::string TextToKeys(std::string_view Utf8) {
    std::string Keys;
    std::size_t Pos = 0;
    uint32_t CodePoint = 0;
    while (Pos < Utf8.size())
        if (DecodeUtf8(Utf8, Pos, CodePoint)) AppendCharacter(Keys, CodePoint);
    return Keys;
}

std::string PasteToKeys(std::string_view Utf8) {
    std::string Keys;
    std::size_t Pos = 0;
    uint32_t CodePoint = 0;
    bool AfterCr = false;
    while (Pos < Utf8.size()) {
        if (!DecodeUtf8(Utf8, Pos, CodePoint)) {
            AfterCr = false;
            continue;
        }
        if (CodePoint == '\n' && AfterCr) { // the LF of a CR LF pair
            AfterCr = false;
            continue;
        }
        AfterCr = CodePoint == '\r';
        if (CodePoint == '\r' || CodePoint == '\n')
            Keys += '\r';
        else if (CodePoint == '\t')
            Keys += '\t';
        else
            AppendCharacter(Keys, CodePoint);
    }
    return Keys;
}

} // namespace dialogkit
