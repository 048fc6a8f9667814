// toolkit.h - the dialog toolkit: windows, push buttons and a one-line text
// field over the 16-colour screen, answered by one polling pass.
//
// All state is module-level. Tables are indexed from 1; a count names the
// highest slot in use. InitToolkit runs first, once per program.
#pragma once
#include <cstdint>
#include <string_view>

// The toolkit's own helpers live in namespace dialogkit; the names of the
// system (ControlRec, Buttons, InitToolkit, ...) are global.
namespace dialogkit {
// ---- strings ----
// A length-prefixed string of at most 255 characters, held inside the record.
struct ShortString {
    uint8_t Length;
    char Chars[255];
};

// Text cut to its first 255 characters, copied into a ShortString.
ShortString MakeShortString(std::string_view Text);
// The characters a ShortString holds.
std::string_view ShortStringText(const ShortString& S);

// A table indexed from 1 to Slots over a block of Slots records. An index
// outside the table, or a table not yet allocated, stops the process rather
// than touch foreign memory.
template <typename Rec, int Slots> struct SlotTable {
    Rec* Block;
    Rec& operator[](int Slot) const;
    static constexpr int Size = Slots;
};

constexpr int ControlSlots = 41; // records in each control block

// Directory InitToolkit hands the graphics library for its driver file
// ("" = the current directory only). The program entry point sets it.
extern const char* ToolkitDriverPath;

// ---- table access ----
[[noreturn]] void SlotOutOfRange(int Slot, int Slots);

template <typename Rec, int Slots> Rec& SlotTable<Rec, Slots>::operator[](int Slot) const {
    if (Slot < 1 || Slot > Slots || !Block) SlotOutOfRange(Slot, Slots);
    return Block[Slot - 1];
}
} // namespace dialogkit

// ---- control records ----
// One window or one push button; the rectangle is inclusive.
struct ControlRec {
    int16_t X1, X2, Y1, Y2;
    int16_t State; // a button's press toggle; never used for a window
    dialogkit::ShortString Caption;
};

constexpr int16_t MaxControls = 40; // windows and buttons a program may create

// ---- toolkit state ----
extern dialogkit::SlotTable<ControlRec, dialogkit::ControlSlots>
    Buttons; // heap block, allocated first
extern dialogkit::SlotTable<ControlRec, dialogkit::ControlSlots>
    Windows; // heap block, allocated second
extern int16_t WindowCount, ButtonCount;
extern uint16_t MouseX, MouseY; // pointer snapshot, as GetMouse last gave it
extern uint16_t MouseButtons;   // button mask; only the value 1 counts as a press

// ---- text fields ----
// One text field: the box runs from (X1, Y) to (X2, Y + 20).
struct FieldRec {
    int16_t X1, X2, Y;
    char* Text; // what the field holds; null until it is first activated
};

constexpr int16_t MaxTextFields = 20;
extern dialogkit::SlotTable<FieldRec, MaxTextFields> TextFields; // module-level, zero at start

// ---- operations ----
void InitToolkit();
void CreateWindow(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, std::string_view Title);
void CreateButton(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, std::string_view Caption,
                  int16_t Add);
void CreateTextField(int16_t X1, int16_t X2, int16_t Y);
void ProcessEvents();
void RedrawAll();

// ---- drawing recipes (callers bracket them with HidePointer/ShowPointer) ----
// A window's face: the frame, the title bar with Title and the close box.
void DrawWindowFace(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, std::string_view Title);
// A push button's face, raised, with Caption centred.
void DrawButtonFace(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, std::string_view Caption);
namespace dialogkit {
enum class ButtonLook { Raised, Sunken };
} // namespace dialogkit
// Only a button's edges, raised or sunken (a press and its release).
void DrawButtonEdges(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, dialogkit::ButtonLook Look);

// ---- the three steps of ProcessEvents, in its order ----
void PollButtons();
void PollCloseBoxes();
void EditTextFields();
