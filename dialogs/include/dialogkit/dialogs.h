// dialogs.h - dialogs of one's own: movable windows in the toolkit's look
// with labels, push buttons and text fields, the keyboard, modal runs and
// message boxes. See docs/dialogs.md.
//
// Every dialog and control has a handle, an int above 0, from one handle
// space; the handles of a closed dialog and its controls are used again.
// Control coordinates are relative to their dialog's top-left corner. A call
// with a handle that is not open, or not of the kind the call needs, or with
// a rectangle or size the layer cannot take, does nothing and returns 0 (an
// empty text, false). A call that changes something returns true when it
// did what was asked, false when it did nothing.
//
//     int Box = OpenDialog(100, 80, 400, 260, "Name");
//     int Name = AddField(Box, 20, 280, 40, 30);
//     int Okay = AddButton(Box, 200, 130, 280, 155, "Okay");
//     SetDefaultButton(Box, Okay);
//     if (RunDialog(Box) == Okay) Use(FieldText(Name));
//     CloseDialog(Box);
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// ---- capacity ----
constexpr int MaxDialogs = 64;          // dialogs open at once
constexpr int MaxDialogControls = 1024; // controls open at once, in all dialogs
constexpr int MaxFieldCapacity = 32767; // characters a field can hold
constexpr int MaxListItems = 32767;     // items of one list box

// ---- dialogs ----
// A dialog in the toolkit's look (frame, title, close box) on top of all
// others; its handle. The rectangle lies wholly on the screen and is at
// least 40 x 40 pixels (X2 - X1 and Y2 - Y1 at least 39). The first call of
// the layer starts the toolkit (InitToolkit) when the program has not.
int OpenDialog(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, std::string_view Title);
// Removes it with its controls; what it covered is drawn again from what is
// open. False for a handle that is not an open dialog.
bool CloseDialog(int Dialog);
// Puts its top-left corner at (X, Y), kept wholly on the screen; raises it.
// True for any open dialog (also when the screen's edge stopped it).
bool MoveDialog(int Dialog, int16_t X, int16_t Y);
// Enter presses the default button, Escape the cancel button (0: none).
// False, nothing changed, for a handle that is not an open dialog or a
// Button that is not one of its buttons.
bool SetDefaultButton(int Dialog, int Button);
bool SetCancelButton(int Dialog, int Button);
// The dialog on top of all others, 0 when none is open.
int TopDialog();
// Paints the desktop and every open dialog again.
void RedrawDialogs();

// ---- controls ----
// Static text with its top-left corner at (X, Y), cut to what fits in the
// dialog.
int AddLabel(int Dialog, int16_t X, int16_t Y, std::string_view Text);
bool SetLabelText(int Label, std::string_view Text);
// A push button in the toolkit's bevel, its caption cut to what fits.
int AddButton(int Dialog, int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, std::string_view Caption);
// A one-line text field from (X1, Y) to (X2, Y + 20) holding up to Capacity
// (1 to MaxFieldCapacity) characters of code page 437.
int AddField(int Dialog, int16_t X1, int16_t X2, int16_t Y, int Capacity);
std::string FieldText(int Field);
// Cut to the field's capacity (true all the same); the caret goes to its
// end.
bool SetFieldText(int Field, std::string_view Text);
// A check box with its top-left corner at (X, Y): a box and its caption,
// cut to what fits in the dialog. A press on either, or Space while it has
// the keyboard, toggles it; it starts clear.
int AddCheckBox(int Dialog, int16_t X, int16_t Y, std::string_view Caption);
// A radio button with its top-left corner at (X, Y): a round mark and its
// caption, one of the radio buttons of its dialog with the same Group (any
// number). The first of a group starts chosen; choosing one (a press, Space,
// Up and Down within the group) clears the others. Tab stops once in a
// group, at the chosen one.
int AddRadioButton(int Dialog, int16_t X, int16_t Y, std::string_view Caption, int Group);
// The mark of a check box or radio button (false for any other handle);
// setting a radio button clears the others of its group. SetChecked: true
// for a check box or radio button, also when it had that mark already.
bool IsChecked(int Control);
bool SetChecked(int Control, bool On);
// A list box: rows of text in the toolkit's box, the chosen one
// highlighted, a vertical scroll bar inside its right edge once the items do
// not fit (arrows, a thumb sized to the share in view, a press in the track
// for a page, the thumb dragged; a held arrow or track repeats). Up, Down, PageUp, PageDown, Home,
// End and a letter (the next item starting with it) move the choice, the view following it; a
// double click on an item (two presses within 400 ms) or Enter presses the default button. At least
// 41 x 45 pixels.
int AddListBox(int Dialog, int16_t X1, int16_t Y1, int16_t X2, int16_t Y2);
// Appends an item (its text copied, cut to the row when drawn); up to
// MaxListItems, more are ignored (false).
bool AddListItem(int List, std::string_view Text);
// Removes every item; nothing is chosen.
bool ClearList(int List);
// The chosen item, from 1; 0 for none (and for a handle that is not a list).
int ListSelection(int List);
// Chooses an item (0: none) and scrolls it into view; not one of the list's
// items (any Item above 0 while it has none): nothing done, false.
bool SetListSelection(int List, int Item);
int ListItemCount(int List);
// An item's text, empty for an item the list does not have.
std::string ListItemText(int List, int Item);
// A control greyed (On false) or enabled again: a greyed control takes no
// focus (the keyboard moves on from it), ignores the mouse and its keys, and
// as the default or cancel button is not pressed by Enter or Escape. True
// for any control, also one already in that state; false for a dialog.
bool EnableControl(int Control, bool On);
// False for a greyed control and for any handle that is not a control.
bool IsEnabled(int Control);
// Gives the control the keyboard (every enabled kind but labels takes it);
// its dialog comes to the top. False, nothing done, for a label, a greyed
// control or a dialog; true also when it had the keyboard already.
bool FocusControl(int Control);
// The control that has the keyboard in the top dialog, 0 for none.
int FocusedControl();
// The dialog a control belongs to (a dialog's own handle for a dialog).
int DialogOf(int Control);

// ---- running them ----
// One pass over the open dialogs for a program with a loop of its own: the
// mouse read once, at most one key. Returns the control acted on in it (a
// button pressed, a field's edit committed, a check box the user toggled, a
// radio button chosen, a list's choice moved, the default button after a
// double click on a list; a dialog's own handle when its close box or Escape
// closed it), 0 when nothing happened.
int PollDialogs();
// Modal: only this dialog answers until a button of it is pressed (check
// boxes and the like change without ending it); returns
// that button, or the dialog's own handle when its close box or Escape (with
// no cancel button) closed it. 0 for a handle that is not an open dialog.
int RunDialog(int Dialog);
// A modal box, centred, the text wrapped, one button a caption of Buttons
// ("Okay", "Yes|No|Cancel"; empty: "Okay"); the first is the default, the
// last the cancel. Returns the button from 1, 0 for the close box (or when
// no box could be opened). The screen under it comes back as it was.
int MessageBox(std::string_view Title, std::string_view Text, std::string_view Buttons);
