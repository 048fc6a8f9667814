// primitives_test.cpp - defaults, lines, rectangles, bars, colours, clearing
// and the change counter, pixel by pixel.
#include <cstring>
#include <random>
#include <set>
#include <utility>

#include "graphics/paint.h"
#include "tests/graphics/graph_fixture.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

using PixelSet = std::set<std::pair<int, int>>;

// Every pixel of a colour on the screen.
static PixelSet PixelsOf(uint8_t Colour) {
    PixelSet S;
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            if (Pixel(x, y) == Colour) S.insert({x, y});
    return S;
}

TEST_F(GraphTest, InitGraphSetsTheDefaultsAndClearsTheScreen) {
    EXPECT_EQ(GetColor(), 15);
    EXPECT_EQ(CountColour(0), ScreenWidth * ScreenHeight);
    // Fill solid white.
    Bar(0, 0, 1, 0);
    EXPECT_EQ(Pixel(0, 0), 15);
    EXPECT_EQ(Pixel(1, 0), 15);
    // Change every setting and dirty the screen; a new InitGraph resets all.
    SetColor(4);
    SetFillStyle(0, 3);
    SetTextStyle(0, 0, 3);
    SetTextJustify(1, 1);
    Bar(0, 0, 639, 479);
    int16_t Driver = Vga16Driver, Mode = Vga640x480;
    InitGraph(Driver, Mode, DIALOGKIT_DRIVER_DIR);
    ASSERT_EQ(GraphResult(), GraphOk);
    EXPECT_EQ(GetColor(), 15);
    EXPECT_EQ(CountColour(0), ScreenWidth * ScreenHeight);
    // Text: left/top at size 1, so "I" lies within (0, 0)-(7, 7).
    OutTextXY(0, 0, "I");
    Box B;
    ASSERT_TRUE(BoundingBox(15, B));
    EXPECT_GE(B.X1, 0);
    EXPECT_LE(B.X2, 7);
    EXPECT_GE(B.Y1, 0);
    EXPECT_LE(B.Y2, 7);
}

// ---- lines ----
struct LineCase {
    const char* Name;
    int X1, Y1, X2, Y2;
    PixelSet Expected;
};

