// fuzz_start.h - the machine and the toolkit started once per process for
// the call-sequence fuzz targets (toolkit, dialogs).
#pragma once

// The machine reset with a large heap, the graphics defaults, the scripted
// mouse on interrupt 33h, the driver file of the build and InitToolkit:
// graphics mode on, the blue desktop. Only the first call does anything.
void StartToolkitOnce();
