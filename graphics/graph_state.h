// graph_state.h - the graphics library's module state, shared by its source
// files. Internal to graphics/: the system's code uses graph.h only.
#pragma once
#include <cstdint>

namespace dialogkit {
// ---- mode and result ----
extern bool GraphActive;   // InitGraph succeeded and CloseGraph has not run
extern int16_t GraphError; // the code GraphResult reports next

// ---- drawing settings (colours already reduced to 0..15) ----
extern uint8_t DrawColour;   // lines, outlines, text
extern uint16_t FillPattern; // as passed to SetFillStyle
extern uint8_t FillColour;   // as passed to SetFillStyle, low 4 bits

// ---- text settings ----
extern uint16_t TextFont, TextDirection, TextSize;
extern uint16_t TextHoriz, TextVert;

// Ends the program with the library's message unless graphics mode is on.
void RequireGraphics();

// The colour Bar and FloodFill paint with: colour 0 for the empty pattern,
// the fill colour for every other pattern.
uint8_t FillValue();

// Sets every drawing and text setting to its value after InitGraph.
void ResetGraphSettings();

// Paints columns X1..X2 of row Y (already clipped, X1 <= X2) in Colour.
void PaintSpan(int X1, int X2, int Y, uint8_t Colour);

// Paints the rectangle X1..X2 x Y1..Y2 clipped to the screen; true when any
// pixel lay on the screen. Coordinates may be anything in 32 bits.
bool PaintBlock(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, uint8_t Colour);

// FloodFill's run scan: true forces the portable form (memchr, memset) even
// where the processor has a faster one; for tests.
void FillUsePortableScan(bool Portable);

} // namespace dialogkit
