// buttons.cpp - push buttons: adding and dropping, their two recipes and the
// button step of the event pass.
#include "dialogkit/graph.h"
#include "dialogkit/mouse.h"
#include "dialogkit/toolkit.h"
#include "toolkit/pointer.h"
#include "toolkit/report.h"
#include "toolkit/tables.h"
#include "toolkit/wrap16.h"

using namespace dialogkit;

// Add (any Add but 0) takes slot ButtonCount + 1, draws the button and
// stores it, leaving State as the slot had it. Drop (Add 0) gives the
// highest slot back without drawing. Refused, with nothing written: an add
// when ButtonCount is already MaxControls (or below 0), a drop when it is
// below 1.
void CreateButton(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, std::string_view Caption,
                  int16_t Add) {
    if (Add == 0) {
        if (ButtonCount >= 1) {
            if (ButtonCount <= MaxControls) ButtonControlGone(ButtonCount);
            ButtonCount = Wrap16(ButtonCount - 1);
        }
        return;
    }
    AddToTable(ButtonCount, Buttons, X1, Y1, X2, Y2, Caption, DrawButtonFace, ShowButtonControl);
}

// The outer edges of a button: the lower and right ones in LowerRight,
// then the left and upper ones in UpperLeft.
static void DrawBevel(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, uint16_t LowerRight,
                      uint16_t UpperLeft) {
    SetColor(LowerRight);
    Line(X1, Y2, X2, Y2);
    Line(X2, Y1, X2, Y2);
    SetColor(UpperLeft);
    Line(X1, Y1, X1, Y2);
    Line(X1, Y1, X2, Y1);
}

// The raised button with its light grey face and centred black caption.
// Leaves colour 0, fill solid light grey, font 0 size 1 and justification
// centre/centre in force.
void DrawButtonFace(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, std::string_view Caption) {
    DrawBevel(X1, Y1, X2, Y2, DarkGray, White);
    SetColor(LightGray);
    Rectangle(Wrap16(X1 + 1), Wrap16(Y1 + 1), Wrap16(X2 - 1), Wrap16(Y2 - 1));
    SetFillStyle(SolidFill, LightGray);
    FloodFill(Wrap16(X1 + 4), Wrap16(Y1 + 4), LightGray);
    SetTextStyle(DefaultFont, HorizDir, 1);
    SetTextJustify(CenterText, 1);
    SetColor(Black);
    OutTextXY(Wrap16(X1 + Wrap16(X2 - X1) / 2), Wrap16(Y1 + Wrap16(Y2 - Y1) / 2), Caption);
}

// The bevel alone: inner outline, then the lower-right and upper-left edges
// in the colours of the look.
void DrawButtonEdges(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, ButtonLook Look) {
    uint16_t LowerRight = Look == ButtonLook::Raised ? DarkGray : White;
    uint16_t UpperLeft = Look == ButtonLook::Raised ? White : DarkGray;
    SetColor(LightGray);
    Rectangle(Wrap16(X1 + 1), Wrap16(Y1 + 1), Wrap16(X2 - 1), Wrap16(Y2 - 1));
    DrawBevel(X1, Y1, X2, Y2, LowerRight, UpperLeft);
}

// One reading per slot; a left press strictly inside sinks the button,
// flips State (0 and 1 only), waits for the release and raises it again.
void PollButtons() {
    int Last = WalkBound(ButtonCount, Buttons.Size);
    for (int i = 1; i <= Last; ++i) {
        ReadPointer();
        if (MouseButtons != 1) continue;
        ControlRec& Button = Buttons[i];
        if (!PointerInside(Button.X1, Button.Y1, Button.X2, Button.Y2)) continue;
        TraceButton(i, "pressed");
        HidePointer();
        DrawButtonEdges(Button.X1, Button.Y1, Button.X2, Button.Y2, ButtonLook::Sunken);
        if (Button.State == 1)
            Button.State = 0;
        else if (Button.State == 0)
            Button.State = 1;
        ShowPointer();
        WaitForRelease();
        TraceButton(i, "released");
        HidePointer();
        DrawButtonEdges(Button.X1, Button.Y1, Button.X2, Button.Y2, ButtonLook::Raised);
        ShowPointer();
    }
}
