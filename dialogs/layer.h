// layer.h - what a control kind of the dialogs layer is written against:
// the handle record, the kind table entry, the keys, and the helpers for
// hit tests, drawing and redrawing a control (dialogs/README.md).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dialogkit {
// ---- kinds ----
// One entry per kind; a new control kind adds its name here, its file, and
// its line in kinds.cpp.
enum class Kind : uint8_t {
    Free,
    Dialog,
    Label,
    Button,
    Field,
    CheckBox,
    RadioButton,
    ListBox,
    Count
};

// ---- the handle record ----
// Every handle's record. Coordinates of a control are relative to its
// dialog's top-left corner; a dialog's are the screen's.
struct Control {
    Kind Is = Kind::Free;
    int Dialog = 0;                         // the owning dialog (a dialog: itself)
    int16_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0; // inclusive
    std::string Text;                       // title, caption, label or field text
    // A field's editing state.
    int Capacity = 0, Caret = 0, Scroll = 0;
    bool Edited = false; // changed since its last commit
    // A check box's or radio button's mark.
    bool On = false;
    // Greyed: no focus, no mouse, no keys (EnableControl).
    bool Disabled = false;
    // One of a group: Tab stops at one control of the group (the focused or
    // the chosen one), and keys of the kind move within it.
    bool InGroup = false;
    int Group = 0;
    // A list's items, its choice (from 1, 0 for none), the item at the top
    // of its view (from 0), and the part of its scroll bar the pointer holds
    // with where the thumb was taken and when a held arrow steps again.
    std::vector<std::string> Items;
    int Choice = 0, First = 0, Part = 0, Grip = 0;
    uint64_t RepeatAt = 0;
};

// ---- keys ----
// A key as one number: a character code 1..255, or 256 + the scan code of
// an extended key.
constexpr int ExtendedKey = 256;
constexpr int KeyBackspace = 8, KeyTab = 9, KeyEnter = 13, KeyEscape = 27, KeySpace = 32;
constexpr int KeyShiftTab = ExtendedKey + 15, KeyHome = ExtendedKey + 71, KeyUp = ExtendedKey + 72,
              KeyPageUp = ExtendedKey + 73, KeyLeft = ExtendedKey + 75, KeyRight = ExtendedKey + 77,
              KeyEnd = ExtendedKey + 79, KeyDown = ExtendedKey + 80, KeyPageDown = ExtendedKey + 81,
              KeyDelete = ExtendedKey + 83;

// What a control made of a press, a release or a key, for the core to
// carry out; the control itself only changes its own record (and its radio
// group's) and traces what the user changed of it.
enum class Act : uint8_t {
    Ignored,   // not taken: a key goes on to the dialog (Enter, Escape)
    Used,      // taken: the control is drawn again
    Held,      // a press: the control holds the pointer until the release
    Pressed,   // it acted as a push button: the pass answers it
    Committed, // a field's edit committed (Enter): traced, the default button pressed
};
struct Answer {
    Act What = Act::Ignored;
    // The control whose value the user changed (itself, or the radio button
    // of its group now chosen): the pass answers it when it acted on
    // nothing else; 0 for none.
    int Changed = 0;
    // A double click: the dialog's default button is pressed.
    bool PressDefault = false;
};

// How a control is to be drawn.
struct Look {
    bool Focused;  // it has the keyboard
    bool Pressed;  // held down under the pointer
    bool Disabled; // greyed
};

// ---- the kind table ----
// A kind's behaviour. Null entries do nothing (or never answer).
struct KindInfo {
    const char* Name; // in the trace
    bool TakesFocus;  // Tab reaches it, a press focuses it
    // Paints the whole control rectangle; (Left, Top) is its dialog's corner.
    void (*Draw)(const Control& C, int Left, int Top, Look L);
    // A left press at (X, Y), relative to the dialog (Held: the control
    // holds the pointer until the release).
    Answer (*Press)(int Handle, Control& C, int X, int Y);
    // The release of a press it held, Inside the control or not (Pressed:
    // it acts).
    Answer (*Release)(int Handle, Control& C, bool Inside);
    // A key while it has the keyboard.
    Answer (*Key)(int Handle, Control& C, int Key);
    // The pointer at (X, Y), relative to the dialog, while the control holds
    // it; true when the control is to be drawn again.
    bool (*Drag)(int Handle, Control& C, int X, int Y);
};
const KindInfo& KindOf(Kind K);
// True when the control takes the keyboard now: its kind does and it is
// enabled.
bool Focusable(const Control& C);
// Each kind's entry, defined in its own file.
extern const KindInfo LabelKind, ButtonKind, FieldKind, CheckBoxKind, RadioKind, ListBoxKind;

