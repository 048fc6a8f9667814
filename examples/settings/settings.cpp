// settings.cpp - a small settings program on the dialogs layer: two fields,
// Save and Cancel, and a message box after Save. Keyboard and mouse both
// work: Tab moves between the fields and buttons, Enter saves, Escape
// cancels, and the dialog can be dragged by its title bar.
#include <dialogkit/dialogkit.h>

#include <cstdio>
#include <string>

static void Body() {
    int Box = OpenDialog(120, 110, 520, 330, "Settings");
    AddLabel(Box, 20, 46, "Name");
    int Name = AddField(Box, 100, 380, 40, 40);
    AddLabel(Box, 20, 86, "Folder");
    int Folder = AddField(Box, 100, 380, 80, 200);
    AddLabel(Box, 20, 126, "Enter saves, Escape cancels.");
    int Save = AddButton(Box, 190, 175, 275, 200, "Save");
    int Cancel = AddButton(Box, 295, 175, 380, 200, "Cancel");
    SetDefaultButton(Box, Save);
    SetCancelButton(Box, Cancel);
    SetFieldText(Folder, "C:\\WORK");
    FocusControl(Name);
    // RunDialog answers Save, Cancel, or the dialog itself for its close box.
    if (RunDialog(Box) != Save) {
        std::printf("cancelled\n");
        MachineExit(1);
    }
    const std::string Saved = "Name: " + FieldText(Name) + "\nFolder: " + FieldText(Folder);
    std::printf("saved\n%s\n", Saved.c_str());
    MessageBox("Saved", Saved, "Okay");
    CloseDialog(Box);
}

int main() {
    RunProgram("settings", "", Body);
}
