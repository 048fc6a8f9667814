// windows.cpp - creating a window and drawing its face.
#include "dialogkit/graph.h"
#include "dialogkit/toolkit.h"
#include "toolkit/report.h"
#include "toolkit/tables.h"
#include "toolkit/wrap16.h"

using namespace dialogkit;

// Adds the window in slot WindowCount + 1 and draws it. A program may
// create MaxControls windows; a create beyond that (or with the count
// pushed below 0) is refused: no count change, no drawing, nothing stored.
void CreateWindow(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, std::string_view Title) {
    AddToTable(WindowCount, Windows, X1, Y1, X2, Y2, Title, DrawWindowFace, ShowCloseBoxControl);
}

// Outline, red border, cyan client area, close box and green title, by
// outlines and bounded fills. Leaves colour 2, fill solid light grey, font 0
// size 2 and justification left/top in force.
void DrawWindowFace(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, std::string_view Title) {
    SetColor(Black);
    Rectangle(X1, Y1, X2, Y2);
    SetFillStyle(SolidFill, Black);
    FloodFill(Wrap16(X1 + 1), Wrap16(Y1 + 1), Black);
    SetColor(LightGray);
    Rectangle(X1, Y1, X2, Y2);
    Rectangle(Wrap16(X1 + 5), Wrap16(Y1 + 20), Wrap16(X2 - 5), Wrap16(Y2 - 5));
    SetFillStyle(SolidFill, Red);
    FloodFill(Wrap16(X1 + 2), Wrap16(Y1 + 2), LightGray);
    SetFillStyle(SolidFill, Cyan);
    FloodFill(Wrap16(X1 + 6), Wrap16(Y1 + 21), LightGray);
    SetColor(DarkGray);
    Rectangle(Wrap16(X1 + 5), Wrap16(Y1 + 2), Wrap16(X1 + 18), Wrap16(Y1 + 18));
    SetFillStyle(SolidFill, LightGray);
    FloodFill(Wrap16(X1 + 6), Wrap16(Y1 + 6), DarkGray);
    SetColor(Green);
    SetTextJustify(LeftText, TopText);
    SetTextStyle(DefaultFont, HorizDir, 2);
    OutTextXY(Wrap16(X1 + 30), Wrap16(Y1 + 3), Title);
}
