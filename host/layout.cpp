// layout.cpp - integer scaling with the aspect kept, and its inverse for
// the mouse.
#include "host/layout.h"

#include <algorithm>
#include <cstdint>

#include "machine/video.h"

namespace dialogkit {
// Places the screen in an output area and maps pointer positions back onto it. LayoutWindow stores
// the sizes and picture that WindowToScreen later reads, so a layout must be rebuilt when either
// size changes. FitScale works apart from both and never returns less than 1.
int FitScale(int Width, int Height, int MaxScale) {
    const int Fit = std::min(Width / ScreenWidth, Height / ScreenHeight);
    return std::clamp(Fit, 1, std::max(MaxScale, 1));
}

PictureRect LetterboxPicture(int Width, int Height) {
    Width = std::max(Width, 1);
    Height = std::max(Height, 1);
    const int Scale = std::min(Width / ScreenWidth, Height / ScreenHeight);
    int W, H;
    if (Scale >= 1) {
        W = ScreenWidth * Scale;
        H = ScreenHeight * Scale;
    } else if (static_cast<int64_t>(Width) * ScreenHeight <=
               static_cast<int64_t>(Height) * ScreenWidth) {
        // An output of 320 x 400 has Scale 0 and lands here: H = 320 * 480 / 640 = 240, centred at
        // Y = 80.
        W = Width; // narrower than 4:3: full width
        H = std::max(1, static_cast<int>(static_cast<int64_t>(Width) * ScreenHeight / ScreenWidth));
    } else {
        H = Height; // wider than 4:3: full height
        W = std::max(1,
                     static_cast<int>(static_cast<int64_t>(Height) * ScreenWidth / ScreenHeight));
    }
    return {(Width - W) / 2, (Height - H) / 2, W, H};
}

// One axis: output offset to screen pixel, clamped.
static int MapAxis(int P, int Start, int Size, int Pixels) {
    // With a picture 1280 wide at X = 320, position 1000 gives offset 680 and pixel 680 * 640 /
    // 1280 = 340.
    const int64_t Offset = static_cast<int64_t>(P) - Start;
    if (Offset <= 0 || Size <= 0) return 0;
    const int64_t Pixel = Offset * Pixels / Size;
    return static_cast<int>(std::min<int64_t>(Pixel, Pixels - 1));
}

void OutputToScreen(const PictureRect& Picture, int Px, int Py, int& X, int& Y) {
    X = MapAxis(Px, Picture.X, Picture.W, ScreenWidth);
    Y = MapAxis(Py, Picture.Y, Picture.H, ScreenHeight);
}

WindowLayout LayoutWindow(int WindowW, int WindowH, int OutputW, int OutputH) {
    WindowLayout L;
    L.WindowW = std::max(WindowW, 1);
    L.WindowH = std::max(WindowH, 1);
    L.OutputW = std::max(OutputW, 1);
    L.OutputH = std::max(OutputH, 1);
    L.Picture = LetterboxPicture(L.OutputW, L.OutputH);
    return L;
}

void WindowToScreen(const WindowLayout& Layout, int Wx, int Wy, int& X, int& Y) {
    // The 64-bit product cannot overflow, and LayoutWindow's minimum of 1 keeps the divisor from
    // being zero.
    const int Px = static_cast<int>(static_cast<int64_t>(Wx) * Layout.OutputW / Layout.WindowW);
    const int Py = static_cast<int>(static_cast<int64_t>(Wy) * Layout.OutputH / Layout.WindowH);
    OutputToScreen(Layout.Picture, Px, Py, X, Y);
}

} // namespace dialogkit
