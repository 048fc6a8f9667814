// settings.cpp - a small settings program on the dialogs layer: two fields,
// a "Show grid" check box, a radio group for the icons, a list of colours,
// Save and Cancel, and a message box after Save. Keyboard and mouse both
// work: Tab moves between the fields, the check box, the group, the list
// and the buttons, Enter saves, Escape cancels, and the dialog can be
// dragged by its title bar.
#include <dialogkit/dialogkit.h>

#include <cstdio>
#include <string>

static void Body() {
    int Box = OpenDialog(120, 60, 520, 420, "Settings");
    AddLabel(Box, 20, 46, "Name");
    int Name = AddField(Box, 100, 380, 40, 40);
    AddLabel(Box, 20, 86, "Folder");
    int Folder = AddField(Box, 100, 380, 80, 200);
    int Grid = AddCheckBox(Box, 20, 120, "Show grid");
    AddLabel(Box, 20, 150, "Icons");
    int Small = AddRadioButton(Box, 20, 166, "Small", 1);
    AddRadioButton(Box, 20, 186, "Large", 1);
    AddLabel(Box, 180, 124, "Colour");
    int Colours = AddListBox(Box, 180, 136, 380, 239);
    for (const char* Colour : {"Black", "Blue", "Green", "Cyan", "Red", "Magenta", "Brown",
                               "Light grey", "Dark grey", "Light blue", "Light green", "Light cyan",
                               "Light red", "Light magenta", "Yellow", "White"})
        AddListItem(Colours, Colour);
    SetListSelection(Colours, 2);
    AddLabel(Box, 20, 256, "Enter saves, Escape cancels.");
    int Save = AddButton(Box, 190, 290, 275, 315, "Save");
    int Cancel = AddButton(Box, 295, 290, 380, 315, "Cancel");
    SetDefaultButton(Box, Save);
    SetCancelButton(Box, Cancel);
    SetFieldText(Folder, "C:\\WORK");
    FocusControl(Name);
    // RunDialog answers Save, Cancel, or the dialog itself for its close box;
    // the check box, the radio buttons and the list change without ending it.
    if (RunDialog(Box) != Save) {
        std::printf("cancelled\n");
        MachineExit(1);
    }
    const std::string Saved = "Name: " + FieldText(Name) + "\nFolder: " + FieldText(Folder) +
                              "\nGrid: " + (IsChecked(Grid) ? "shown" : "hidden") +
                              "\nIcons: " + (IsChecked(Small) ? "small" : "large") +
                              "\nColour: " + ListItemText(Colours, ListSelection(Colours));
    // The fields hold code page 437, as the screen does; the terminal takes UTF-8.
    std::printf("saved\n%s\n", dialogkit::Cp437TextToUtf8(Saved).c_str());
    MessageBox("Saved", Saved, "Okay");
    CloseDialog(Box);
}

int main() {
    RunProgram("settings", "", Body);
}
