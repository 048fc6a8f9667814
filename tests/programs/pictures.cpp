// pictures.cpp - expected screens from the documented geometry. Text is set
// from the library's font table, placed here by the documented rules.
#include "tests/programs/pictures.h"

#include "graphics/font8x8.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

// ---- primitives ----
Picture Filled(uint8_t Colour) {
    Picture P;
    std::fill(P.Px.begin(), P.Px.end(), Colour);
    return P;
}

void FillRect(Picture& P, int X1, int Y1, int X2, int Y2, uint8_t Colour) {
    for (int Y = Y1; Y <= Y2; ++Y)
        for (int X = X1; X <= X2; ++X)
            if (X >= 0 && X < PicWidth && Y >= 0 && Y < PicHeight) P.At(X, Y) = Colour;
}

void Outline(Picture& P, int X1, int Y1, int X2, int Y2, uint8_t Colour) {
    FillRect(P, X1, Y1, X2, Y1, Colour);
    FillRect(P, X1, Y2, X2, Y2, Colour);
    FillRect(P, X1, Y1, X1, Y2, Colour);
    FillRect(P, X2, Y1, X2, Y2, Colour);
}

void Text(Picture& P, int X, int Y, std::string_view S, uint8_t Colour, int Scale) {
    for (size_t I = 0; I < S.size(); ++I) {
        const uint8_t* Glyph = Font8x8[static_cast<uint8_t>(S[I])];
        int Left = X + static_cast<int>(I) * 8 * Scale;
        for (int Row = 0; Row < 8; ++Row)
            for (int Col = 0; Col < 8; ++Col)
                if (Glyph[Row] & (0x80 >> Col))
                    FillRect(P, Left + Col * Scale, Y + Row * Scale, Left + Col * Scale + Scale - 1,
                             Y + Row * Scale + Scale - 1, Colour);
    }
}

// ---- the placement prompt ----
Picture PromptScreen() {
    Picture P = Filled(CBlue);
    Text(P, 10, 460, "Put What? (D)ialog box  (B)utton", CWhite);
    return P;
}

// ---- the dialog demonstration ----
// The window (30, 50)-(400, 300) titled "Dialog Box".
static void DemoWindow(Picture& P, bool CloseBoxHeld) {
    FillRect(P, 31, 51, 399, 299, CRed);      // border and title bar
    Outline(P, 30, 50, 400, 300, CLightGrey); // outer outline
    Outline(P, 35, 70, 395, 295, CLightGrey); // client outline
    FillRect(P, 36, 71, 394, 294, CCyan);     // client area
    Outline(P, 35, 52, 48, 68, CDarkGrey);    // close box outline
    FillRect(P, 36, 53, 47, 67, CloseBoxHeld ? CDarkGrey : CLightGrey);
    Text(P, 60, 53, "Dialog Box", CGreen, 2);
}

// A button with its caption centred; raised: white upper-left edges, dark
// grey lower-right ones, the lower-right corner dark grey; sunken the other
// way round.
static void DemoButton(Picture& P, int X1, int Y1, int X2, int Y2, std::string_view Caption,
                       bool Sunken) {
    const uint8_t UpperLeft = Sunken ? CDarkGrey : CWhite;
    const uint8_t LowerRight = Sunken ? CWhite : CDarkGrey;
    FillRect(P, X1 + 1, Y1 + 1, X2 - 1, Y2 - 1, CLightGrey);
    FillRect(P, X1, Y2, X2, Y2, LowerRight);
    FillRect(P, X2, Y1, X2, Y2, LowerRight);
    FillRect(P, X1, Y1, X1, Y2, UpperLeft);
    FillRect(P, X1, Y1, X2, Y1, UpperLeft);
    const int Width = 8 * static_cast<int>(Caption.size());
    Text(P, X1 + (X2 - X1) / 2 - Width / 2, Y1 + (Y2 - Y1) / 2 - 4, Caption, CBlack);
}

// The field (60, 200)-(200, 220) after the keys of one edit: 16 places, the
// k-th character centred at (64 + 8k, 212); Backspace wipes from three pixels
// left of the erased character's centre to two inside the right edge.
static void DemoField(Picture& P, bool Active, std::string_view Keys) {
    FillRect(P, 60, 200, 200, 220, CWhite);
    Outline(P, 60, 200, 200, 220, CGreen);
    int Count = 1;
    for (char Key : Keys) {
        if (Key == '\b') {
            if (Count > 1) FillRect(P, 61 + 8 * --Count, 202, 198, 218, CWhite);
        } else if (140 / 8 > Count) {
            ++Count;
            Text(P, 60 + 8 * (Count - 1), 208, std::string_view(&Key, 1), CBlack);
        }
    }
    if (!Active) Outline(P, 60, 200, 200, 220, CDarkGrey);
}

Picture DemoScreen(const DemoLooks& Looks) {
    Picture P = Filled(CBlue);
    if (Looks.Window) DemoWindow(P, Looks.CloseBoxHeld);
    DemoButton(P, 80, 80, 130, 100, "Okay", Looks.OkaySunken);
    DemoButton(P, 80, 110, 170, 130, "Cancel", Looks.CancelSunken);
    if (Looks.Field) DemoField(P, Looks.FieldActive, Looks.FieldKeys);
    return P;
}
