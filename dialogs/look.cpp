// look.cpp - the layer's drawing recipes, over the toolkit's own: the
// dialog's frame, the button's bevel, the text box, focus and text.
#include <algorithm>

#include "dialogkit/graph.h"
#include "dialogkit/toolkit.h"
#include "dialogs/layer.h"
#include "dialogs/look.h"

namespace dialogkit {
std::string_view CutText(std::string_view Text, int Width) {
    const size_t Fits = Width < 8 ? 0 : static_cast<size_t>(Width / 8);
    return Text.substr(0, std::min(Text.size(), Fits));
}

// The face is painted first: the recipe's fill then finds the plain face
// it would find on a fresh screen, whatever the button showed before.
void DrawBevel(int X1, int Y1, int X2, int Y2, std::string_view Caption, bool Sunk, bool Greyed) {
    PaintArea(X1, Y1, X2, Y2, LightGray);
    const std::string_view Cut = CutText(Caption, X2 - X1 - 3);
    DrawButtonFace(int16_t(X1), int16_t(Y1), int16_t(X2), int16_t(Y2), Greyed ? "" : Cut);
    if (Greyed) { // where the face puts its caption, in dark grey
        SetColor(DarkGray);
        OutTextXY(int16_t(X1 + (X2 - X1) / 2), int16_t(Y1 + (Y2 - Y1) / 2), Cut);
    }
    if (Sunk)
        DrawButtonEdges(int16_t(X1), int16_t(Y1), int16_t(X2), int16_t(Y2), ButtonLook::Sunken);
}

void DrawFocusRing(int X1, int Y1, int X2, int Y2) {
    SetColor(Black);
    Rectangle(int16_t(X1 + 3), int16_t(Y1 + 3), int16_t(X2 - 3), int16_t(Y2 - 3));
}

void DrawBox(int X1, int Y1, int X2, int Y2, bool Active) {
    PaintArea(X1, Y1, X2, Y2, White);
    SetColor(Active ? Green : DarkGray);
    Rectangle(int16_t(X1), int16_t(Y1), int16_t(X2), int16_t(Y2));
}

void DrawText(int X, int Y, std::string_view Text, uint16_t Colour) {
    SetTextStyle(DefaultFont, HorizDir, 1);
    SetTextJustify(LeftText, TopText);
    SetColor(Colour);
    OutTextXY(int16_t(X), int16_t(Y), Text);
}

void DrawMarkBox(int X1, int Y1, int X2, int Y2, Look L) {
    PaintArea(X1, Y1, X2, Y2, L.Pressed || L.Disabled ? LightGray : White);
    SetColor(DarkGray);
    Rectangle(int16_t(X1), int16_t(Y1), int16_t(X2), int16_t(Y2));
}

uint16_t InkColour(Look L) {
    return L.Disabled ? DarkGray : Black;
}

void DrawCaption(int X, int Y, int X2, int Y2, std::string_view Text, Look L) {
    DrawText(X, Y, CutText(Text, X2 - X - 1), InkColour(L));
    if (!L.Focused) return;
    SetColor(Black);
    Rectangle(int16_t(X - 3), int16_t(Y - 3), int16_t(X2), int16_t(Y2));
}

void PaintArea(int X1, int Y1, int X2, int Y2, uint16_t Colour) {
    SetFillStyle(SolidFill, Colour);
    Bar(int16_t(X1), int16_t(Y1), int16_t(X2), int16_t(Y2));
}

// The toolkit's window with its title cut to the title bar; a held close
// box is dark grey, as the toolkit draws it.
void DrawDialogFrame(int X1, int Y1, int X2, int Y2, std::string_view Title, bool ClosePressed) {
    std::string_view Cut =
        Title.substr(0, std::min<size_t>(Title.size(), size_t(std::max(0, (X2 - X1 - 34) / 16))));
    DrawWindowFace(int16_t(X1), int16_t(Y1), int16_t(X2), int16_t(Y2), Cut);
    if (ClosePressed) PaintArea(X1 + 6, Y1 + 3, X1 + 17, Y1 + 17, DarkGray);
}
} // namespace dialogkit
