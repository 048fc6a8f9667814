// pictures.h - the screens the programs should show, built independently of
// the toolkit from the documented geometry, one region at a time.
#pragma once
#include <string_view>

#include "tests/programs/harness.h"

// ---- colours by number ----
enum : uint8_t {
    CBlack = 0,
    CBlue = 1,
    CGreen = 2,
    CCyan = 3,
    CRed = 4,
    CLightGrey = 7,
    CDarkGrey = 8,
    CWhite = 15
};

// ---- primitives ----
Picture Filled(uint8_t Colour);
void FillRect(Picture& P, int X1, int Y1, int X2, int Y2, uint8_t Colour);
void Outline(Picture& P, int X1, int Y1, int X2, int Y2, uint8_t Colour);
// Text in the 8 x 8 font with its top-left corner at (X, Y), each dot Scale x
// Scale pixels.
void Text(Picture& P, int X, int Y, std::string_view S, uint8_t Colour, int Scale = 1);

// ---- the placement prompt ----
// The blue desktop with the prompt line at (10, 460) in white.
Picture PromptScreen();

// ---- the dialog demonstration ----
struct DemoLooks {
    bool Window = true;        // false once the window has been closed
    bool CloseBoxHeld = false; // the close box pressed (dark grey face)
    bool OkaySunken = false, CancelSunken = false;
    bool Field = true;        // the field's box on the screen
    bool FieldActive = false; // green outline while it takes keys
    // Keys of the field's last edit as typed, Backspace as '\b'; the box shows
    // what they leave, erased cells drawn as the field erases them.
    std::string_view FieldKeys = {};
};
// The demonstration screen in the given looks.
Picture DemoScreen(const DemoLooks& Looks);
