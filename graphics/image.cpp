// image.cpp - ImageSize and GetImage in the library's planar image format
// (docs/graphics.md): a 4-byte header with width - 1 and height - 1 as
// little-endian 16-bit words, then for each row four bit planes (bit 0 of
// the colour first), each ceil(width / 8) bytes, leftmost pixel in bit 7.
#include <cstdint>
#include <cstring>
#include <utility>

#include "dialogkit/graph.h"
#include "graphics/graph_state.h"
#include "machine/video.h"

namespace dialogkit {}
using namespace dialogkit;

namespace dialogkit {
// ---- format limits ----
constexpr int64_t ImageHeaderSize = 4;
constexpr int64_t ImageSizeLimit = 65535;

// Bytes of the image of a Width x Height region, 0 above the limit.
static uint16_t PlanarSize(int64_t Width, int64_t Height) {
    int64_t Bytes = ImageHeaderSize + Height * 4 * ((Width + 7) / 8);
    return Bytes > ImageSizeLimit ? 0 : static_cast<uint16_t>(Bytes);
}
} // namespace dialogkit

// The region's corners in any order; the size depends on width and height
// only, wherever the region lies.
uint16_t ImageSize(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2) {
    RequireGraphics();
    int64_t Width = X2 > X1 ? X2 - X1 + 1 : X1 - X2 + 1;
    int64_t Height = Y2 > Y1 ? Y2 - Y1 + 1 : Y1 - Y2 + 1;
    return PlanarSize(Width, Height);
}

// Writes exactly ImageSize bytes (nothing when that is 0). Pixels of the
// region that lie off the screen are stored as colour 0.
void GetImage(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, void* Buffer) {
    RequireGraphics();
    int32_t Left = X1, Right = X2, Top = Y1, Bottom = Y2;
    if (Left > Right) std::swap(Left, Right);
    if (Top > Bottom) std::swap(Top, Bottom);
    int64_t Width = Right - Left + 1, Height = Bottom - Top + 1;
    uint16_t Size = PlanarSize(Width, Height);
    if (Size == 0 || Buffer == nullptr) return;
    uint8_t* Out = static_cast<uint8_t*>(Buffer);
    std::memset(Out, 0, Size);
    Out[0] = static_cast<uint8_t>((Width - 1) & 0xFF);
    Out[1] = static_cast<uint8_t>((Width - 1) >> 8);
    Out[2] = static_cast<uint8_t>((Height - 1) & 0xFF);
    Out[3] = static_cast<uint8_t>((Height - 1) >> 8);
    int64_t PlaneBytes = (Width + 7) / 8;
    const uint8_t* Pixels = VideoFramebuffer();
    for (int32_t Row = 0; Row < Height; ++Row) {
        int32_t Y = Top + Row;
        if (Y < 0 || Y >= ScreenHeight) continue;
        uint8_t* Planes = Out + ImageHeaderSize + Row * 4 * PlaneBytes;
        for (int32_t Col = 0; Col < Width; ++Col) {
            int32_t X = Left + Col;
            if (X < 0 || X >= ScreenWidth) continue;
            uint8_t Colour = Pixels[Y * ScreenWidth + X] & 15;
            uint8_t Mask = static_cast<uint8_t>(0x80 >> (Col & 7));
            for (int Plane = 0; Plane < 4; ++Plane)
                if (Colour & (1 << Plane)) Planes[Plane * PlaneBytes + Col / 8] |= Mask;
        }
    }
}
