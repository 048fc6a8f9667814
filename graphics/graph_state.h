// graph_state.h - the graphics library's module state and settings
// (graph.cpp), shared by its source files. Internal to graphics/: the
// system's code uses graph.h only.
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
} // namespace dialogkit
