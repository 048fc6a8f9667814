// toolkit_fuzz.cpp - random sequences of toolkit calls: windows, buttons
// added and dropped, the text field and event passes, with coordinates up
// to the 16-bit extremes, captions past 255 characters, scripted mouse
// states and keys, and now and then a count or a State written by hand.
//
// After every call the target checks:
//   - the mouse driver's visibility counter is back where it was;
//   - WindowCount never went down, and an event pass changed no count;
//   - every button's State is 0 or 1, or the value the target wrote;
//   - text field slots 2 to 20 stay zero, and an edit leaves no more text
//     than the field can show;
// and at the end of each input that every pixel is a colour 0 to 15.
// ASan and UBSan watch every read and write of the tables and the screen.
//
// Nothing may block: the mouse script runs out into "no button down", so
// every wait for a release ends, and every pass gets keys that end with
// Enter, so every edit ends. The machine's stop paths must never be taken:
// the program links with _exit wrapped (see CMakeLists.txt), so a stop ends
// in an abort that the fuzzer records.
#include <cstdint>
#include <cstring>
#include <string>

#include "dialogkit/graph.h"
#include "dialogkit/intr.h"
#include "dialogkit/keyboard.h"
#include "dialogkit/mouse.h"
#include "dialogkit/toolkit.h"
#include "graphics/driver.h"
#include "machine/testing.h"
#include "machine/video.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/fuzz_mouse.h"
#include "tests/fuzz/fuzz_screen.h"
#include "tests/fuzz/fuzz_start.h"
#include "toolkit/textfield.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

// ---- what the target wrote by hand ----
// State values other than 0 and 1 written into the button table.
static bool StateWritten[ControlSlots + 1];
static int16_t WrittenState[ControlSlots + 1];
// The lowest WindowCount may be now: what it was after the last call, or
// what the target wrote.
static int16_t WindowFloor = 0;

// Every input starts from the same toolkit: no controls, State 0 in every
// slot, an empty field table, the blue desktop and the start-up settings.
static void ResetToolkit() {
    for (int I = 1; I <= ControlSlots; ++I) {
        Buttons[I] = ControlRec{};
        Windows[I] = ControlRec{};
        StateWritten[I] = false;
    }
    for (int I = 1; I <= MaxTextFields; ++I) TextFields[I] = FieldRec{};
    WindowCount = ButtonCount = 0;
    WindowFloor = 0;
    MouseX = MouseY = MouseButtons = 0;
    std::memset(VideoFramebuffer(), Blue, ScreenWidth * ScreenHeight);
    SetColor(White);
    SetFillStyle(SolidFill, Blue);
    SetTextStyle(DefaultFont, HorizDir, 1);
    SetTextJustify(LeftText, TopText);
    while (KeyPressed()) ReadKey();
    ClearMouseScript();
    FUZZ_CHECK(MouseCounter() == 0, MouseCounter());
}

// The text field's Text, or "" while it has none.
static std::string FieldText() {
    const char* Text = TextFields[1].Text;
    if (Text == nullptr) return std::string();
    const void* End = std::memchr(Text, 0, TextStoreSize);
    FUZZ_CHECK(End != nullptr, 0);
    return std::string(Text, static_cast<const char*>(End));
}

// The invariants after one call; Pass is true after an event pass, which
// must leave both counts as they were. TextBefore is the field's text
// before the call.
static void CheckAfterCall(int16_t WindowsBefore, int16_t ButtonsBefore, bool Pass,
                           const std::string& TextBefore) {
    FUZZ_CHECK(MouseCounter() == 0, MouseCounter());
    FUZZ_CHECK(WindowCount >= WindowFloor, WindowCount);
    WindowFloor = WindowCount;
    if (Pass) {
        FUZZ_CHECK(WindowCount == WindowsBefore, WindowCount);
        FUZZ_CHECK(ButtonCount == ButtonsBefore, ButtonCount);
    }
    for (int I = 1; I <= ControlSlots; ++I) {
        const int16_t State = Buttons[I].State;
        if (StateWritten[I])
            FUZZ_CHECK(State == WrittenState[I], I);
        else
            FUZZ_CHECK(State == 0 || State == 1, I);
    }
    // Slot 1 is the only live field; slots 2 to 20 never change.
    for (int I = 2; I <= MaxTextFields; ++I) {
        const FieldRec& Field = TextFields[I];
        FUZZ_CHECK(Field.Text == nullptr && Field.X1 == 0 && Field.X2 == 0 && Field.Y == 0, I);
    }
    // An edit leaves at most what the field can show. (Moving the field
    // keeps the old text, which may be longer than the new box holds.)
    const std::string Text = FieldText();
    if (Pass && Text != TextBefore) {
        const FieldRec& Field = TextFields[1];
        const long Capacity = static_cast<int16_t>(Field.X2 - Field.X1) / 8 - 1;
        FUZZ_CHECK(static_cast<long>(Text.size()) <= (Capacity > 0 ? Capacity : 0), Text.size());
    }
}

