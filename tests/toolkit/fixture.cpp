// fixture.cpp - the record of the driver's calls, screen pictures and the
// fixture.
#include "tests/toolkit/fixture.h"

#include <algorithm>
#include <cstdio>

#include "dialogkit/graph.h"
#include "dialogkit/keyboard.h"
#include "dialogkit/mouse.h"
#include "dialogkit/toolkit.h"
#include "graphics/font8x8.h"
#include "machine/testing.h"
#include "machine/video.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

// ---- the record of the driver's calls ----
static std::vector<DriverCall> Calls;
// ProbeX alone switches the probe: while it is negative, Record logs 0xFF instead of a colour.
static int ProbeX = -1, ProbeY = -1;
// Compared with the number of calls already logged, so -1 never matches and no picture is taken.
static int SnapAt = -1;
static bool HideReports = false;
static std::vector<uint8_t> Snap;

// After every call of the tests' driver.
static void Record(uint16_t Function) {
    // Slot 1's State shows whether the button table was already prepared when the pointer was
    // hidden; the death test matches this text.
    if (Function == 2 && HideReports)
        std::fprintf(stderr, "hide, slot 1 State %d\n", Buttons[1].State);
    uint8_t Probe = 0xFF;
    if (ProbeX >= 0 && VideoGraphicsMode())
        Probe = VideoFramebuffer()[ProbeY * ScreenWidth + ProbeX];
    // Taken before the push, while the size still equals this call's index: SnapAt 3 catches the
    // fourth call. Clearing the log restarts the count, so the same N can match again and replace
    // the picture.
    if (static_cast<int>(Calls.size()) == SnapAt) Snap = CaptureScreen();
    Calls.push_back({Function, PointerCounter(), KeyPressed(), Probe});
}

void ReportHides() {
    HideReports = true;
}

void SnapshotAtCall(int N) {
    SnapAt = N;
    // Dropping the old pixels makes ScreenIs fail on size if call N never comes, rather than
    // compare a stale picture.
    Snap.clear();
}

const std::vector<uint8_t>& Snapshot() {
    return Snap;
}

void SetProbe(int X, int Y) {
    ProbeX = X;
    ProbeY = Y;
}

const std::vector<DriverCall>& DriverCalls() {
    return Calls;
}
void ClearDriverCalls() {
    Calls.clear();
}

std::string CallSequence() {
    std::string S;
    for (const DriverCall& C : Calls) {
        // An empty log gives "", which tests use to assert that the driver was not called.
        if (!S.empty()) S += ' ';
        S += std::to_string(C.Function);
    }
    return S;
}

int PointerReads() {
    return static_cast<int>(std::count_if(Calls.begin(), Calls.end(),
                                          [](const DriverCall& C) { return C.Function == 3; }));
}

// ---- screen pictures ----
Screen CaptureScreen() {
    const uint8_t* F = VideoFramebuffer();
    // A copy, so later drawing does not alter a picture taken before it.
    return Screen(F, F + ScreenWidth * ScreenHeight);
}

uint8_t ScreenPixel(int X, int Y) {
    return VideoFramebuffer()[Y * ScreenWidth + X];
}

Picture::Picture() : Pixels(ScreenWidth * ScreenHeight, Blue) {}

void Picture::Set(int X, int Y, uint8_t Colour) {
    // Clipping here lets Fill, Outline and Text take coordinates beyond the screen; At has no such
    // check.
    if (X >= 0 && X < ScreenWidth && Y >= 0 && Y < ScreenHeight)
        Pixels[Y * ScreenWidth + X] = Colour;
}

uint8_t Picture::At(int X, int Y) const {
    return Pixels[Y * ScreenWidth + X];
}

void Picture::Fill(int X1, int Y1, int X2, int Y2, uint8_t Colour) {
    // Ordering each axis separately accepts swapped corners: X1 = 20 and X2 = 0 fill columns 0 to
    // 20.
    for (int Y = std::min(Y1, Y2); Y <= std::max(Y1, Y2); ++Y)
        for (int X = std::min(X1, X2); X <= std::max(X1, X2); ++X) Set(X, Y, Colour);
}

void Picture::Outline(int X1, int Y1, int X2, int Y2, uint8_t Colour) {
    Fill(X1, Y1, X2, Y1, Colour);
    Fill(X1, Y2, X2, Y2, Colour);
    Fill(X1, Y1, X1, Y2, Colour);
    Fill(X2, Y1, X2, Y2, Colour);
}

