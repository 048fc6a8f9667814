// placeprompt.cpp - the placement prompt: the blue desktop, a captured
// sample region and the prompt line; it ends once a line has been entered.
#include <algorithm>
#include <cstdint>
#include <string>

#include "dialogkit/graph.h"
#include "dialogkit/heap.h"
#include "dialogkit/keyboard.h"
#include "dialogkit/program.h"
#include "dialogkit/toolkit.h"

// ---- program state ----
static uint16_t ImageBufferSize; // whole-screen image size; 0 in the 16-colour mode
static void* ImageBuffer;        // the captured region (10, 20)-(30, 40); never freed

// Captures the sample region and writes the prompt near the bottom.
static void ShowPlacementPrompt() {
    ImageBufferSize = ImageSize(0, 0, 639, 479);
    // The block must hold the captured region whatever the whole-screen figure
    // says: that figure is 0 here, as the full screen needs more than 64 KB.
    std::size_t RegionSize = ImageSize(10, 20, 30, 40);
    ImageBuffer = GetMem(std::max<std::size_t>(RegionSize, ImageBufferSize));
    GetImage(10, 20, 30, 40, ImageBuffer);
    SetTextStyle(0, 0, 1);
    SetColor(15);
    OutTextXY(10, 460, "Put What? (D)ialog box  (B)utton");
}

// Starts the toolkit, prompts, and waits for one line, which is discarded.
static void Body() {
    InitToolkit();
    ShowPlacementPrompt();
    std::string Line;
    ConsoleReadLine(Line);
}

// The graphics driver is looked for in the current directory only; graphics
// mode stays on at the end.
int main() {
    RunProgram("placeprompt", "", Body);
}