TEST_F(GraphTest, LinesDrawBothEndPointsAndClip) {
    const LineCase Cases[] = {
        {"point", 5, 5, 5, 5, {{5, 5}}},
        {"horizontal", 3, 4, 7, 4, {{3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}}},
        {"horizontal reversed", 7, 4, 3, 4, {{3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}}},
        {"vertical", 2, 1, 2, 4, {{2, 1}, {2, 2}, {2, 3}, {2, 4}}},
        {"diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"anti-diagonal", 3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
        {"shallow", 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {"shallow reversed", 4, 2, 0, 0, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {"steep", 0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {"clipped left", -3, 10, 2, 10, {{0, 10}, {1, 10}, {2, 10}}},
        {"clipped right", 637, 10, 700, 10, {{637, 10}, {638, 10}, {639, 10}}},
        {"clipped corner", -2, -2, 1, 1, {{0, 0}, {1, 1}}},
        {"clipped bottom", 5, 477, 5, 900, {{5, 477}, {5, 478}, {5, 479}}},
        {"off screen", -10, -10, -1, -5, {}},
        {"extreme off screen", 32767, 32767, 32767, -32768, {}},
    };
    for (const LineCase& C : Cases) {
        ClearDevice();
        SetColor(9);
        Line(static_cast<int16_t>(C.X1), static_cast<int16_t>(C.Y1), static_cast<int16_t>(C.X2),
             static_cast<int16_t>(C.Y2));
        EXPECT_EQ(PixelsOf(9), C.Expected) << C.Name;
        EXPECT_EQ(CountColour(0), ScreenWidth * ScreenHeight - int(C.Expected.size())) << C.Name;
    }
}

// The pixels of a line from end to end on an unbounded plane, by the
// library's rule (nearest pixel, ties away from the start at the smaller
// major coordinate), kept where they fall on the screen.
static PixelSet ReferenceLine(int X1, int Y1, int X2, int Y2) {
    PixelSet S;
    int Dx = std::abs(X2 - X1), Dy = std::abs(Y2 - Y1);
    bool XMajor = Dx >= Dy;
    int A1 = XMajor ? X1 : Y1, B1 = XMajor ? Y1 : X1, A2 = XMajor ? X2 : Y2, B2 = XMajor ? Y2 : X2;
    if (A1 > A2) {
        std::swap(A1, A2);
        std::swap(B1, B2);
    }
    int Major = A2 - A1, Minor = std::abs(B2 - B1), Step = B2 >= B1 ? 1 : -1;
    for (int i = 0; i <= Major; ++i) {
        int Off = Major == 0 ? 0 : static_cast<int>((2LL * i * Minor + Major) / (2LL * Major));
        int A = A1 + i, B = B1 + Step * Off;
        int X = XMajor ? A : B, Y = XMajor ? B : A;
        if (X >= 0 && X < ScreenWidth && Y >= 0 && Y < ScreenHeight) S.insert({X, Y});
    }
    return S;
}

TEST_F(GraphTest, LinesAtTheSixteenBitExtremes) {
    SetColor(2);
    Line(-32768, -32768, 32767, 32767); // the main diagonal of the screen
    PixelSet Diagonal;
    for (int i = 0; i < ScreenHeight; ++i) Diagonal.insert({i, i});
    EXPECT_EQ(PixelsOf(2), Diagonal);
    ClearDevice();
    Line(-32768, 0, 32767, 0);
    Line(0, 32767, 0, -32768);
    EXPECT_EQ(CountColour(2), ScreenWidth + ScreenHeight - 1);
    // Long lines that cross the screen at a slant.
    const int Extremes[][4] = {{0, -32768, 639, 32767},
                               {-32768, 32767, 32767, -32768 + 400},
                               {32767, 100, -32768, 300},
                               {-32768, -32768, 32767, -32768}};
    for (const auto& E : Extremes) {
        ClearDevice();
        Line(int16_t(E[0]), int16_t(E[1]), int16_t(E[2]), int16_t(E[3]));
        PixelSet Expected = ReferenceLine(E[0], E[1], E[2], E[3]);
        EXPECT_EQ(PixelsOf(2), Expected) << E[0] << "," << E[1] << " " << E[2] << "," << E[3];
    }
}

TEST_F(GraphTest, ClippedLinesMatchTheUnclippedWalk) {
    std::mt19937 Random(7);
    std::uniform_int_distribution<int> Coord(-1500, 2000);
    SetColor(5);
    for (int n = 0; n < 300; ++n) {
        int X1 = Coord(Random), Y1 = Coord(Random), X2 = Coord(Random), Y2 = Coord(Random);
        ClearDevice();
        Line(int16_t(X1), int16_t(Y1), int16_t(X2), int16_t(Y2));
        ASSERT_EQ(PixelsOf(5), ReferenceLine(X1, Y1, X2, Y2))
            << X1 << "," << Y1 << " " << X2 << "," << Y2;
    }
}

TEST_F(GraphTest, OnScreenLinesAreConnectedWithBothEnds) {
    std::mt19937 Random(11);
    SetColor(14);
    for (int n = 0; n < 200; ++n) {
        int X1 = int(Random() % 640), Y1 = int(Random() % 480);
        int X2 = int(Random() % 640), Y2 = int(Random() % 480);
        ClearDevice();
        Line(int16_t(X1), int16_t(Y1), int16_t(X2), int16_t(Y2));
        EXPECT_EQ(Pixel(X1, Y1), 14);
        EXPECT_EQ(Pixel(X2, Y2), 14);
        EXPECT_EQ(CountColour(14), std::max(std::abs(X2 - X1), std::abs(Y2 - Y1)) + 1);
    }
}

// ---- rectangles and bars ----
TEST_F(GraphTest, RectangleIsInclusiveInAnyCornerOrder) {
    const char* Expected = "000000\n"
                           "0CCCC0\n"
                           "0C00C0\n"
                           "0CCCC0\n"
                           "000000\n";
    const int Corners[][4] = {{10, 10, 13, 12}, {13, 12, 10, 10}, {13, 10, 10, 12}};
    for (const auto& C : Corners) {
        ClearDevice();
        SetColor(12);
        Rectangle(int16_t(C[0]), int16_t(C[1]), int16_t(C[2]), int16_t(C[3]));
        EXPECT_EQ(Area(9, 9, 14, 13), Expected);
        EXPECT_EQ(CountColour(12), 10);
    }
}

TEST_F(GraphTest, RectangleClipsEachSide) {
    SetColor(7);
    Rectangle(-5, -5, 3, 2); // only the right and bottom sides show
    PixelSet Expected;
    for (int y = 0; y <= 2; ++y) Expected.insert({3, y});
    for (int x = 0; x <= 3; ++x) Expected.insert({x, 2});
    EXPECT_EQ(PixelsOf(7), Expected);
    ClearDevice();
    Rectangle(-32768, -32768, 32767, 32767); // every side off the screen
    EXPECT_EQ(CountColour(7), 0);
    Rectangle(0, 0, 639, 479);
    EXPECT_EQ(CountColour(7), 2 * 640 + 2 * 478);
    EXPECT_EQ(Pixel(639, 479), 7);
    EXPECT_EQ(Pixel(1, 1), 0);
}

TEST_F(GraphTest, BarFillsInclusiveClippedAndNormalised) {
    struct BarCase {
        int X1, Y1, X2, Y2, Count;
    };
    const BarCase Cases[] = {{2, 3, 4, 7, 3 * 5},
                             {4, 7, 2, 3, 3 * 5},
                             {-10, -10, 1, 1, 4},
                             {638, 478, 900, 900, 4},
                             {-32768, -32768, 32767, 32767, 640 * 480},
                             {700, 0, 800, 10, 0}};
    SetFillStyle(SolidFill, 6);
    for (const BarCase& C : Cases) {
        ClearDevice();
        Bar(int16_t(C.X1), int16_t(C.Y1), int16_t(C.X2), int16_t(C.Y2));
        EXPECT_EQ(CountColour(6), C.Count) << C.X1 << "," << C.Y1 << " " << C.X2 << "," << C.Y2;
    }
    ClearDevice();
    Bar(2, 3, 4, 7);
    EXPECT_EQ(Area(1, 2, 5, 8), "00000\n06660\n06660\n06660\n06660\n06660\n00000\n");
}

// Bars of every width from 1 to 80 and some wide ones, at random places
// (partly off each edge too) over a random picture, against a plain
// pixel-by-pixel reference: exactly the clipped rectangle changes.
TEST_F(GraphTest, BarsMatchAPixelByPixelReference) {
    std::mt19937 Random(11);
    for (int i = 0; i < ScreenWidth * ScreenHeight; ++i)
        VideoFramebuffer()[i] = uint8_t(Random() % 16);
    std::vector<uint8_t> Expected = Snapshot();
    for (int n = 0; n < 400; ++n) {
        int Width = n < 320 ? n % 80 + 1 : int(Random() % 700) + 1;
        int Height = int(Random() % 12) + 1;
        int X1 = int(Random() % (ScreenWidth + 2 * Width)) - Width;
        int Y1 = int(Random() % (ScreenHeight + 2 * Height)) - Height;
        int X2 = X1 + Width - 1, Y2 = Y1 + Height - 1;
        uint8_t Colour = uint8_t(Random() % 16);
        for (int y = std::max(Y1, 0); y <= std::min(Y2, ScreenHeight - 1); ++y)
            for (int x = std::max(X1, 0); x <= std::min(X2, ScreenWidth - 1); ++x)
                Expected[size_t(y) * ScreenWidth + x] = Colour;
        SetFillStyle(SolidFill, Colour);
        if (n % 2) std::swap(X1, X2); // corners in either order
        Bar(int16_t(X1), int16_t(Y1), int16_t(X2), int16_t(Y2));
        ASSERT_TRUE(Snapshot() == Expected)
            << "bar " << n << ": " << X1 << "," << Y1 << " " << X2 << "," << Y2;
    }
}

// The painter of long stretches (whole rows, the cleared screen) at each
// processor level against memset: every start within two cache lines,
// lengths about its block sizes and whole screens; nothing outside the
// stretch changes.
using StretchTest = GraphLevelTest<>;
TEST_P(StretchTest, StretchesMatchMemset) {
    std::mt19937 Random(5);
    std::vector<uint8_t> Expected(size_t(ScreenWidth) * ScreenHeight);
    for (uint8_t& P : Expected) P = uint8_t(Random() % 16);
    std::memcpy(VideoFramebuffer(), Expected.data(), Expected.size());
    for (size_t Start = 0; Start < 128; Start += 3) {
        for (size_t Count : {1, 31, 32, 33, 63, 64, 65, 127, 128, 129, 200, 640, 4099}) {
            const uint8_t Colour = uint8_t(Random() % 16);
            std::memset(Expected.data() + Start, Colour, Count);
            PaintStretch(VideoFramebuffer() + Start, Count, Colour);
            ASSERT_TRUE(Snapshot() == Expected) << "start " << Start << " count " << Count;
        }
    }
    PaintStretch(VideoFramebuffer(), Expected.size(), 9);
    std::memset(Expected.data(), 9, Expected.size());
    EXPECT_TRUE(Snapshot() == Expected);
}
INSTANTIATE_TEST_SUITE_P(Levels, StretchTest, ::testing::ValuesIn(SimdLevels), LevelTestName);

TEST_F(GraphTest, FillPatternsAndColourNumbers) {
    Bar(0, 0, 9, 0); // white
    SetFillStyle(EmptyFill, 5);
    Bar(0, 0, 4, 0); // the empty pattern paints the background colour
    EXPECT_EQ(Area(0, 0, 9, 0), "00000FFFFF\n");
    SetFillStyle(7, 5); // other patterns paint solid
    Bar(0, 0, 1, 0);
    EXPECT_EQ(Pixel(0, 0), 5);
    SetFillStyle(SolidFill, 16 + 3); // colour numbers keep their low 4 bits
    Bar(0, 0, 0, 0);
    EXPECT_EQ(Pixel(0, 0), 3);
    SetColor(0xFFF2);
    EXPECT_EQ(GetColor(), 2);
    Line(0, 1, 0, 1);
    EXPECT_EQ(Pixel(0, 1), 2);
}

TEST_F(GraphTest, ClearingKeepsTheSettings) {
    SetFillStyle(SolidFill, 4);
    SetColor(9);
    Bar(0, 0, 639, 479);
    ClearViewPort();
    EXPECT_EQ(CountColour(0), ScreenWidth * ScreenHeight);
    Bar(0, 0, 0, 0);
    EXPECT_EQ(Pixel(0, 0), 4);
    ClearDevice();
    EXPECT_EQ(CountColour(0), ScreenWidth * ScreenHeight);
    EXPECT_EQ(GetColor(), 9);
}

TEST_F(GraphTest, ReadBacks) {
    SetPixel(639, 479, 11);
    EXPECT_EQ(GetPixel(639, 479), 11);
    EXPECT_EQ(GetPixel(-1, 0), 0);
    EXPECT_EQ(GetPixel(640, 0), 0);
    EXPECT_EQ(GetPixel(0, 480), 0);
    EXPECT_EQ(GetPixel(-32768, 32767), 0);
}

TEST_F(GraphTest, ChangeCounterCountsOperationsThatDraw) {
    uint32_t Start = VideoChangeCount();
    SetColor(3);
    SetFillStyle(SolidFill, 3);
    SetTextJustify(0, 2);
    EXPECT_EQ(VideoChangeCount(), Start); // settings draw nothing
    Line(0, 0, 639, 479);
    EXPECT_EQ(VideoChangeCount(), Start + 1);
    Bar(0, 0, 639, 479);
    Rectangle(1, 1, 5, 5);
    OutTextXY(0, 0, "Hi");
    ClearDevice();
    EXPECT_EQ(VideoChangeCount(), Start + 5);
    Line(-5, -5, -1, -1); // wholly clipped
    Bar(700, 0, 800, 5);
    OutTextXY(-100, -100, "x");
    EXPECT_EQ(VideoChangeCount(), Start + 5);
}

// The band of changed rows a drawing operation reports holds every row
// whose pixels it changed, and no more than the rows it could have drawn on
// (clipped to the screen): what a presentation sends is then all that
// changed.
TEST_F(GraphTest, ChangedRowsHoldEveryChangedRow) {
    struct Case {
        const char* Name;
        void (*Draw)();
        int Top, Bottom; // the band reported
    };
    const Case Cases[] = {
        {"line", [] { Line(10, 300, 200, 40); }, 40, 300},
        {"line off the top", [] { Line(5, -50, 5, 20); }, 0, 20},
        {"rectangle", [] { Rectangle(50, 60, 90, 70); }, 60, 70},
        {"bar below the screen", [] { Bar(0, 470, 30, 900); }, 470, 479},
        {"text", [] { OutTextXY(100, 200, "Hi"); }, 200, 207},
        {"centred text",
         [] {
             SetTextJustify(CenterText, CenterText);
             OutTextXY(320, 10, "Hi");
         },
         6, 13},
        {"clear", [] { ClearDevice(); }, 0, 479},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        SetTextJustify(LeftText, TopText);
        SetColor(15);
        SetFillStyle(SolidFill, 14);
        Bar(0, 0, 639, 479);
        int Top = -1, Bottom = -1;
        VideoTakeChangedRows(Top, Bottom);
        EXPECT_FALSE(VideoTakeChangedRows(Top, Bottom)); // taken: none left
        std::vector<uint8_t> Before(VideoFramebuffer(),
                                    VideoFramebuffer() + ScreenWidth * ScreenHeight);
        C.Draw();
        ASSERT_TRUE(VideoTakeChangedRows(Top, Bottom));
        EXPECT_EQ(Top, C.Top);
        EXPECT_EQ(Bottom, C.Bottom);
        for (int Y = 0; Y < ScreenHeight; ++Y) {
            if (Y >= Top && Y <= Bottom) continue;
            EXPECT_TRUE(std::equal(Before.begin() + Y * ScreenWidth,
                                   Before.begin() + (Y + 1) * ScreenWidth,
                                   VideoFramebuffer() + Y * ScreenWidth))
                << "row " << Y << " changed outside the band";
        }
    }
    // Nothing drawn (wholly clipped): no band.
    int Top = 0, Bottom = 0;
    VideoTakeChangedRows(Top, Bottom);
    Bar(700, 0, 800, 5);
    EXPECT_FALSE(VideoTakeChangedRows(Top, Bottom));
}