void Picture::Text(int Left, int Top, std::string_view Text, int Scale, uint8_t Colour) {
    for (std::size_t i = 0; i < Text.size(); ++i) {
        // Without the cast, a signed char above 127 would become a negative index.
        const uint8_t* Glyph = Font8x8[static_cast<uint8_t>(Text[i])];
        int CellLeft = Left + static_cast<int>(i) * 8 * Scale;
        // Bit 0x80 is the leftmost dot, and clear bits paint nothing, so the background stays. At
        // Scale 2, column 3 covers CellLeft + 6 and + 7.
        for (int Row = 0; Row < 8; ++Row)
            for (int Col = 0; Col < 8; ++Col)
                if (Glyph[Row] & (0x80 >> Col))
                    Fill(CellLeft + Col * Scale, Top + Row * Scale,
                         CellLeft + Col * Scale + Scale - 1, Top + Row * Scale + Scale - 1, Colour);
    }
}

// Outer outline, red border, client outline and area, close box and the
// title in 16 x 16 cells from (X1 + 30, Y1 + 3).
void PaintWindow(Picture& P, int X1, int Y1, int X2, int Y2, std::string_view Title) {
    P.Fill(X1, Y1, X2, Y2, Red);
    P.Outline(X1, Y1, X2, Y2, LightGray);
    P.Outline(X1 + 5, Y1 + 20, X2 - 5, Y2 - 5, LightGray);
    P.Fill(X1 + 6, Y1 + 21, X2 - 6, Y2 - 6, Cyan);
    // For a window at (30, 50) the outline runs from (35, 52) to (48, 68) and the face from (36,
    // 53) to (47, 67), the pixels where a press counts.
    P.Outline(X1 + 5, Y1 + 2, X1 + 18, Y1 + 18, DarkGray);
    P.Fill(X1 + 6, Y1 + 3, X1 + 17, Y1 + 17, LightGray);
    P.Text(X1 + 30, Y1 + 3, Title, 2, Green);
}

// White top and left edges, dark grey bottom and right ones below and right
// of the white corners, light grey inside, black caption centred on
// (X1 + (X2 - X1) / 2, Y1 + (Y2 - Y1) / 2).
void PaintButton(Picture& P, int X1, int Y1, int X2, int Y2, std::string_view Caption) {
    P.Fill(X1 + 1, Y1 + 1, X2 - 1, Y2 - 1, LightGray);
    P.Fill(X1 + 1, Y2, X2, Y2, DarkGray);
    P.Fill(X2, Y1 + 1, X2, Y2, DarkGray);
    // White goes on after dark grey so that it wins the shared corners (X1, Y2) and (X2, Y1).
    P.Fill(X1, Y1, X1, Y2, White);
    P.Fill(X1, Y1, X2, Y1, White);
    // "Okay" in 80,80-130,100 has its centre at (105, 90) and is 32 wide, so its text starts at
    // (89, 86).
    int CentreX = X1 + (X2 - X1) / 2, CentreY = Y1 + (Y2 - Y1) / 2;
    int Width = 8 * static_cast<int>(Caption.size());
    P.Text(CentreX - Width / 2, CentreY - 4, Caption, 1, Black);
}

::testing::AssertionResult ScreenIs(const Picture& Expected) {
    return ScreenIs(Expected, CaptureScreen());
}

::testing::AssertionResult ScreenIs(const Picture& Expected, const Screen& Now) {
    // Guards the indexing below; a snapshot that was never taken is empty and ends here.
    if (Now.size() != Expected.Pixels.size()) return ::testing::AssertionFailure() << "no screen";
    int Wrong = 0;
    std::string Report;
    for (int Y = 0; Y < ScreenHeight; ++Y)
        for (int X = 0; X < ScreenWidth; ++X) {
            uint8_t Want = Expected.At(X, Y), Got = Now[Y * ScreenWidth + X];
            if (Want == Got) continue;
            // Every difference is counted, but only the first eight are listed.
            if (++Wrong <= 8) {
                char Line[64];
                std::snprintf(Line, sizeof Line, " (%d,%d) is %d, want %d;", X, Y, Got, Want);
                Report += Line;
            }
        }
    if (Wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Wrong << " pixels differ:" << Report;
}

// ---- fixture ----
void ToolkitTest::SetUp() {
    TestMachineReset();
    GraphicsDefaults();
    // Must come before InitMouse, which sets MousePresent according to the driver it finds.
    InstallPointerDriver(2, Record);
    ClearPointer();
    SetProbe(-1, -1);
    SnapshotAtCall(-1);
    for (int i = 1; i <= MaxTextFields; ++i) TextFields[i] = FieldRec{};
    InitMouse();
    ToolkitDriverPath = DIALOGKIT_BIN_DIR;
    InitToolkit();
    // InitToolkit itself hides and shows the pointer, so those calls are dropped before the test
    // body starts.
    ClearDriverCalls();
}

void ToolkitTest::Restart() {
    TestSetHeap(524288);
    InitToolkit();
    ClearDriverCalls();
}

void ToolkitTest::TearDown() {
    EXPECT_EQ(PointerCounter(), 0) << "hide and show do not balance";
}
