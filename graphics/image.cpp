// image.cpp - ImageSize, GetImage and PutImage in the library's planar image format
// (docs/graphics.md): a 4-byte header with width - 1 and height - 1 as
// little-endian 16-bit words, then for each row four bit planes (bit 0 of
// the colour first), each ceil(width / 8) bytes, leftmost pixel in bit 7.
// Rows are packed 32 pixels a step where the processor has AVX2, else 8.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "cpu/level.h"
#include "dialogkit/graph.h"
#include "graphics/graph_state.h"
#include "machine/video.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

namespace dialogkit {
// ---- packing a row into its four planes ----
// Pack(Pixels, Count, Planes, PlaneBytes) turns Count pixels, read from
// Pixels[0..Count), into ceil(Count / 8) bytes of each plane: plane N at
// Planes + N * PlaneBytes, bit N of each pixel's colour, leftmost pixel in
// bit 7 of each byte. Bits past Count are 0.
using PackFunction = void (*)(const uint8_t*, int64_t, uint8_t*, int64_t);

// Plane bytes of eight pixels, the leftmost the lowest byte of Word. Bit
// Plane of byte j moves to bit 8 j; the multiply then moves bit 8 j to bit
// 63 - j (the product's terms lie at 8 j + 9 k, all distinct, so nothing
// carries), and the top byte is the plane byte.
static inline uint8_t PlaneByte(uint64_t Word, int Plane) {
    const uint64_t Bits = (Word >> Plane) & 0x0101010101010101ULL;
    return static_cast<uint8_t>((Bits * 0x8040201008040201ULL) >> 56);
}

// Eight pixels a step; the last step's missing pixels read as colour 0.
static void PackPlain(const uint8_t* Pixels, int64_t Count, uint8_t* Planes, int64_t PlaneBytes) {
    for (int64_t i = 0, Byte = 0; i < Count; i += 8, ++Byte) {
        uint8_t Eight[8] = {};
        std::memcpy(Eight, Pixels + i, static_cast<size_t>(Count - i < 8 ? Count - i : 8));
        uint64_t Word = 0;
        for (int j = 7; j >= 0; --j) Word = Word << 8 | Eight[j]; // pixel j in byte j
        for (int Plane = 0; Plane < 4; ++Plane)
            Planes[Plane * PlaneBytes + Byte] = PlaneByte(Word, Plane);
    }
}

#if defined(__x86_64__)
// 32 pixels a step: the pixels of each group of eight put in reverse order,
// each plane's bit shifted to the top of its byte, and the 32 top bits
// gathered (movemask): byte j of the mask holds pixels 8 j .. 8 j + 7 with
// the leftmost in bit 7. The rest of the row as the plain form.
__attribute__((target("avx2"))) static void PackAvx2(const uint8_t* Pixels, int64_t Count,
                                                     uint8_t* Planes, int64_t PlaneBytes) {
    const __m256i Reverse = _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8,
                                             7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
    int64_t i = 0;
    for (; i + 32 <= Count; i += 32) {
        const __m256i Block = _mm256_shuffle_epi8(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Pixels + i)), Reverse);
        // A 16-bit shift by at most 7 keeps each byte's top bit from its own byte.
        const uint32_t Bits[4] = {
            static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_slli_epi16(Block, 7))),
            static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_slli_epi16(Block, 6))),
            static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_slli_epi16(Block, 5))),
            static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_slli_epi16(Block, 4)))};
        for (int Plane = 0; Plane < 4; ++Plane) {
            uint8_t Bytes[4] = {
                static_cast<uint8_t>(Bits[Plane]), static_cast<uint8_t>(Bits[Plane] >> 8),
                static_cast<uint8_t>(Bits[Plane] >> 16), static_cast<uint8_t>(Bits[Plane] >> 24)};
            std::memcpy(Planes + Plane * PlaneBytes + i / 8, Bytes, 4);
        }
    }
    if (i < Count) PackPlain(Pixels + i, Count - i, Planes + i / 8, PlaneBytes);
}
#endif

// The form of the processor level in use.
static const Form<PackFunction> PackForms[] = {
    {SimdLevel::Portable, PackPlain},
#if defined(__x86_64__)
    {SimdLevel::Avx2, PackAvx2},
#endif
};
static PackFunction PackRow = PackPlain;
static void UsePackForms(SimdLevel Level) {
    PackRow = ChooseForm(PackForms, Level);
}
static KernelSetup PackSetup(UsePackForms);
} // namespace dialogkit

