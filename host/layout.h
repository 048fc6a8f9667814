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

// A window as the host has it: its size in window (logical) units, in which
// the pointer's position comes, and the size of its drawable in output
// (physical) pixels, which a high-DPI desktop makes larger. The picture is
// placed in output pixels, so it stays pixel-exact on a scaled desktop.
struct WindowLayout {
    int WindowW, WindowH;
    int OutputW, OutputH;
    PictureRect Picture;
};
WindowLayout LayoutWindow(int WindowW, int WindowH, int OutputW, int OutputH);

// The screen pixel under window position (Wx, Wy), clamped to the screen.
void WindowToScreen(const WindowLayout& Layout, int Wx, int Wy, int& X, int& Y);

} // namespace dialogkit
