// image_test.cpp - ImageSize and GetImage in the planar image format.
#include <random>

#include "tests/graphics/graph_fixture.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

TEST_F(GraphTest, ImageSizeOfRegions) {
    struct SizeCase {
        int X1, Y1, X2, Y2;
        uint16_t Size;
    };
    const SizeCase Cases[] = {
        {10, 20, 30, 40, 4 + 21 * 4 * 3},
        {30, 40, 10, 20, 4 + 21 * 4 * 3},
        {0, 0, 0, 0, 4 + 4},
        {0, 0, 7, 0, 4 + 4},
        {0, 0, 8, 1, 4 + 2 * 4 * 2},
        {0, 0, 639, 203, 4 + 204 * 4 * 80},
        {0, 0, 639, 204, 0},
        {0, 0, 639, 479, 0},
        {-32768, -32768, 32767, 32767, 0},
        {-100, -100, -91, -91, 4 + 10 * 4 * 2},
    };
    for (const SizeCase& C : Cases)
        EXPECT_EQ(ImageSize(int16_t(C.X1), int16_t(C.Y1), int16_t(C.X2), int16_t(C.Y2)), C.Size)
            << C.X1 << "," << C.Y1 << " " << C.X2 << "," << C.Y2;
}

// Decodes pixel (Col, Row) of an image in the documented format.
static int ImagePixel(const std::vector<uint8_t>& Image, int Col, int Row) {
    int Width = Image[0] + 256 * Image[1] + 1;
    int PlaneBytes = (Width + 7) / 8;
    const uint8_t* Planes = Image.data() + 4 + Row * 4 * PlaneBytes;
    int Colour = 0;
    for (int Plane = 0; Plane < 4; ++Plane)
        if (Planes[Plane * PlaneBytes + Col / 8] & (0x80 >> (Col % 8))) Colour |= 1 << Plane;
    return Colour;
}

// Captures a region into a guarded buffer; checks the bytes past the image
// stay untouched.
static std::vector<uint8_t> Capture(int X1, int Y1, int X2, int Y2) {
    uint16_t Size = ImageSize(int16_t(X1), int16_t(Y1), int16_t(X2), int16_t(Y2));
    std::vector<uint8_t> Buffer(Size + 64, 0xA5);
    GetImage(int16_t(X1), int16_t(Y1), int16_t(X2), int16_t(Y2), Buffer.data());
    for (size_t i = Size; i < Buffer.size(); ++i) EXPECT_EQ(Buffer[i], 0xA5) << "byte " << i;
    Buffer.resize(Size);
    return Buffer;
}

TEST_F(GraphTest, GetImageRoundTrip) {
    std::mt19937 Random(5);
    for (int i = 0; i < ScreenWidth * ScreenHeight; ++i)
        VideoFramebuffer()[i] = uint8_t(Random() % 16);
    const int Regions[][4] = {{10, 20, 30, 40}, {0, 0, 0, 0}, {5, 5, 12, 5}, {600, 400, 639, 479}};
    for (const auto& R : Regions) {
        std::vector<uint8_t> Image = Capture(R[0], R[1], R[2], R[3]);
        int Width = R[2] - R[0] + 1, Height = R[3] - R[1] + 1;
        ASSERT_EQ(Image[0] + 256 * Image[1], Width - 1);
        ASSERT_EQ(Image[2] + 256 * Image[3], Height - 1);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                ASSERT_EQ(ImagePixel(Image, x, y), Pixel(R[0] + x, R[1] + y)) << x << "," << y;
        // Padding bits past the last column are 0.
        int PlaneBytes = (Width + 7) / 8;
        for (int y = 0; y < Height; ++y)
            for (int x = Width; x < PlaneBytes * 8; ++x) ASSERT_EQ(ImagePixel(Image, x, y), 0);
    }
    // Corners in any order give the same image.
    EXPECT_EQ(Capture(30, 40, 10, 20), Capture(10, 20, 30, 40));
    EXPECT_EQ(Capture(30, 20, 10, 40), Capture(10, 20, 30, 40));
}

TEST_F(GraphTest, GetImagePartlyOffScreen) {
    SetFillStyle(SolidFill, 9);
    Bar(0, 0, 639, 479);
    std::vector<uint8_t> Image = Capture(-3, -2, 4, 5);
    ASSERT_EQ(Image.size(), 4u + 8 * 4 * 1);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(ImagePixel(Image, x, y), (x >= 3 && y >= 2) ? 9 : 0) << x << "," << y;
    Image = Capture(636, 477, 643, 484);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(ImagePixel(Image, x, y), (x <= 3 && y <= 2) ? 9 : 0) << x << "," << y;
    Image = Capture(-32768, -32768, -32768 + 20, -32768 + 20); // wholly off the screen
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x) EXPECT_EQ(ImagePixel(Image, x, y), 0);
}

TEST_F(GraphTest, GetImageOfTooLargeRegionWritesNothing) {
    std::vector<uint8_t> Buffer(64, 0x5A);
    GetImage(0, 0, 639, 479, Buffer.data());
    GetImage(-32768, -32768, 32767, 32767, Buffer.data());
    EXPECT_EQ(Buffer, std::vector<uint8_t>(64, 0x5A));
}

