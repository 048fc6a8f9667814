// picture_test.cpp - dialogkit-check's PNG reader against files libpng
// writes in every colour type and depth, its writer read back by libpng,
// and the comparison with its difference pictures.
#include <png.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "check/compare.h"
#include "check/picture.h"

using namespace dialogkit;

namespace {
// One sample formula ties the PNG tests together: Value computes a sample, WriteWithLibpng stores
// the samples in a file of a given Form, and Expected derives from the same formula the colour the
// reader must return. The reading test compares the two pixel by pixel, and the refusal test
// damages or cuts short a file from the same writer. The writing test goes the other way, from a
// Picture through the project's writer to libpng. The comparison test needs no files and works on
// flat pictures from Filled.
constexpr int W = 13, H = 7; // odd sizes: partial bytes at the row ends

struct Form {
    // Depth is bits per sample, not per pixel: RGB at depth 16 takes 48 bits a pixel.
    int Type, Depth;
    bool Interlaced = false;
};

// The sample (0..2^Depth - 1) of channel C at (X, Y): a pattern that hits
// every value.
unsigned Value(int X, int Y, int C, int Depth) {
    const unsigned Max = (1u << Depth) - 1;
    // The unsigned product wraps modulo 2^32, and the mask keeps the low Depth bits after the
    // shift. For X = 1, Y = 0, C = 0 this gives 45 at depth 8 and 13 at depth 4.
    return (static_cast<unsigned>(X * 37 + Y * 11 + C * 101) * 2654435761u >> 7) & Max;
}

int Channels(int Type) {
    // A palette pixel is a single index, so it falls to the last case with plain grey.
    return Type == PNG_COLOR_TYPE_RGB          ? 3
           : Type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
           : Type == PNG_COLOR_TYPE_RGBA       ? 4
                                               : 1;
}

// The palette entry I and its alpha (the first 5 entries have one, all but
// the last of a smaller palette).
uint8_t PaletteColour(int I, int C) {
    // The cast keeps the low 8 bits, so large indexes wrap: entry 255 has 1785 for red, stored as
    // 249.
    return static_cast<uint8_t>(I * 7 + C * 50);
}
uint8_t PaletteAlpha(int I) {
    return I < 5 ? static_cast<uint8_t>(I * 40) : 255;
}
int AlphaEntries(int Depth) {
    // Gives 1, 3, 5 and 5 entries at depths 1, 2, 4 and 8. The list stays shorter than the
    // palette, so entries without a stored alpha, which PNG treats as opaque, exist at every
    // depth.
    return Depth <= 2 ? (1 << Depth) - 1 : 5;
}

// Writes the pattern with libpng in the form.
std::string WriteWithLibpng(const Form& F) {
    const std::string Path = ::testing::TempDir() + "picture_" + std::to_string(F.Type) + "_" +
                             std::to_string(F.Depth) + (F.Interlaced ? "i" : "") + ".png";
    std::FILE* File = std::fopen(Path.c_str(), "wb");
    png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop Info = png_create_info_struct(Png);
    png_init_io(Png, File);
    png_set_IHDR(Png, Info, W, H, F.Depth, F.Type,
                 F.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (F.Type == PNG_COLOR_TYPE_PALETTE) {
        std::vector<png_color> Palette(1u << F.Depth);
        png_byte Alpha[5];
        for (std::size_t I = 0; I < Palette.size(); ++I)
            Palette[I] = {PaletteColour(int(I), 0), PaletteColour(int(I), 1),
                          PaletteColour(int(I), 2)};
        for (int I = 0; I < 5; ++I) Alpha[I] = PaletteAlpha(I);
        png_set_PLTE(Png, Info, Palette.data(), static_cast<int>(Palette.size()));
        png_set_tRNS(Png, Info, Alpha, AlphaEntries(F.Depth), nullptr);
    }
    // Writes the chunks set in Info so far, so the palette and its alpha must be set before this
    // call.
    png_write_info(Png, Info);
    const int N = Channels(F.Type);
    // The bits of a row are rounded up to whole bytes: 13 one-bit samples need 2. The buffers must
    // start at zero because the packing below ORs samples into them.
    std::vector<std::vector<png_byte>> Rows(H,
                                            std::vector<png_byte>((W * N * F.Depth + 7) / 8 + 8));
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            for (int C = 0; C < N; ++C) {
                const unsigned V = Value(X, Y, C, F.Depth);
                // Samples are packed from the high bit down. At depth 4, grey pixel 1 starts at
                // bit 4, so its shift is 8 - 4 - 4 = 0 and it fills the low half of byte 0.
                const std::size_t Bit = static_cast<std::size_t>(X * N + C) * F.Depth;
                // PNG stores 16-bit samples high byte first. They need their own branch, since the
                // shift used for the smaller depths would be negative.
                if (F.Depth == 16) {
                    Rows[Y][Bit / 8] = static_cast<png_byte>(V >> 8);
                    Rows[Y][Bit / 8 + 1] = static_cast<png_byte>(V);
                } else {
                    Rows[Y][Bit / 8] |= static_cast<png_byte>(V << (8 - F.Depth - Bit % 8));
                }
            }
    std::vector<png_bytep> Pointers;
    for (auto& R : Rows) Pointers.push_back(R.data());
    png_write_image(Png, Pointers.data());
    png_write_end(Png, nullptr);
    png_destroy_write_struct(&Png, &Info);
    // libpng leaves the stream to the caller. Closing it flushes the buffered bytes, so a reader
    // given the returned path finds the whole file.
    std::fclose(File);
    return Path;
}

// What the reader should give at (X, Y), as 0xRRGGBBAA.
uint32_t Expected(const Form& F, int X, int Y) {
    const auto Eight = [&](int C) {
        const unsigned V = Value(X, Y, C, F.Depth);
        // Depth 16 keeps the high byte; smaller depths are stretched so that their maximum becomes
        // 255. At depth 4, 13 gives 13 * 255 / 15 = 221.
        return F.Depth == 16 ? V >> 8 : V * 255 / ((1u << F.Depth) - 1);
    };
    uint32_t R, G, B, A = 255;
    switch (F.Type) {
    case PNG_COLOR_TYPE_PALETTE: {
        // The index is used unscaled, unlike a grey sample of the same depth.
        const int I = static_cast<int>(Value(X, Y, 0, F.Depth));
        R = PaletteColour(I, 0), G = PaletteColour(I, 1), B = PaletteColour(I, 2);
        A = I < AlphaEntries(F.Depth) ? PaletteAlpha(I) : 255;
        break;
    }
    case PNG_COLOR_TYPE_GRAY:
        R = G = B = Eight(0);
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        R = G = B = Eight(0), A = Eight(1);
        break;
    case PNG_COLOR_TYPE_RGB:
        R = Eight(0), G = Eight(1), B = Eight(2);
        break;
    default:
        R = Eight(0), G = Eight(1), B = Eight(2), A = Eight(3);
        break;
    }
    return R << 24 | G << 16 | B << 8 | A;
}
} // namespace

// Every colour type at every depth it has reads as libpng wrote it.
TEST(PictureTest, ReadsEveryForm) {
    const Form Forms[] = {{PNG_COLOR_TYPE_GRAY, 1},        {PNG_COLOR_TYPE_GRAY, 2},
                          {PNG_COLOR_TYPE_GRAY, 4},        {PNG_COLOR_TYPE_GRAY, 8},
                          {PNG_COLOR_TYPE_GRAY, 16},       {PNG_COLOR_TYPE_PALETTE, 1},
                          {PNG_COLOR_TYPE_PALETTE, 2},     {PNG_COLOR_TYPE_PALETTE, 4},
                          {PNG_COLOR_TYPE_PALETTE, 8},     {PNG_COLOR_TYPE_RGB, 8},
                          {PNG_COLOR_TYPE_RGB, 16},        {PNG_COLOR_TYPE_GRAY_ALPHA, 8},
                          {PNG_COLOR_TYPE_GRAY_ALPHA, 16}, {PNG_COLOR_TYPE_RGBA, 8},
                          {PNG_COLOR_TYPE_RGBA, 16}};
    for (const Form& F : Forms) {
        Picture P;
        std::string Error;
        ASSERT_TRUE(ReadPicture(WriteWithLibpng(F), P, Error))
            << F.Type << "/" << F.Depth << ": " << Error;
        // The size is settled before the loops, which index the picture by W and H.
        ASSERT_EQ(P.Width, W);
        ASSERT_EQ(P.Height, H);
        for (int Y = 0; Y < H; ++Y)
            for (int X = 0; X < W; ++X)
                ASSERT_EQ(P.At(X, Y), Expected(F, X, Y))
                    << F.Type << "/" << F.Depth << " at " << X << "," << Y;
    }
}

// What the reader refuses, with a reason: interlaced, damaged, not a PNG.
TEST(PictureTest, RefusesWithAReason) {
    Picture P;
    std::string Error;
    EXPECT_FALSE(ReadPicture(WriteWithLibpng({PNG_COLOR_TYPE_RGB, 8, true}), P, Error));
    EXPECT_EQ(Error, "interlaced PNGs are not read");
    const std::string Path = WriteWithLibpng({PNG_COLOR_TYPE_RGB, 8});
    std::FILE* File = std::fopen(Path.c_str(), "rb");
    // Ample room: the image is 7 rows of 39 bytes plus a filter byte each, 280 bytes before
    // compression. The resize then trims the buffer to what was read, so offsets from its end are
    // offsets from the file's end.
    std::vector<uint8_t> Bytes(4096);
    Bytes.resize(std::fread(Bytes.data(), 1, Bytes.size(), File));
    std::fclose(File);
    std::vector<uint8_t> Damaged = Bytes;
    // The closing IEND chunk takes the last 12 bytes and the IDAT checksum the 4 before it, so 20
    // from the end lies in the last 4 bytes of IDAT data. The flipped bit no longer matches the
    // checksum.
    Damaged[Damaged.size() - 20] ^= 1; // in the image data
    EXPECT_FALSE(DecodePicture(Damaged, P, Error));
    EXPECT_EQ(Error.rfind("damaged chunk IDAT", 0), 0u) << Error;
    // The signature and IHDR take 8 + 25 = 33 bytes, so 40 leaves 7 of the 8 bytes that hold the
    // next chunk's length and type.
    EXPECT_FALSE(DecodePicture({Bytes.begin(), Bytes.begin() + 40}, P, Error));
    EXPECT_EQ(Error, "the file ends early");
    EXPECT_FALSE(DecodePicture({'G', 'I', 'F', '8', '9', 'a', 0, 0}, P, Error));
    EXPECT_EQ(Error, "not a PNG file");
    EXPECT_FALSE(ReadPicture(::testing::TempDir() + "no-such.png", P, Error));
}

// Its own writer's files, read back by libpng, hold the picture.
TEST(PictureTest, WritesWhatLibpngReads) {
    Picture P;
    P.Width = W, P.Height = H;
    P.Rgba.assign(W * H * 4, 0);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            P.Set(X, Y, uint8_t(Value(X, Y, 0, 8)), uint8_t(Value(X, Y, 1, 8)),
                  uint8_t(Value(X, Y, 2, 8)));
    const std::string Path = ::testing::TempDir() + "picture_written.png";
    std::string Error;
    ASSERT_TRUE(WritePicture(Path, P, Error)) << Error;
    png_image Image{};
    Image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&Image, Path.c_str()));
    // Set between the two calls: the first fills in the file's own format, and PNG_IMAGE_SIZE
    // below depends on this one. RGBA gives the byte order of P.Rgba, so the vectors compare
    // directly.
    Image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> Read(PNG_IMAGE_SIZE(Image));
    ASSERT_TRUE(png_image_finish_read(&Image, nullptr, Read.data(), 0, nullptr));
    EXPECT_EQ(Read, P.Rgba);
}

