// graph.h - the graphics library: a 640 x 480, 16-colour screen with lines,
// rectangles, bars, flood fill, 8 x 8 bitmap text, image capture and put-back.
//
// Settings (colour, fill, text style, justification) are global and stay in
// force until they are set again. Every drawing and setting call needs
// graphics mode: called while it is off, it writes
// "BGI Error: Graphics not initialized (use InitGraph)" on standard output
// and ends the program with exit code 1. DetectGraph, InitGraph, CloseGraph,
// GraphResult and GraphicsDefaults never need it.
//
// All drawing clips to the screen: nothing ever writes outside the
// framebuffer, whatever the coordinates.
#pragma once
#include <cstdint>
#include <string_view>

// ---- driver and mode numbers ----
constexpr int16_t DetectDriver = 0; // InitGraph: detect the driver itself
constexpr int16_t Vga16Driver = 9;  // the 16-colour VGA device
constexpr int16_t Vga640x480 = 2;   // its 640 x 480, 16-colour mode

// ---- result codes (GraphResult) ----
constexpr int16_t GraphOk = 0;
constexpr int16_t GraphNotInitialized = -1;
constexpr int16_t GraphNotDetected = -2;
constexpr int16_t GraphDriverNotFound = -3;
constexpr int16_t GraphInvalidDriver = -4;
constexpr int16_t GraphInvalidMode = -10;

// ---- colours ----
constexpr uint16_t Black = 0, Blue = 1, Green = 2, Cyan = 3, Red = 4, Magenta = 5, Brown = 6,
                   LightGray = 7, DarkGray = 8, LightBlue = 9, LightGreen = 10, LightCyan = 11,
                   LightRed = 12, LightMagenta = 13, Yellow = 14, White = 15;

// ---- fill patterns ----
constexpr uint16_t EmptyFill = 0; // the background colour
constexpr uint16_t SolidFill = 1;

// ---- text ----
constexpr uint16_t DefaultFont = 0; // the 8 x 8 bitmap font
constexpr uint16_t HorizDir = 0;
constexpr uint16_t VertDir = 1; // upwards, glyphs turned a quarter left
constexpr uint16_t LeftText = 0, CenterText = 1, RightText = 2; // horizontal
constexpr uint16_t BottomText = 0, TopText = 2;                 // vertical; 1 = centre

// The library's start-of-program state: graphics mode off, result GraphOk.
void GraphicsDefaults();

void DetectGraph(int16_t& Driver, int16_t& Mode);
void InitGraph(int16_t& Driver, int16_t& Mode, std::string_view Path);
void CloseGraph();
int16_t GraphResult();

void ClearDevice();
void ClearViewPort();
void SetColor(uint16_t Colour);
void SetFillStyle(uint16_t Pattern, uint16_t Colour);
void Line(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2);
void Rectangle(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2);
void Bar(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2);
void FloodFill(int16_t X, int16_t Y, uint16_t Border);
void SetTextStyle(uint16_t Font, uint16_t Direction, uint16_t Size);
void SetTextJustify(uint16_t Horiz, uint16_t Vert);
void OutTextXY(int16_t X, int16_t Y, std::string_view Text);
uint16_t ImageSize(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2);
void GetImage(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, void* Buffer);
// Puts an image taken with GetImage back with its top-left corner at (X, Y),
// clipped to the screen.
void PutImage(int16_t X, int16_t Y, const void* Buffer);
// The width and height Text takes in the current text style (65535 at most).
uint16_t TextWidth(std::string_view Text);
uint16_t TextHeight(std::string_view Text);

// Read-back, for tests and tools.
uint16_t GetPixel(int16_t X, int16_t Y);
uint16_t GetColor();

namespace dialogkit {
// The folder of the driver file installed with the library: the last place
// InitGraph looks. A program built against the installed package notes it
// before main (dialogkit/program.h).
void NoteInstalledDataDir(const char* Dir);
} // namespace dialogkit
