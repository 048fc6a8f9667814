// fuzz_screen.h - checks over the whole framebuffer for the fuzz targets.
#pragma once

// True when every pixel holds a colour number from 0 to 15.
bool ScreenHoldsColoursOnly();