namespace {
Picture Filled(int Width, int Height, uint8_t R, uint8_t G, uint8_t B) {
    Picture P;
    P.Width = Width, P.Height = Height;
    P.Rgba.assign(static_cast<std::size_t>(Width) * Height * 4, 255);
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X) P.Set(X, Y, R, G, B);
    return P;
}
} // namespace

// The count and the rectangle of the changed pixels; the difference marks
// exactly them, dims the rest; the side-by-side holds all three.
TEST(PictureTest, ComparesAndShowsTheDifference) {
    const Picture Expected = Filled(10, 8, 0, 0, 170);
    Picture Actual = Expected;
    EXPECT_EQ(ComparePictures(Expected, Actual).Pixels, 0u);
    Actual.Set(2, 3, 255, 0, 0);
    // Blue goes from 170 to 171: a difference of one step in one channel must count as a changed
    // pixel.
    Actual.Set(7, 5, 0, 0, 171);
    const Difference D = ComparePictures(Expected, Actual);
    EXPECT_EQ(D.Pixels, 2u);
    EXPECT_EQ(std::tie(D.X1, D.Y1, D.X2, D.Y2), std::make_tuple(2, 3, 7, 5));
    const Picture Diff = DiffPicture(Expected, Actual);
    for (int Y = 0; Y < 8; ++Y)
        for (int X = 0; X < 10; ++X) {
            const bool Changed = (X == 2 && Y == 3) || (X == 7 && Y == 5);
            EXPECT_EQ(Diff.At(X, Y), Changed ? 0xFF00FFFFu : 0x060606FFu) << X << "," << Y;
        }
    const Picture Side = SideBySide(Expected, Actual, Diff);
    // Three pictures 10 wide with two gaps of 8 make 46. The actual picture starts at 18 and the
    // difference at 36, while column 12 falls in the first grey gap.
    EXPECT_EQ(Side.Width, 3 * 10 + 2 * 8);
    EXPECT_EQ(Side.At(18 + 2, 3), Actual.At(2, 3));
    EXPECT_EQ(Side.At(36 + 7, 5), 0xFF00FFFFu);
    EXPECT_EQ(Side.At(12, 0), 0x808080FFu);
    // Of different sizes, what only one picture has differs.
    const Difference Wider = ComparePictures(Expected, Filled(12, 6, 0, 0, 170));
    // The wider picture adds 2 columns over 6 rows, the taller one 10 columns over 2 rows: 32
    // pixels. The 2 by 2 corner that neither picture covers is not counted, though the rectangle
    // below spans it.
    EXPECT_EQ(Wider.Pixels, 2u * 6 + 10u * 2);
    EXPECT_EQ(std::tie(Wider.X1, Wider.Y1, Wider.X2, Wider.Y2), std::make_tuple(0, 0, 11, 7));
    EXPECT_EQ(DiffPicture(Expected, Filled(12, 6, 0, 0, 170)).Width, 12);
}