// ---- handles ----
// The record of Handle when it is open and of kind K, else null.
Control* Find(int Handle, Kind K);
// The record of any open handle, else null.
Control* FindAny(int Handle);
// A new control of dialog Dialog: its handle, 0 when the table is full.
int AddControl(int Dialog, Kind K, int16_t X1, int16_t Y1, int16_t X2, int16_t Y2,
               std::string_view Text);
// The dialog's controls in the order they were added (none for a handle
// that is not an open dialog).
const std::vector<int>& MembersOf(int Dialog);
// The dialog's client area, relative to its corner: where controls may lie.
bool FitsClient(int Dialog, int X1, int Y1, int X2, int Y2);
// The client area's last column, relative to the dialog's corner.
int ClientRight(int Dialog);
// True the first time it is asked for Group of the open Dialog (its first
// radio button of the group), false after.
bool FirstOfGroup(int Dialog, int Group);

// ---- drawing ----
// Text cut to the characters of the 8 x 8 font at size 1 that fit in Width
// pixels.
std::string_view CutText(std::string_view Text, int Width);
// Draws a control just added; one that takes the keyboard gets it when its
// dialog has no focus yet (focus.cpp).
void ShowAdded(int Handle);
// Draws the control again where it lies, in its current look (scene.cpp).
void RedrawControl(int Handle);
// The shared recipes, in screen coordinates, in the toolkit's look:
// the raised button with its caption (cut to fit), sunken when Sunk.
// Greyed: the caption dark grey.
void DrawBevel(int X1, int Y1, int X2, int Y2, std::string_view Caption, bool Sunk,
               bool Greyed = false);
// The mark of the keyboard focus, a frame just inside the rectangle.
void DrawFocusRing(int X1, int Y1, int X2, int Y2);
// The toolkit's text box: white, outlined dark grey, green while active.
void DrawBox(int X1, int Y1, int X2, int Y2, bool Active);
// Text at size 1 with its top-left corner at (X, Y), in Colour.
void DrawText(int X, int Y, std::string_view Text, uint16_t Colour);
// The white box of a check box or radio button, outlined dark grey; light
// grey while held down.
void DrawMarkBox(int X1, int Y1, int X2, int Y2, Look L);
// The colour of text and marks (a tick, a dot): black, dark grey when greyed.
uint16_t InkColour(Look L);
// A caption with its text's top-left corner at (X, Y), cut to end before
// X2, and the focus's frame from 3 pixels before it to (X2, Y2).
void DrawCaption(int X, int Y, int X2, int Y2, std::string_view Text, Look L);
// A filled rectangle in Colour.
void PaintArea(int X1, int Y1, int X2, int Y2, uint16_t Colour);
// The colour of a dialog's client area, under labels.
constexpr uint16_t ClientColour = 3;

// ---- check boxes and radio buttons (marked.cpp) ----
// Their measures from the control's corner: the mark from (1, 1), MarkSize
// pixels across; the caption's text from (MarkCaptionLeft, MarkCaptionTop);
// MarkHeight + 1 pixels high, ending 2 pixels after the caption.
constexpr int MarkSize = 12, MarkCaptionLeft = 18, MarkCaptionTop = 3, MarkHeight = 13;
// A check box or radio button of kind K with its corner at (X, Y), as wide
// as its caption or cut to the dialog: its handle, not yet shown; 0 when it
// does not fit.
int AddMarked(int Dialog, Kind K, int16_t X, int16_t Y, std::string_view Caption);
// A radio button chosen and the others of its group cleared (or it
// cleared), each drawn again: true when it changed.
bool SetRadio(int Handle, bool On);

// ---- the focus (focus.cpp) ----
// Gives Handle the dialog's keyboard, as a press on it does: the field
// whose edit leaving it committed, or 0.
int SetFocus(int Dialog, int Handle);

// ---- the pointer over time (hold.cpp) ----
// True when this press on Handle, at Where (a list's item), follows one on
// the same within DoubleClickMs of the machine's virtual clock, so replays
// are exact; a third press starts again.
constexpr uint64_t DoubleClickMs = 400;
bool DoubleClick(int Handle, int Where);
// The machine's virtual clock in milliseconds, for what repeats while held.
uint64_t VirtualMs();

// ---- the trace ----
// "dialogs EVENT HANDLE" and, when given, the text quoted.
void TraceEvent(const char* Event, int Handle, const std::string* Text = nullptr);
} // namespace dialogkit
