// events.cpp - the event pass, the close boxes and the full redraw.
#include "dialogkit/graph.h"
#include "dialogkit/mouse.h"
#include "dialogkit/toolkit.h"
#include "toolkit/close_box.h"
#include "toolkit/pointer.h"
#include "toolkit/report.h"
#include "toolkit/tables.h"
#include "toolkit/wrap16.h"

using namespace dialogkit;

// One pass: buttons, close boxes, then the text field.
void ProcessEvents() {
    PollButtons();
    PollCloseBoxes();
    EditTextFields();
}

// One reading per window slot; a left press strictly inside an open
// window's close box shows it pressed, waits for the release, paints the
// window over in blue, closes the slot and rebuilds the screen.
void PollCloseBoxes() {
    int Last = WalkBound(WindowCount, Windows.Size);
    for (int i = 1; i <= Last; ++i) {
        ReadPointer();
        if (MouseButtons != 1) continue;
        ControlRec& Window = Windows[i];
        const int16_t X1 = Window.X1, Y1 = Window.Y1, X2 = Window.X2, Y2 = Window.Y2;
        if (X1 == 0 || X2 == 0) continue;
        const BoxBounds Box = CloseBoxBounds(X1, Y1);
        if (!PointerInside(Box.Left, Box.Top, Box.Right, Box.Bottom)) continue;
        HidePointer();
        SetFillStyle(SolidFill, DarkGray);
        FloodFill(Wrap16(X1 + 6), Wrap16(Y1 + 6), DarkGray);
        SetColor(LightGray);
        Rectangle(X1, Y1, X2, Y2);
        ShowPointer();
        WaitForRelease();
        TraceWindowClosed(i);
        HidePointer();
        SetColor(Blue);
        SetFillStyle(SolidFill, Blue);
        Rectangle(X1, Y1, X2, Y2);
        FloodFill(Wrap16(X1 + 2), Wrap16(Y1 + 2), Blue);
        Window.X1 = 0;
        Window.Y1 = 0;
        Window.X2 = 0;
        Window.Y2 = 0;
        CloseBoxControlGone(i);
        RedrawAll();
        ShowPointer();
    }
}

// Blue desktop, every open window in slot order, then every open button.
// Text fields are not drawn.
void RedrawAll() {
    TraceRedraw();
    HidePointer();
    ClearDevice();
    ToolkitControlsGone();
    SetFillStyle(SolidFill, Blue);
    FloodFill(10, 10, Yellow);
    int LastWindow = WalkBound(WindowCount, Windows.Size);
    for (int i = 1; i <= LastWindow; ++i) {
        const ControlRec& Window = Windows[i];
        if (Window.X1 == 0 || Window.X2 == 0) continue;
        HidePointer();
        DrawWindowFace(Window.X1, Window.Y1, Window.X2, Window.Y2, ShortStringText(Window.Caption));
        ShowCloseBoxControl(i);
        ShowPointer();
    }
    int LastButton = WalkBound(ButtonCount, Buttons.Size);
    for (int i = 1; i <= LastButton; ++i) {
        const ControlRec& Button = Buttons[i];
        if (Button.X1 == 0 || Button.X2 == 0) continue;
        HidePointer();
        DrawButtonFace(Button.X1, Button.Y1, Button.X2, Button.Y2, ShortStringText(Button.Caption));
        ShowButtonControl(i);
        ShowPointer();
    }
    ShowPointer();
}
