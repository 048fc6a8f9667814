// video.h - the 640 x 480, 16-colour video device behind the graphics library.
//
// The framebuffer is one byte per pixel, a palette index 0..15, row-major.
// The mouse pointer is never drawn into it.
#pragma once
#include <cstdint>
#include <string>

namespace dialogkit {
constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

// The framebuffer, ScreenWidth * ScreenHeight bytes.
uint8_t* VideoFramebuffer();

// The 16-colour palette as RGB triples, as the driver file gives it.
void VideoSetPalette(const uint8_t (&Rgb)[16][3]);
const uint8_t (&VideoPalette())[16][3];

// True when a display for graphics mode can be had (headless always can).
bool VideoDisplayAvailable();

// Enters or leaves graphics mode: the mouse driver resets its range, the
// trace notes it, a window backend opens or closes its window.
void VideoSetGraphicsMode(bool On);
bool VideoGraphicsMode();

// The graphics library calls this after it has changed the framebuffer, so
// the presentation knows there is something new to show: anywhere, or only
// in the rows Top to Bottom (inclusive, either order, clipped to the screen).
void VideoTouched();
void VideoTouchedRows(int64_t Top, int64_t Bottom);
uint32_t VideoChangeCount();
// The rows changed since the last take, as one band: false when none did.
// For a presentation that sends only what changed (the browser build).
bool VideoTakeChangedRows(int& Top, int& Bottom);

// Writes the framebuffer as a 640 x 480 indexed-colour PNG in the palette.
// Returns false (and writes nothing usable) when the file cannot be written,
// with the reason in Why when it is given.
bool VideoWritePng(const char* Path, std::string* Why = nullptr);

} // namespace dialogkit
