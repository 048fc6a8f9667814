// fixture.h - the toolkit tests' machine: the tests' mouse driver on
// interrupt 33h with its calls recorded, screen pictures built from
// rectangles, and the fixture.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/pointer_driver.h"

// ---- the recording mouse driver ----
// The tests' driver (tests/support/pointer_driver.h: PlayPointer,
// PointerCounter, PointerPlayedOut), each of its calls recorded.

// One driver call as the driver saw it.
struct DriverCall {
    uint16_t Function; // AX on entry
    int Counter;       // visibility counter after the call
    bool KeysWaiting;  // a key waited in the type-ahead buffer
    uint8_t Probe;     // colour of the probe pixel at the call
};

// The pixel whose colour every call records (255 while graphics are off).
void SetProbe(int X, int Y);
// The screen as it is at call N (0 = the first since ClearDriverCalls).
void SnapshotAtCall(int N);
const std::vector<uint8_t>& Snapshot();
// From now on every hide (function 2) also writes "hide, slot 1 State N"
// on standard error, for death tests.
void ReportHides();
// Calls since the last ClearDriverCalls.
const std::vector<DriverCall>& DriverCalls();
void ClearDriverCalls();
// The functions called, as "3 2 1 3".
std::string CallSequence();
// Function 3 calls since the last ClearDriverCalls.
int PointerReads();

// ---- screen pictures ----
using Screen = std::vector<uint8_t>;
Screen CaptureScreen();
uint8_t ScreenPixel(int X, int Y);

// A picture of the screen built from regions, clipped to the screen.
struct Picture {
    Screen Pixels;
    Picture(); // all blue, as the desktop
    explicit Picture(const Screen& From) : Pixels(From) {}
    void Set(int X, int Y, uint8_t Colour);
    uint8_t At(int X, int Y) const;
    void Fill(int X1, int Y1, int X2, int Y2, uint8_t Colour);    // inclusive, any order
    void Outline(int X1, int Y1, int X2, int Y2, uint8_t Colour); // one-pixel frame
    // The glyph dots of Text from cell Left/Top on, each dot Scale x Scale.
    void Text(int Left, int Top, std::string_view Text, int Scale, uint8_t Colour);
};

// The window of the geometry table.
void PaintWindow(Picture& P, int X1, int Y1, int X2, int Y2, std::string_view Title);
// The raised button with its caption centred.
void PaintButton(Picture& P, int X1, int Y1, int X2, int Y2, std::string_view Caption);

// The screen equals the picture; names the first differing pixels if not.
::testing::AssertionResult ScreenIs(const Picture& Expected);
::testing::AssertionResult ScreenIs(const Picture& Expected, const Screen& Actual);

// ---- fixture ----
// A fresh machine with the recording driver resident, InitMouse and
// InitToolkit run, the text field table zeroed and the call log cleared.
class ToolkitTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override; // the pointer shows again: counter back at 0
    // InitToolkit again on a fresh heap, for tables of cases; calls cleared.
    void Restart();
};
