// video.cpp - the framebuffer, the palette, the mode flag and the change
// counter of the 16-colour video device. The mode switch is in videomode.cpp,
// the PNG screenshot writer in png.cpp.
#include "machine/video.h"

#include "machine/private/video.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "dialogkit/machine.h"
#include "machine/private/attach.h"

namespace dialogkit {
// ---- device state ----
// One byte per pixel, a palette index 0..15, row-major. On a cache-line
// boundary, so every row starts on one (640 is a multiple of 64).
alignas(64) static uint8_t Framebuffer[ScreenWidth * ScreenHeight];
// The palette as the driver file gives it; until one is loaded, the
// standard 16 PC colours, so a screenshot is never all black by accident.
static uint8_t Palette[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
// Bumped once per drawing operation that changed pixels, only ever by the
// program's thread (VideoTouchedRows ends a call from any other before it
// counts). Other threads of the machine (the watchdog) read it, hence
// atomic; no order is implied. With one writer the bump is a load and a
// store, not an atomic add: no other write can fall between the two, and
// each new value is a store the readers see as the add's. The add's lock
// would make the call wait until every pixel the drawing stored is written
// out, a cost the size of a small fill.
static std::atomic<uint32_t> ChangeCount{0};

// Graphics mode is on.
static bool GraphicsOn = false;

// Framebuffer access.
uint8_t* VideoFramebuffer() {
    return Framebuffer;
}

// Palette access.
void VideoSetPalette(const uint8_t (&Rgb)[16][3]) {
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) Palette[i][c] = Rgb[i][c];
}

const uint8_t (&VideoPalette())[16][3] {
    return Palette;
}

// The band of rows changed since the last take (empty: Top > Bottom).
static int ChangedTop = 0, ChangedBottom = ScreenHeight - 1;

// Change notification: presentation compares counts to see new pixels.
void VideoTouchedRows(int64_t Top, int64_t Bottom) {
    MachineCheckThread();
    if (Top > Bottom) std::swap(Top, Bottom);
    if (Bottom < 0 || Top >= ScreenHeight) return;
    ChangedTop = std::min(ChangedTop, static_cast<int>(std::max<int64_t>(Top, 0)));
    ChangedBottom =
        std::max(ChangedBottom, static_cast<int>(std::min<int64_t>(Bottom, ScreenHeight - 1)));
    ChangeCount.store(ChangeCount.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    if (ActiveWatch) ActiveWatch->VideoChanged();
}

void VideoTouched() {
    VideoTouchedRows(0, ScreenHeight - 1);
}

bool VideoTakeChangedRows(int& Top, int& Bottom) {
    if (ChangedTop > ChangedBottom) return false;
    Top = ChangedTop;
    Bottom = ChangedBottom;
    ChangedTop = ScreenHeight;
    ChangedBottom = -1;
    return true;
}

uint32_t VideoChangeCount() {
    return ChangeCount.load(std::memory_order_relaxed);
}

bool VideoGraphicsMode() {
    return GraphicsOn;
}

void VideoNoteMode(bool Graphics) {
    GraphicsOn = Graphics;
}

} // namespace dialogkit
