// sdl_keys.cpp - the PC keyboard's view of host keys: character codes, the
// scan codes of extended keys, Ctrl-Break and the paste shortcut.
#include "platform/sdl_keys.h"

#include <SDL.h>

#include "platform/cp437.h"

// ---- extended keys: host scancode to PC scan code ----
struct ExtendedKey {
    SDL_Scancode Host;
    uint8_t Scan;
};
static const ExtendedKey ExtendedKeys[] = {
    {SDL_SCANCODE_UP, 72},     {SDL_SCANCODE_DOWN, 80},     {SDL_SCANCODE_LEFT, 75},
    {SDL_SCANCODE_RIGHT, 77},  {SDL_SCANCODE_HOME, 71},     {SDL_SCANCODE_END, 79},
    {SDL_SCANCODE_PAGEUP, 73}, {SDL_SCANCODE_PAGEDOWN, 81}, {SDL_SCANCODE_INSERT, 82},
    {SDL_SCANCODE_DELETE, 83}, {SDL_SCANCODE_F1, 59},       {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61},     {SDL_SCANCODE_F4, 62},       {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64},     {SDL_SCANCODE_F7, 65},       {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67},     {SDL_SCANCODE_F10, 68},      {SDL_SCANCODE_F11, 133},
    {SDL_SCANCODE_F12, 134}};

// The keypad with Num Lock off: its keys move the cursor, as on the PC.
static const ExtendedKey KeypadKeys[] = {{SDL_SCANCODE_KP_8, 72}, {SDL_SCANCODE_KP_2, 80},
                                         {SDL_SCANCODE_KP_4, 75}, {SDL_SCANCODE_KP_6, 77},
                                         {SDL_SCANCODE_KP_7, 71}, {SDL_SCANCODE_KP_1, 79},
                                         {SDL_SCANCODE_KP_9, 73}, {SDL_SCANCODE_KP_3, 81},
                                         {SDL_SCANCODE_KP_0, 82}, {SDL_SCANCODE_KP_PERIOD, 83}};

KeyAction MapKeyDown(int Scancode, int Keycode, unsigned Modifiers, bool Repeat) {
    const bool Ctrl = (Modifiers & KMOD_CTRL) != 0;
    const bool Shift = (Modifiers & KMOD_SHIFT) != 0;
    const bool AltOrGui = (Modifiers & (KMOD_ALT | KMOD_GUI)) != 0;
    // Ctrl+Pause: the key-down carries Ctrl (Ctrl may be let go before Pause).
    if (Scancode == SDL_SCANCODE_PAUSE)
        return Ctrl && !Repeat ? KeyAction{KeyMeaning::CtrlBreak, 0}
                               : KeyAction{KeyMeaning::None, 0};
    // The keys with a character code of their own.
    switch (Keycode) {
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
        return {KeyMeaning::Key, 13};
    case SDLK_BACKSPACE:
        return {KeyMeaning::Key, 8};
    case SDLK_TAB:
        return {KeyMeaning::Key, 9};
    case SDLK_ESCAPE:
        return {KeyMeaning::Key, 27};
    default:
        break;
    }
    for (const ExtendedKey& E : ExtendedKeys)
        if (E.Host == Scancode) return {KeyMeaning::Extended, E.Scan};
    if ((Modifiers & KMOD_NUM) == 0)
        for (const ExtendedKey& E : KeypadKeys)
            if (E.Host == Scancode) return {KeyMeaning::Extended, E.Scan};
    // Ctrl+letter by the layout's letter (by the key's place where the layout
    // has no Latin letters there); Ctrl+Shift+V pastes instead.
    int Letter = -1;
    if (Keycode >= SDLK_a && Keycode <= SDLK_z)
        Letter = Keycode - SDLK_a;
    else if (Keycode >= 128 && Scancode >= SDL_SCANCODE_A && Scancode <= SDL_SCANCODE_Z)
        Letter = Scancode - SDL_SCANCODE_A;
    if (Ctrl && !AltOrGui && Letter >= 0) {
        if (Shift && Letter == 'v' - 'a')
            return Repeat ? KeyAction{KeyMeaning::None, 0} : KeyAction{KeyMeaning::Paste, 0};
        return {KeyMeaning::Key, static_cast<uint8_t>(Letter + 1)};
    }
    return {KeyMeaning::None, 0};
}

// ---- text ----
// Appends the key for one typed character, if code page 437 has one.
static void AppendCharacter(std::string& Keys, uint32_t CodePoint) {
    if (CodePoint < 32 || CodePoint == 127) return;
    const int Code = UnicodeToCp437(CodePoint);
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