// Writes exactly ImageSize bytes (nothing when that is 0). Pixels of the
// region that lie off the screen are stored as colour 0. The clip is worked
// out once per row: a row wholly on the screen is packed straight from the
// framebuffer; of any other row only the on-screen columns are, from a
// copy padded with colour 0 to whole plane bytes.
void GetImage(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, void* Buffer) {
    RequireGraphics();
    int32_t Left = X1, Right = X2, Top = Y1, Bottom = Y2;
    if (Left > Right) std::swap(Left, Right);
    if (Top > Bottom) std::swap(Top, Bottom);
    int64_t Width = Right - Left + 1, Height = Bottom - Top + 1;
    uint16_t Size = PlanarSize(Width, Height);
    if (Size == 0 || Buffer == nullptr) return;
    uint8_t* Out = static_cast<uint8_t*>(Buffer);
    // Every byte of an on-screen row is written; the rest start as 0.
    const bool Inside = Left >= 0 && Right < ScreenWidth && Top >= 0 && Bottom < ScreenHeight;
    if (!Inside) std::memset(Out, 0, Size);
    Out[0] = static_cast<uint8_t>((Width - 1) & 0xFF);
    Out[1] = static_cast<uint8_t>((Width - 1) >> 8);
    Out[2] = static_cast<uint8_t>((Height - 1) & 0xFF);
    Out[3] = static_cast<uint8_t>((Height - 1) >> 8);
    const int64_t PlaneBytes = (Width + 7) / 8;
    // Image columns First..Last are on the screen; rows FirstRow..LastRow.
    const int64_t First = Left < 0 ? -int64_t{Left} : 0;
    const int64_t Last = Right >= ScreenWidth ? ScreenWidth - 1 - int64_t{Left} : Width - 1;
    const int64_t FirstRow = Top < 0 ? -int64_t{Top} : 0;
    const int64_t LastRow = Bottom >= ScreenHeight ? ScreenHeight - 1 - int64_t{Top} : Height - 1;
    if (First > Last) return;
    const uint8_t* Pixels = VideoFramebuffer();
    const PackFunction Pack = PackRow;
    // The on-screen columns widened to whole plane bytes: From..To - 1.
    const int64_t From = First / 8 * 8, To = (Last / 8 + 1) * 8;
    for (int64_t Row = FirstRow; Row <= LastRow; ++Row) {
        uint8_t* Planes = Out + ImageHeaderSize + Row * 4 * PlaneBytes;
        const uint8_t* Source = Pixels + (Top + Row) * ScreenWidth + Left;
        if (First == 0 && Last == Width - 1) {
            Pack(Source, Width, Planes, PlaneBytes);
            continue;
        }
        uint8_t Padded[ScreenWidth + 16] = {};
        std::memcpy(Padded + (First - From), Source + First, static_cast<size_t>(Last - First + 1));
        Pack(Padded, To - From, Planes + From / 8, PlaneBytes);
    }
}

namespace dialogkit {
// ---- unpacking a row from its four planes ----
// The eight pixels of one plane byte as a word, the leftmost pixel in the
// lowest byte: byte j is 1 where bit 7 - j of the plane byte is set.
static constexpr std::array<uint64_t, 256> PlaneSpread = [] {
    std::array<uint64_t, 256> Words{};
    for (unsigned Bits = 0; Bits < 256; ++Bits)
        for (int j = 0; j < 8; ++j)
            if (Bits & (0x80u >> j)) Words[Bits] |= uint64_t{1} << (8 * j);
    return Words;
}();

// Pixels Count pixels of the row whose planes start at Planes (each
// PlaneBytes long), beginning at image column First, written to Out.
static void UnpackRow(const uint8_t* Planes, int64_t PlaneBytes, int64_t First, int64_t Count,
                      uint8_t* Out) {
    int64_t Col = First;
    const int64_t End = First + Count;
    // Up to the next whole plane byte one pixel at a time, then eight a step.
    for (; Col < End && Col % 8 != 0; ++Col) {
        const int64_t Byte = Col / 8, Bit = 0x80 >> (Col % 8);
        uint8_t Colour = 0;
        for (int Plane = 0; Plane < 4; ++Plane)
            if (Planes[Plane * PlaneBytes + Byte] & Bit) Colour |= uint8_t(1 << Plane);
        *Out++ = Colour;
    }
    for (; Col + 8 <= End; Col += 8, Out += 8) {
        const int64_t Byte = Col / 8;
        uint64_t Word = PlaneSpread[Planes[Byte]] | PlaneSpread[Planes[PlaneBytes + Byte]] << 1 |
                        PlaneSpread[Planes[2 * PlaneBytes + Byte]] << 2 |
                        PlaneSpread[Planes[3 * PlaneBytes + Byte]] << 3;
        uint8_t Eight[8];
        for (int j = 0; j < 8; ++j) Eight[j] = static_cast<uint8_t>(Word >> (8 * j));
        std::memcpy(Out, Eight, 8);
    }
    for (; Col < End; ++Col) {
        const int64_t Byte = Col / 8, Bit = 0x80 >> (Col % 8);
        uint8_t Colour = 0;
        for (int Plane = 0; Plane < 4; ++Plane)
            if (Planes[Plane * PlaneBytes + Byte] & Bit) Colour |= uint8_t(1 << Plane);
        *Out++ = Colour;
    }
}
} // namespace dialogkit

// The image's top-left corner at (X, Y); its width and height come from its
// header. Only the part that lies on the screen is written; a null Buffer
// does nothing. Every pixel of the image replaces the one under it.
void PutImage(int16_t X, int16_t Y, const void* Buffer) {
    RequireGraphics();
    if (Buffer == nullptr) return;
    const uint8_t* In = static_cast<const uint8_t*>(Buffer);
    const int64_t Width = int64_t{In[0]} + 256 * In[1] + 1;
    const int64_t Height = int64_t{In[2]} + 256 * In[3] + 1;
    const int64_t PlaneBytes = (Width + 7) / 8;
    // Image columns First..Last and rows FirstRow..LastRow are on the screen.
    const int64_t First = X < 0 ? -int64_t{X} : 0;
    const int64_t Last = std::min<int64_t>(Width - 1, ScreenWidth - 1 - int64_t{X});
    const int64_t FirstRow = Y < 0 ? -int64_t{Y} : 0;
    const int64_t LastRow = std::min<int64_t>(Height - 1, ScreenHeight - 1 - int64_t{Y});
    if (First > Last || FirstRow > LastRow) return;
    uint8_t* Pixels = VideoFramebuffer();
    for (int64_t Row = FirstRow; Row <= LastRow; ++Row)
        UnpackRow(In + ImageHeaderSize + Row * 4 * PlaneBytes, PlaneBytes, First, Last - First + 1,
                  Pixels + (Y + Row) * ScreenWidth + X + First);
    VideoTouchedRows(Y + FirstRow, Y + LastRow);
}
