// graph.cpp - graphics mode, the result code, the settings and the failure
// rule of the graphics library.
#include "dialogkit/graph.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "dialogkit/machine.h"
#include "graphics/driver.h"
#include "graphics/graph_state.h"
#include "graphics/paint.h"
#include "machine/video.h"

using namespace dialogkit;

namespace dialogkit {
// ---- mode and result ----
bool GraphActive = false;
int16_t GraphError = GraphOk;

// ---- drawing settings ----
uint8_t DrawColour = White;
uint16_t FillPattern = SolidFill;
uint8_t FillColour = White;

// ---- text settings ----
uint16_t TextFont = DefaultFont, TextDirection = HorizDir, TextSize = 1;
uint16_t TextHoriz = LeftText, TextVert = TopText;

// Why the last InitGraph failed, one line ("" when it did not fail).
static std::string GraphFailure;

// The folder of the driver file installed with the library: noted by a
// program built against the installed package (dialogkit/program.h), else
// none.
static const char* InstalledDriverDir = nullptr;

void NoteInstalledDataDir(const char* Dir) {
    InstalledDriverDir = Dir && *Dir ? Dir : nullptr;
}

// The result code of a look for the driver file.
static int16_t GraphCodeOf(DriverLook Look) {
    switch (Look) {
    case DriverLook::Found:
        return GraphOk;
    case DriverLook::NotFound:
        return GraphDriverNotFound;
    case DriverLook::Unusable:
        break;
    }
    return GraphInvalidDriver;
}

// The failure rule: one line on standard output, then exit code 1. When an
// InitGraph failed, a line on standard error before it says why.
void RequireGraphics() {
    if (GraphActive) return;
    MachineCheckStarted(); // before RunProgram: that line, not this one
    std::fflush(stdout);
    if (!GraphFailure.empty()) std::fprintf(stderr, "%s\n", GraphFailure.c_str());
    std::fputs("BGI Error: Graphics not initialized (use InitGraph)\n", stdout);
    std::fflush(stdout);
    MachineExit(1);
}

// Fill colour in force for Bar and FloodFill.
uint8_t FillValue() {
    return FillPattern == EmptyFill ? 0 : FillColour;
}

// The settings every successful InitGraph starts with.
void ResetGraphSettings() {
    DrawColour = White;
    FillPattern = SolidFill;
    FillColour = White;
    TextFont = DefaultFont;
    TextDirection = HorizDir;
    TextSize = 1;
    TextHoriz = LeftText;
    TextVert = TopText;
}
} // namespace dialogkit

// Start-of-program state.
void GraphicsDefaults() {
    GraphActive = false;
    GraphFailure.clear();
    GraphError = GraphOk;
    ResetGraphSettings();
}

// Detection: the one device there is, when a display can show it.
void DetectGraph(int16_t& Driver, int16_t& Mode) {
    if (VideoDisplayAvailable()) {
        Driver = Vga16Driver;
        Mode = Vga640x480;
    } else {
        Driver = GraphNotDetected;
        Mode = 0;
        GraphError = GraphNotDetected;
    }
}

// Enters graphics mode with the driver file from Path (or the current
// directory). On failure graphics mode stays as it was, Driver receives the
// (negative) result code and nothing is printed.
void InitGraph(int16_t& Driver, int16_t& Mode, std::string_view Path) {
    int16_t Code = GraphOk;
    if (Driver == DetectDriver) {
        int16_t Found = 0, FoundMode = 0;
        DetectGraph(Found, FoundMode);
        if (Found == Vga16Driver) {
            Driver = Found;
            Mode = FoundMode;
        } else {
            Code = GraphNotDetected;
        }
    } else if (Driver != Vga16Driver) {
        Code = GraphInvalidDriver;
    } else if (!VideoDisplayAvailable()) {
        Code = GraphNotDetected;
    }
    if (Code != GraphOk && !VideoDisplayAvailable())
        GraphFailure = "graphics: no display to show graphics mode on (a window cannot be opened)";
    else if (Code != GraphOk)
        GraphFailure = "graphics: no such driver " + std::to_string(Driver);
    if (Code == GraphOk && Mode != Vga640x480) {
        Code = GraphInvalidMode;
        GraphFailure = "graphics: no such mode " + std::to_string(Mode);
    }
    uint8_t Rgb[16][3];
    if (Code == GraphOk)
        Code = GraphCodeOf(FindDriver(Path, InstalledDriverDir, Rgb, GraphFailure));
    if (Code != GraphOk) {
        GraphError = Code;
        Driver = Code;
        return;
    }
    GraphFailure.clear();
    VideoSetPalette(Rgb);
    PaintStretch(VideoFramebuffer(), static_cast<size_t>(ScreenWidth) * ScreenHeight, 0);
    ResetGraphSettings();
    GraphError = GraphOk;
    VideoSetGraphicsMode(true); // the platform ignores a repeat
    GraphActive = true;
    VideoTouched();
}

// Back to the text screen.
void CloseGraph() {
    if (!GraphActive) return;
    GraphActive = false;
    VideoSetGraphicsMode(false);
}

// The last result code; reading it resets it to GraphOk.
int16_t GraphResult() {
    int16_t Code = GraphError;
    GraphError = GraphOk;
    return Code;
}

// Whole screen to colour 0.
void ClearDevice() {
    RequireGraphics();
    PaintStretch(VideoFramebuffer(), static_cast<size_t>(ScreenWidth) * ScreenHeight, 0);
    VideoTouched();
}

// The viewport is always the whole screen, so this is ClearDevice; the fill
// setting is not touched.
void ClearViewPort() {
    ClearDevice();
}

// Colour settings keep the low 4 bits of the number.
void SetColor(uint16_t Colour) {
    RequireGraphics();
    DrawColour = static_cast<uint8_t>(Colour & 15);
}

void SetFillStyle(uint16_t Pattern, uint16_t Colour) {
    RequireGraphics();
    FillPattern = Pattern;
    FillColour = static_cast<uint8_t>(Colour & 15);
}

// Read-backs.
uint16_t GetPixel(int16_t X, int16_t Y) {
    RequireGraphics();
    if (X < 0 || X >= ScreenWidth || Y < 0 || Y >= ScreenHeight) return 0;
    return VideoFramebuffer()[Y * ScreenWidth + X];
}

uint16_t GetColor() {
    RequireGraphics();
    return DrawColour;
}
