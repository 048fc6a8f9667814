// layout.h - where the 640 x 480 screen sits in the window, and which
// screen pixel lies under a window position.
#pragma once

namespace dialogkit {
// A rectangle in window output pixels.
struct PictureRect {
    int X, Y, W, H;
};

// The largest scale from 1 to MaxScale at which a 640 x 480 window fits an
// area of Width x Height; 1 when not even that fits.
int FitScale(int Width, int Height, int MaxScale);

// The screen's place in an output of Width x Height pixels: the largest
// integer multiple of 640 x 480 that fits, centred, the rest left black. An
// output smaller than 640 x 480 gets the largest size of the same aspect.
PictureRect LetterboxPicture(int Width, int Height);

// The screen pixel under output position (Px, Py), clamped to the screen, so
// that a position on the black border maps to the nearest edge pixel.
void OutputToScreen(const PictureRect& Picture, int Px, int Py, int& X, int& Y);

} // namespace dialogkit
