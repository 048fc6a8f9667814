// png_test.cpp - screenshots read back with libpng: indexed colour, four
// bits a pixel, 640 x 480, the device palette and one pixel per framebuffer
// pixel.
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include "tests/graphics/graph_fixture.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

// A decoded PNG file.
struct PngImage {
    png_uint_32 Width = 0, Height = 0;
    int BitDepth = 0, ColourType = 0, PaletteSize = 0;
    png_color Palette[256] = {};
    std::vector<uint8_t> Pixels;
};

// Reads a paletted PNG of 4 or 8 bits a pixel without any transformation,
// each pixel's index into one byte; false on error.
static bool ReadPng(const char* Path, PngImage& Image) {
    FILE* File = std::fopen(Path, "rb");
    if (File == nullptr) return false;
    png_structp Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop Info = png_create_info_struct(Png);
    if (setjmp(png_jmpbuf(Png))) {
        png_destroy_read_struct(&Png, &Info, nullptr);
        std::fclose(File);
        return false;
    }
    png_init_io(Png, File);
    png_read_info(Png, Info);
    Image.Width = png_get_image_width(Png, Info);
    Image.Height = png_get_image_height(Png, Info);
    Image.BitDepth = png_get_bit_depth(Png, Info);
    Image.ColourType = png_get_color_type(Png, Info);
    png_colorp Colours = nullptr;
    if (png_get_PLTE(Png, Info, &Colours, &Image.PaletteSize))
        for (int i = 0; i < Image.PaletteSize; ++i) Image.Palette[i] = Colours[i];
    const bool Depth = Image.BitDepth == 8 || Image.BitDepth == 4;
    if (Depth && Image.Width == ScreenWidth && Image.Height == ScreenHeight) {
        Image.Pixels.resize(size_t(ScreenWidth) * ScreenHeight);
        std::vector<uint8_t> Row(png_get_rowbytes(Png, Info));
        for (int y = 0; y < ScreenHeight; ++y) {
            png_read_row(Png, Row.data(), nullptr);
            for (int x = 0; x < ScreenWidth; ++x)
                Image.Pixels[size_t(y) * ScreenWidth + x] =
                    Image.BitDepth == 8 ? Row[x] : (Row[x / 2] >> (x % 2 ? 0 : 4)) & 15;
        }
        png_read_end(Png, nullptr);
    }
    png_destroy_read_struct(&Png, &Info, nullptr);
    std::fclose(File);
    return true;
}

// Shots in a row to one path, each of another random screen: every file
// holds its own screen (the encoder's state, kept from shot to shot, leaves
// nothing of the one before) and has the mode of a newly created file.
TEST_F(GraphTest, ScreenshotRoundTrip) {
    std::mt19937 Random(3);
    std::string Path = testing::TempDir() + "dialogkit-shot-" + std::to_string(getpid()) + ".png";
    const mode_t Mask = umask(0);
    umask(Mask);
    for (int Shot = 0; Shot < 3; ++Shot) {
        // Noise, then a screen of few colours, then noise again.
        for (int i = 0; i < ScreenWidth * ScreenHeight; ++i)
            VideoFramebuffer()[i] = uint8_t(Random() % (Shot == 1 ? 3 : 16));
        ASSERT_TRUE(VideoWritePng(Path.c_str()));
        struct stat Info;
        ASSERT_EQ(stat(Path.c_str(), &Info), 0);
        EXPECT_EQ(Info.st_mode & 0777, 0666 & ~Mask);
        PngImage Image;
        ASSERT_TRUE(ReadPng(Path.c_str(), Image));
        EXPECT_EQ(Image.Width, 640u);
        EXPECT_EQ(Image.Height, 480u);
        EXPECT_EQ(Image.BitDepth, 4);
        EXPECT_EQ(Image.ColourType, PNG_COLOR_TYPE_PALETTE);
        ASSERT_EQ(Image.PaletteSize, 16);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(Image.Palette[i].red, VideoPalette()[i][0]) << i;
            EXPECT_EQ(Image.Palette[i].green, VideoPalette()[i][1]) << i;
            EXPECT_EQ(Image.Palette[i].blue, VideoPalette()[i][2]) << i;
        }
        EXPECT_TRUE(Image.Pixels == Snapshot()) << "shot " << Shot;
    }
    std::remove(Path.c_str());
}

TEST_F(GraphTest, ScreenshotToAnUnwritablePathFails) {
    EXPECT_FALSE(VideoWritePng("/nonexistent-folder/shot.png"));
    EXPECT_FALSE(VideoWritePng(""));
    EXPECT_FALSE(VideoWritePng(testing::TempDir().c_str())); // a folder
    // A device that takes no data: false, and the device is left alone.
    EXPECT_FALSE(VideoWritePng("/dev/full"));
    struct stat Info;
    ASSERT_EQ(stat("/dev/full", &Info), 0);
    EXPECT_TRUE(S_ISCHR(Info.st_mode));
}

TEST_F(GraphTest, ScreenshotReplacesAnOldFileWholly) {
    std::string Path = testing::TempDir() + "dialogkit-old-" + std::to_string(getpid()) + ".png";
    FILE* Old = std::fopen(Path.c_str(), "wb");
    ASSERT_NE(Old, nullptr);
    std::fputs(std::string(400000, 'x').c_str(), Old); // longer than any screenshot
    std::fclose(Old);
    SetFillStyle(SolidFill, 4);
    Bar(0, 0, 639, 479);
    ASSERT_TRUE(VideoWritePng(Path.c_str()));
    PngImage Image;
    EXPECT_TRUE(ReadPng(Path.c_str(), Image));
    EXPECT_TRUE(Image.Pixels == Snapshot());
    struct stat Info;
    EXPECT_NE(stat((Path + ".tmp").c_str(), &Info), 0); // no temporary left behind
    std::remove(Path.c_str());
}
