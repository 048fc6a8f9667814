// demo.cpp - the dialog demonstration: one window with the buttons "Okay"
// and "Cancel" and a text field; it ends when "Okay" is pressed.
#include "dialogdemo/demo.h"

#include "dialogkit/graph.h"
#include "dialogkit/mouse.h"
#include "dialogkit/toolkit.h"

// Builds the dialog, then polls until the first button ("Okay") reads 1.
void DialogDemo() {
    InitToolkit();
    CreateWindow(30, 50, 400, 300, "Dialog Box");
    CreateButton(80, 80, 130, 100, "Okay", 1);
    CreateButton(80, 110, 170, 130, "Cancel", 1);
    CreateTextField(60, 200, 200);
    ShowPointer();
    // The test follows each whole pass; there is no pause between passes.
    do {
        ProcessEvents();
    } while (Buttons[1].State != 1);
    CloseGraph();
}
