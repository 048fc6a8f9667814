// okaydialog.cpp - a dialog of one's own: three buttons and a text field.
// "Okay" prints what was typed and ends the program, "Hello" greets,
// "Cancel" ends it with exit code 1.
#include <dialogkit/dialogkit.h>

#include <cstdio>

static void Body() {
    InitToolkit(); // graphics mode, the blue desktop, the control tables
    CreateWindow(100, 80, 540, 300, "Your Name");
    CreateButton(130, 240, 220, 270, "Okay", 1);   // button 1
    CreateButton(275, 240, 365, 270, "Hello", 1);  // button 2
    CreateButton(420, 240, 510, 270, "Cancel", 1); // button 3
    CreateTextField(130, 510, 150);                // text field 1
    ShowPointer();
    for (;;) {
        ProcessEvents(); // one pass: buttons, close boxes, the text field
        if (Buttons[1].State == 1) {
            std::printf("typed: %s\n", TextFields[1].Text ? TextFields[1].Text : "");
            return; // RunProgram ends the program with exit code 0
        }
        if (Buttons[2].State == 1) {
            std::printf("hello\n");
            Buttons[2].State = 0; // a press flips State: set it back
        }
        if (Buttons[3].State == 1) {
            std::printf("cancelled\n");
            MachineExit(1);
        }
    }
}

int main() {
    RunProgram("okaydialog", "", Body);
}