// The reference: the documented format written one pixel and one bit at a
// time, off-screen pixels as colour 0.
static std::vector<uint8_t> ReferenceImage(int X1, int Y1, int X2, int Y2) {
    int Left = std::min(X1, X2), Right = std::max(X1, X2);
    int Top = std::min(Y1, Y2), Bottom = std::max(Y1, Y2);
    int Width = Right - Left + 1, Height = Bottom - Top + 1, PlaneBytes = (Width + 7) / 8;
    std::vector<uint8_t> Image(4 + size_t(Height) * 4 * PlaneBytes, 0);
    Image[0] = uint8_t((Width - 1) & 0xFF);
    Image[1] = uint8_t((Width - 1) >> 8);
    Image[2] = uint8_t((Height - 1) & 0xFF);
    Image[3] = uint8_t((Height - 1) >> 8);
    for (int Row = 0; Row < Height; ++Row)
        for (int Col = 0; Col < Width; ++Col) {
            int X = Left + Col, Y = Top + Row;
            if (X < 0 || X >= ScreenWidth || Y < 0 || Y >= ScreenHeight) continue;
            for (int Plane = 0; Plane < 4; ++Plane)
                if (Pixel(X, Y) & (1 << Plane))
                    Image[4 + (size_t(Row) * 4 + Plane) * PlaneBytes + Col / 8] |=
                        uint8_t(0x80 >> (Col % 8));
        }
    return Image;
}

// The row packing at each processor level the host runs.
using ImagePackTest = GraphLevelTest<>;

// Random regions of every width up to 100 and wide ones, wholly on the
// screen and cut by each edge, over random bytes (indices above 15 too: only
// the low four bits count), against the reference; nothing past the image
// is written.
TEST_P(ImagePackTest, GetImageMatchesTheReferenceOnRandomRegions) {
    std::mt19937 Random(21);
    for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) VideoFramebuffer()[i] = uint8_t(Random());
    for (int n = 0; n < 600; ++n) {
        int Width = n < 400 ? n % 100 + 1 : int(Random() % 800) + 1;
        int Height = int(Random() % 9) + 1;
        int X1 = n % 3 == 0 ? int(Random() % (ScreenWidth - std::min(Width, ScreenWidth) + 1))
                            : int(Random() % (ScreenWidth + 2 * Width)) - Width;
        int Y1 = int(Random() % (ScreenHeight + 2 * Height)) - Height;
        int X2 = X1 + Width - 1, Y2 = Y1 + Height - 1;
        if (n % 2) std::swap(X1, X2);
        std::vector<uint8_t> Want = ReferenceImage(X1, Y1, X2, Y2);
        ASSERT_TRUE(Capture(X1, Y1, X2, Y2) == Want)
            << "region " << n << ": " << X1 << "," << Y1 << " " << X2 << "," << Y2;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ImagePackTest, ::testing::ValuesIn(SimdLevels), LevelTestName);

// PutImage against a pixel-by-pixel reference: random regions captured from
// one random picture are put at random places (wholly on the screen and cut
// by each edge) over another; every on-screen pixel of the image lands, no
// other pixel changes.
TEST_F(GraphTest, PutImagePutsBackWhatGetImageTook) {
    std::mt19937 Random(33);
    for (int n = 0; n < 300; ++n) {
        for (int i = 0; i < ScreenWidth * ScreenHeight; ++i)
            VideoFramebuffer()[i] = uint8_t(Random() % 16);
        int Width = n < 200 ? n % 70 + 1 : int(Random() % 640) + 1;
        int Height = int(Random() % 12) + 1;
        int X1 = int(Random() % (ScreenWidth - Width + 1)),
            Y1 = int(Random() % (ScreenHeight - Height + 1));
        std::vector<uint8_t> Image = Capture(X1, Y1, X1 + Width - 1, Y1 + Height - 1);
        std::vector<uint8_t> Source = Snapshot();
        for (int i = 0; i < ScreenWidth * ScreenHeight; ++i)
            VideoFramebuffer()[i] = uint8_t(Random() % 16);
        std::vector<uint8_t> Before = Snapshot();
        int X = int(Random() % (ScreenWidth + 2 * Width)) - Width;
        int Y = int(Random() % (ScreenHeight + 2 * Height)) - Height;
        PutImage(int16_t(X), int16_t(Y), Image.data());
        for (int y = 0; y < ScreenHeight; ++y)
            for (int x = 0; x < ScreenWidth; ++x) {
                bool Inside = x >= X && x < X + Width && y >= Y && y < Y + Height;
                uint8_t Want = Inside ? Source[(Y1 + y - Y) * ScreenWidth + X1 + x - X]
                                      : Before[y * ScreenWidth + x];
                ASSERT_EQ(Pixel(x, y), Want) << "case " << n << " at " << x << "," << y;
            }
    }
}

TEST_F(GraphTest, PutImageFarOffTheScreenOrWithoutBufferChangesNothing) {
    SetFillStyle(SolidFill, 9);
    Bar(0, 0, 639, 479);
    std::vector<uint8_t> Image = Capture(0, 0, 40, 40);
    Bar(0, 0, 639, 479);
    std::vector<uint8_t> Before = Snapshot();
    const int Places[][2] = {{-41, 0}, {0, -41},         {640, 0},
                             {0, 480}, {-32768, -32768}, {32767, 32767}};
    for (const auto& P : Places) PutImage(int16_t(P[0]), int16_t(P[1]), Image.data());
    PutImage(10, 10, nullptr);
    EXPECT_EQ(Snapshot(), Before);
}