// A mouse script for one event pass, and keys that end with Enter.
static void ScriptPass(FuzzInput& In) {
    ScriptMouse(In);
    while (KeyPressed()) ReadKey();
    std::string Keys;
    const int KeyCount = In.Byte() % 64; // with the Enter, 64: what the buffer holds
    for (int I = 0; I < KeyCount; ++I) Keys += static_cast<char>(In.Byte());
    Keys += '\r';
    TestPushKeys(Keys);
}

// Each input's work stays bounded: at most MaxCalls calls, and no new call
// once the screen has been drawn on DrawBudget times (a window is about ten
// drawing calls, a full redraw of full tables about 750).
constexpr int MaxCalls = 64;
constexpr uint32_t DrawBudget = 1500;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    StartToolkitOnce();
    ResetToolkit();
    FuzzInput In(Data, Size);
    const uint32_t DrawnBefore = VideoChangeCount();
    for (int Call = 0; Call < MaxCalls && !In.Empty(); ++Call) {
        if (VideoChangeCount() - DrawnBefore > DrawBudget) break;
        const int16_t WindowsBefore = WindowCount, ButtonsBefore = ButtonCount;
        const std::string TextBefore = FieldText();
        bool Pass = false;
        // Event passes are the most common call; a full redraw by hand, the
        // costliest, the rarest.
        switch (In.Byte() % 16) {
        case 0:
        case 1: {
            const int16_t X1 = In.Coordinate(), Y1 = In.Coordinate();
            const int16_t X2 = In.Coordinate(), Y2 = In.Coordinate();
            CreateWindow(X1, Y1, X2, Y2, In.Text());
            break;
        }
        case 2:
        case 3:
        case 4: {
            const int16_t X1 = In.Coordinate(), Y1 = In.Coordinate();
            const int16_t X2 = In.Coordinate(), Y2 = In.Coordinate();
            const std::string Caption = In.Text();
            const uint8_t AddKind = In.Byte();
            const int16_t Add = AddKind < 0x40   ? 0
                                : AddKind < 0xE0 ? 1
                                                 : static_cast<int16_t>(In.Word());
            CreateButton(X1, Y1, X2, Y2, Caption, Add);
            break;
        }
        case 5: {
            const int16_t X1 = In.Coordinate(), X2 = In.Coordinate(), Y = In.Coordinate();
            CreateTextField(X1, X2, Y);
            break;
        }
        case 11:
        case 12: {
            // A State or a count written by hand, as a program may.
            const uint8_t What = In.Byte();
            const int16_t Value = static_cast<int16_t>(In.Word());
            if (What < 0x80) {
                const int Slot = 1 + What % ControlSlots;
                Buttons[Slot].State = Value;
                StateWritten[Slot] = Value != 0 && Value != 1;
                WrittenState[Slot] = Value;
            } else if (What < 0xC0) {
                ButtonCount = Value;
            } else {
                WindowCount = Value;
                WindowFloor = Value;
            }
            break;
        }
        case 13:
            RedrawAll();
            break;
        default:
            ScriptPass(In);
            ProcessEvents();
            Pass = true;
            break;
        }
        CheckAfterCall(WindowsBefore, ButtonsBefore, Pass, TextBefore);
    }
    FUZZ_CHECK(ScreenHoldsColoursOnly(), 0);
    return 0;
}
