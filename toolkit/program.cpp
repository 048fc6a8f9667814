// program.cpp - the start-up chain shared by both programs.
#include "toolkit/program.h"

#include "graphics/graph.h"
#include "mouse/mouse.h"
#include "platform/machine.h"
#include "toolkit/toolkit.h"

void RunProgram(const char* Name, const char* DriverPath, void (*Body)()) {
    MachineStart(Name); // run-time, heap, keyboard and console
    GraphicsDefaults(); // the graphics library's start-of-program state
    InitMouse();        // detect and configure the mouse driver
    ToolkitDriverPath = DriverPath;
    Body();
    MachineExit(0);
}
