// picture.h - pictures as dialogkit-check handles them: RGBA, 8 bits a
// channel, read from any non-interlaced PNG and written as RGB PNGs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace dialogkit {
struct Picture {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Rgba; // Width * Height * 4 bytes, row by row

    uint32_t At(int X, int Y) const; // 0xRRGGBBAA
    void Set(int X, int Y, uint8_t R, uint8_t G, uint8_t B);
};

// Reads a PNG file of any colour type and bit depth (16-bit channels cut to
// their high byte). False, with Error saying why, when the file cannot be
// read, is not a PNG, is damaged (a chunk's CRC, the image data) or
// interlaced.
bool ReadPicture(const std::string& Path, Picture& Out, std::string& Error);
// Decodes PNG bytes; as ReadPicture.
bool DecodePicture(const std::vector<uint8_t>& Bytes, Picture& Out, std::string& Error);
// Writes the picture as an 8-bit RGB PNG (its alpha left out). False, with
// Error, when the file cannot be written.
bool WritePicture(const std::string& Path, const Picture& Picture, std::string& Error);
} // namespace dialogkit
