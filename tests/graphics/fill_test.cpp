// fill_test.cpp - FloodFill: what stops it, what it passes through, the
// seeds that fill nothing, and each way of the fill at each processor level
// against a plain reference fill on random pictures.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>

#include "graphics/fill.h"
#include "tests/graphics/graph_fixture.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

// The reference: pixel by pixel from a plain stack, 4-connected, every
// pixel not of Border, painted in Colour. Plain arrays keep it quick in
// unoptimised sanitizer builds; each pixel is pushed at most once.
static void ReferenceFill(std::vector<uint8_t>& Screen, int X, int Y, uint8_t Border,
                          uint8_t Colour) {
    if (X < 0 || X >= ScreenWidth || Y < 0 || Y >= ScreenHeight) return;
    uint8_t* Pixels = Screen.data();
    if (Pixels[Y * ScreenWidth + X] == Border) return;
    constexpr int Size = ScreenWidth * ScreenHeight;
    static uint8_t Seen[Size];
    static int Stack[Size];
    std::memset(Seen, 0, sizeof Seen);
    int Top = 0;
    Stack[Top++] = Y * ScreenWidth + X;
    Seen[Y * ScreenWidth + X] = 1;
    while (Top > 0) {
        int P = Stack[--Top];
        Pixels[P] = Colour;
        int Px = P % ScreenWidth;
        int Next[4] = {Px > 0 ? P - 1 : -1, Px < ScreenWidth - 1 ? P + 1 : -1,
                       P >= ScreenWidth ? P - ScreenWidth : -1,
                       P < Size - ScreenWidth ? P + ScreenWidth : -1};
        for (int Q : Next) {
            if (Q < 0 || Seen[Q] || Pixels[Q] == Border) continue;
            Seen[Q] = 1;
            Stack[Top++] = Q;
        }
    }
}

TEST_F(GraphTest, ClosedOutlineStopsTheFill) {
    SetColor(7);
    Rectangle(100, 100, 200, 150);
    SetFillStyle(SolidFill, 3);
    FloodFill(150, 120, 7);
    EXPECT_EQ(CountColour(3), 99 * 49);
    EXPECT_EQ(Pixel(101, 101), 3);
    EXPECT_EQ(Pixel(199, 149), 3);
    EXPECT_EQ(Pixel(100, 100), 7);
    EXPECT_EQ(Pixel(99, 120), 0);
    EXPECT_EQ(Pixel(201, 120), 0);
}

TEST_F(GraphTest, GapInTheOutlineLeaks) {
    SetColor(7);
    Rectangle(100, 100, 200, 150);
    SetColor(0);
    Line(200, 120, 200, 120); // one-pixel gap in the right side
    SetFillStyle(SolidFill, 3);
    FloodFill(150, 120, 7);
    EXPECT_EQ(CountColour(3), ScreenWidth * ScreenHeight - (2 * 101 + 2 * 49 - 1));
    EXPECT_EQ(Pixel(0, 0), 3);
    EXPECT_EQ(Pixel(639, 479), 3);
}

TEST_F(GraphTest, DiagonalStepsDoNotLetTheFillThrough) {
    // A diagonal line closes a corner: 4-connected fill must not cross it.
    SetColor(2);
    Line(0, 10, 10, 0);
    SetFillStyle(SolidFill, 5);
    FloodFill(1, 1, 2);
    EXPECT_EQ(Pixel(0, 0), 5);
    EXPECT_EQ(Pixel(8, 8), 0);
    EXPECT_EQ(CountColour(5), 55); // the triangle x + y < 10
}

TEST_F(GraphTest, PixelsOfTheFillColourDoNotStopIt) {
    SetColor(7);
    Rectangle(10, 10, 60, 40);
    SetColor(3);
    Line(11, 25, 59, 25);      // fill colour right across the seed row
    Line(35, 11, 35, 39);      // and across the column
    Rectangle(20, 15, 30, 20); // a closed ring of the fill colour
    SetFillStyle(SolidFill, 3);
    FloodFill(40, 30, 7);
    EXPECT_EQ(CountColour(3), 49 * 29);
    EXPECT_EQ(Pixel(25, 17), 3); // inside the ring
    EXPECT_EQ(CountColour(7), 2 * 51 + 2 * 29);
}

TEST_F(GraphTest, SeedsThatFillNothing) {
    SetColor(7);
    Rectangle(10, 10, 20, 20);
    SetFillStyle(SolidFill, 4);
    std::vector<uint8_t> Before = Snapshot();
    uint32_t Changes = VideoChangeCount();
    FloodFill(10, 15, 7); // on the border
    FloodFill(-1, 15, 0);
    FloodFill(640, 15, 0);
    FloodFill(5, 480, 0);
    FloodFill(-32768, 32767, 0);
    EXPECT_EQ(Snapshot(), Before);
    EXPECT_EQ(VideoChangeCount(), Changes);
}

TEST_F(GraphTest, WholeScreenFillReachesBothCorners) {
    SetFillStyle(SolidFill, 1);
    FloodFill(20, 20, 2);
    EXPECT_EQ(CountColour(1), ScreenWidth * ScreenHeight);
    // Seeds at the corners and with a border colour above 15 (low 4 bits).
    SetFillStyle(SolidFill, 6);
    FloodFill(639, 479, 16 + 14);
    EXPECT_EQ(CountColour(6), ScreenWidth * ScreenHeight);
    SetFillStyle(EmptyFill, 6);
    FloodFill(0, 0, 14);
    EXPECT_EQ(CountColour(0), ScreenWidth * ScreenHeight);
}

TEST_F(GraphTest, FillInTheBorderColourStillEnds) {
    SetColor(7);
    Rectangle(10, 10, 20, 20);
    SetFillStyle(SolidFill, 7);
    FloodFill(15, 15, 7);
    EXPECT_EQ(CountColour(7), 11 * 11);
}

// Random pictures of outlines, lines, bars and loose pixels, in a few colours
// so that border, fill colour and others all meet.
static void RandomPicture(std::mt19937& Random) {
    ClearDevice();
    auto Colour = [&] { return uint16_t(Random() % 4); };
    auto X = [&] { return int16_t(int(Random() % 700) - 30); };
    auto Y = [&] { return int16_t(int(Random() % 540) - 30); };
    int Shapes = int(Random() % 60);
    for (int i = 0; i < Shapes; ++i) {
        SetColor(Colour());
        switch (Random() % 4) {
        case 0:
            Rectangle(X(), Y(), X(), Y());
            break;
        case 1:
            Line(X(), Y(), X(), Y());
            break;
        case 2:
            SetFillStyle(SolidFill, Colour());
            Bar(X(), Y(), int16_t(X() / 8), int16_t(Y() / 8));
            break;
        default:
            for (int k = 0; k < 500; ++k)
                SetPixel(int(Random() % 640), int(Random() % 480), uint8_t(Colour()));
        }
    }
}

// Every form of the fill: each way (runs alone, row masks alone, and the
// choice by the seed row that FloodFill makes) at each processor level the
// host runs, set by the one switch.
struct FillForm {
    SimdLevel Level;
    FillWay Way;
};
class FillScanTest : public GraphLevelTest<FillForm> {
  protected:
    // The fill of the area around (X, Y) in Colour, the way under test:
    // FloodFill itself for the choice by the seed row.
    void Fill(int16_t X, int16_t Y, uint8_t Border, uint8_t Colour) {
        SetFillStyle(SolidFill, Colour);
        if (GetParam().Way == FillWay::BySeedRow)
            FloodFill(X, Y, Border);
        else
            FillArea(VideoFramebuffer(), X, Y, Border, Colour, GetParam().Way);
    }
};

TEST_P(FillScanTest, FastFillMatchesTheReferenceOnRandomPictures) {
    std::mt19937 Random(2024);
    for (int n = 0; n < 300; ++n) {
        RandomPicture(Random);
        int16_t Sx = int16_t(Random() % 640), Sy = int16_t(Random() % 480);
        uint8_t Border = uint8_t(Random() % 4), Fill = uint8_t(Random() % 4);
        std::vector<uint8_t> Expected = Snapshot();
        ReferenceFill(Expected, Sx, Sy, Border, Fill);
        this->Fill(Sx, Sy, Border, Fill);
        ASSERT_TRUE(Snapshot() == Expected) << "picture " << n << " seed " << Sx << "," << Sy
                                            << " border " << int(Border) << " fill " << int(Fill);
    }
}

// Random noise of every density from a few border pixels to most of them,
// in colours that include the fill colour, with seeds anywhere: the pictures
// of short runs that the row masks are for, against the reference.
TEST_P(FillScanTest, FillsOfRandomNoiseMatchTheReference) {
    std::mt19937 Random(77);
    for (int n = 0; n < 40; ++n) {
        const unsigned Percent = 2 + Random() % 70;
        for (int i = 0; i < ScreenWidth * ScreenHeight; ++i)
            VideoFramebuffer()[i] = Random() % 100 < Percent ? 7 : uint8_t(Random() % 4);
        int16_t Sx = int16_t(Random() % 640), Sy = int16_t(Random() % 480);
        uint8_t Fill = n % 5 == 0 ? 7 : uint8_t(Random() % 4); // now and then the border colour
        std::vector<uint8_t> Expected = Snapshot();
        ReferenceFill(Expected, Sx, Sy, 7, Fill);
        this->Fill(Sx, Sy, 7, Fill);
        ASSERT_TRUE(Snapshot() == Expected)
            << "picture " << n << " (" << Percent << "% border) seed " << Sx << "," << Sy;
    }
}

// The fill of a small area in every form the host runs (the byte-wise one
// of the browser build among them), on dense noise (islands of a few runs,
// and areas too large for it) and on boxes of every size around its window
// (32 x 16 around the seed), seeds also on the screen's edges and fills in
// the border colour: where it says it filled the area, the picture is the
// reference's; where it gives up, it has painted nothing.
TEST_F(GraphTest, SmallAreaFillIsTheReferenceOrNothing) {
    for (const SmallFillForm& Form : SmallFillForms()) {
        if (Form.Level > HostSimdLevel()) continue;
        std::mt19937 Random(51);
        int Whole = 0, GaveUp = 0;
        for (int n = 0; n < 300; ++n) {
            const unsigned Percent = 35 + Random() % 30;
            for (int i = 0; i < ScreenWidth * ScreenHeight; ++i)
                VideoFramebuffer()[i] = Random() % 100 < Percent ? 7 : uint8_t(Random() % 4);
            int X = int(Random() % 640), Y = int(Random() % 480);
            if (n % 7 == 0) X = n % 2 == 0 ? 0 : 639;
            if (n % 5 == 0) Y = n % 3 == 0 ? 0 : 479;
            if (n % 3 == 0) { // a box around the seed, its inside cleared
                const int W = 1 + int(Random() % 36), H = 1 + int(Random() % 20);
                const int L = X - int(Random() % unsigned(W)), T = Y - int(Random() % unsigned(H));
                for (int y = std::max(T - 1, 0); y <= std::min(T + H, ScreenHeight - 1); ++y)
                    for (int x = std::max(L - 1, 0); x <= std::min(L + W, ScreenWidth - 1); ++x)
                        VideoFramebuffer()[y * ScreenWidth + x] =
                            x < L || x >= L + W || y < T || y >= T + H ? 7 : uint8_t(n % 4);
            }
            if (VideoFramebuffer()[Y * ScreenWidth + X] == 7) continue;
            const uint8_t Fill = n % 11 == 0 ? 7 : uint8_t(Random() % 4);
            const std::vector<uint8_t> Before = Snapshot();
            std::vector<uint8_t> Expected = Before;
            ReferenceFill(Expected, X, Y, 7, Fill);
            const bool Filled = Form.Fill(VideoFramebuffer(), 7, Fill, X, Y);
            Filled ? ++Whole : ++GaveUp;
            ASSERT_TRUE(Snapshot() == (Filled ? Expected : Before))
                << Form.Name << ": picture " << n << " seed " << X << "," << Y
                << (Filled ? " filled" : " given up");
        }
        EXPECT_GT(Whole, 50) << Form.Name;
        EXPECT_GT(GaveUp, 50) << Form.Name;
    }
}

static std::vector<FillForm> EveryFillForm() {
    std::vector<FillForm> Forms;
    for (SimdLevel Level : SimdLevels)
        for (FillWay Way : {FillWay::Runs, FillWay::RowMasks, FillWay::BySeedRow})
            Forms.push_back({Level, Way});
    return Forms;
}

INSTANTIATE_TEST_SUITE_P(Forms, FillScanTest, ::testing::ValuesIn(EveryFillForm()),
                         [](const auto& Info) {
                             const FillWay Way = Info.param.Way;
                             return std::string(SimdLevelName(Info.param.Level)) +
                                    (Way == FillWay::Runs       ? "Runs"
                                     : Way == FillWay::RowMasks ? "RowMasks"
                                                                : "BySeedRow");
                         });

// Boxes, whose rows repeat the run above them, of every width around the
// vector blocks (up to a screen row, against the screen's edges and past
// them by a pixel, so that the runs reach the row's ends), each
// with something that breaks the repeat on one row: a border pixel just
// inside or outside either end or in the middle, or a pixel of another
// colour or the fill colour there; some boxes nested or with an island,
// seeds on any row of the box, fills in the border colour too, against the
// reference.
TEST_P(FillScanTest, BoxesOfRepeatingRowsMatchTheReference) {
    std::mt19937 Random(27);
    const int Widths[] = {2,  3,  5,  15, 16,  17,  18,  31,  32,  33,  34, 63,
                          64, 65, 66, 96, 127, 128, 129, 130, 200, 639, 640};
    for (int n = 0; n < 300; ++n) {
        ClearDevice();
        const int W = std::min(Widths[n % std::size(Widths)] + int(Random() % 3), ScreenWidth);
        const int X1 = n % 5 == 0    ? 0
                       : n % 5 == 1  ? ScreenWidth - W
                       : n % 10 == 2 ? -1
                       : n % 10 == 7 ? ScreenWidth - W + 1
                                     : int(Random() % (ScreenWidth - W + 1));
        const int X2 = X1 + W - 1;
        const int Y1 = n % 7 == 0 ? 0 : int(Random() % 200);
        const int Y2 = n % 7 == 1 ? ScreenHeight - 1 : Y1 + 20 + int(Random() % 250);
        SetColor(7);
        Rectangle(int16_t(X1), int16_t(Y1), int16_t(X2), int16_t(Y2));
        if (n % 9 == 0 && W > 20)
            Rectangle(int16_t(X1 + 5), int16_t(Y1 + 5), int16_t(X2 - 5), int16_t(Y2 - 5));
        if (n % 11 == 0 && W > 40)
            Rectangle(int16_t(X1 + 15), int16_t((Y1 + Y2) / 2), int16_t(X1 + 25),
                      int16_t((Y1 + Y2) / 2 + 8));
        // The row that breaks the repeat, and what breaks it.
        const int Y = Y1 + 1 + int(Random() % std::max(1, Y2 - Y1 - 1));
        const int Offsets[] = {-1, 0, 1, W / 2, W - 2, W - 1, W};
        const int X = X1 + Offsets[Random() % std::size(Offsets)];
        const uint8_t Breaker = Random() % 3 == 0 ? 0 : Random() % 2 ? 7 : 3;
        if (X >= 0 && X < ScreenWidth && Y < ScreenHeight) SetPixel(X, Y, Breaker);
        const auto Sx =
            int16_t(std::clamp(X1 + 1 + int(Random() % std::max(1, W - 2)), 0, ScreenWidth - 1));
        const auto Sy = int16_t(
            std::clamp(Y1 + 1 + int(Random() % std::max(1, Y2 - Y1 - 1)), 0, ScreenHeight - 1));
        const uint8_t Fill = n % 6 == 0 ? 7 : 3;
        std::vector<uint8_t> Expected = Snapshot();
        ReferenceFill(Expected, Sx, Sy, 7, Fill);
        this->Fill(Sx, Sy, 7, Fill);
        ASSERT_TRUE(Snapshot() == Expected)
            << "box " << n << ": " << X1 << "," << Y1 << " - " << X2 << "," << Y2 << ", "
            << int(Breaker) << " at " << X << "," << Y << ", seed " << Sx << "," << Sy << ", fill "
            << int(Fill);
    }
}

// Pictures of many short runs, as the row masks work on them: a labyrinth
// of 1-pixel corridors, combs of 1-pixel teeth each way, concentric outlines
// each with a gap, corridors down the first and last columns of the 64-pixel
// words of the row masks, and boxes astride those words;
// filled in another colour and in the border colour, against the reference.
static void Labyrinth(std::mt19937& Random) {
    ClearDevice();
    for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) VideoFramebuffer()[i] = 7;
    const int Cols = ScreenWidth / 2, Rows = ScreenHeight / 2;
    std::vector<bool> Seen(size_t(Cols) * Rows);
    std::vector<std::pair<int, int>> Path{{0, 0}};
    Seen[0] = true;
    SetPixel(1, 1, 0);
    while (!Path.empty()) {
        const auto [Cx, Cy] = Path.back();
        std::vector<std::pair<int, int>> Ways;
        for (auto [Dx, Dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
            if (Cx + Dx >= 0 && Cx + Dx < Cols && Cy + Dy >= 0 && Cy + Dy < Rows &&
                !Seen[size_t(Cy + Dy) * Cols + Cx + Dx])
                Ways.emplace_back(Cx + Dx, Cy + Dy);
        if (Ways.empty()) {
            Path.pop_back();
            continue;
        }
        const auto [Nx, Ny] = Ways[Random() % Ways.size()];
        Seen[size_t(Ny) * Cols + Nx] = true;
        SetPixel(Cx + Nx + 1, Cy + Ny + 1, 0);
        SetPixel(2 * Nx + 1, 2 * Ny + 1, 0);
        Path.emplace_back(Nx, Ny);
    }
}

TEST_P(FillScanTest, PicturesOfShortRunsMatchTheReference) {
    struct Case {
        const char* Name;
        void (*Draw)(std::mt19937&);
        int16_t X, Y;
    };
    const Case Cases[] = {
        {"labyrinth", Labyrinth, 1, 1},
        {"comb of columns",
         [](std::mt19937&) {
             ClearDevice();
             for (int y = 0; y < ScreenHeight - 1; ++y)
                 for (int x = 1; x < ScreenWidth; x += 2) SetPixel(x, y, 7);
         },
         0, 479},
        {"comb of rows",
         [](std::mt19937&) {
             ClearDevice();
             for (int y = 1; y < ScreenHeight; y += 2)
                 for (int x = 1; x < ScreenWidth; ++x) SetPixel(x, y, 7);
         },
         300, 0},
        {"outlines with gaps",
         [](std::mt19937& Random) {
             ClearDevice();
             SetColor(7);
             for (int k = 0; 4 * k < ScreenHeight - 8; ++k) {
                 const int L = 2 * k, T = 2 * k, R = ScreenWidth - 1 - 2 * k,
                           B = ScreenHeight - 1 - 2 * k;
                 Rectangle(int16_t(L), int16_t(T), int16_t(R), int16_t(B));
                 SetPixel(L + 1 + int(Random() % unsigned(R - L - 1)), k % 2 ? T : B, 0);
             }
         },
         320, 240},
        {"corridors down the words' edges",
         [](std::mt19937& Random) {
             // 1-pixel corridors the height of the screen in the first and
             // last columns of words, joined along the top and bottom rows
             // and here and there across, so fills walk down to the screen's
             // last row and up to its first.
             for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) VideoFramebuffer()[i] = 7;
             for (int x : {0, 63, 64, 127, 128, 300, 511, 575, 576, 638, 639})
                 for (int y = 0; y < ScreenHeight; ++y) SetPixel(x, y, 0);
             for (int x = 0; x < ScreenWidth; ++x) {
                 SetPixel(x, 0, 0);
                 if (x % 200 != 100) SetPixel(x, ScreenHeight - 1, 0);
             }
             for (int n = 0; n < 40; ++n) {
                 const int y = 2 + int(Random() % (ScreenHeight - 4)), x = int(Random() % 600);
                 for (int i = 0; i < 40; ++i) SetPixel(x + i, y, 0);
             }
         },
         0, 479},
        {"boxes astride the words",
         [](std::mt19937& Random) {
             ClearDevice();
             SetColor(7);
             for (int n = 0; n < 400; ++n) {
                 const int X = 64 * int(Random() % 10) - 3 + int(Random() % 6);
                 const int Y = int(Random() % 470), W = 1 + int(Random() % 5);
                 Rectangle(int16_t(X), int16_t(Y), int16_t(X + W + 1), int16_t(Y + 1 + W % 3));
             }
         },
         0, 0},
    };
    std::mt19937 Random(11);
    for (const Case& C : Cases) {
        for (uint8_t Colour : {uint8_t(3), uint8_t(7)}) {
            C.Draw(Random);
            std::vector<uint8_t> Picture = Snapshot();
            for (int Seed = 0; Seed < 4; ++Seed) {
                int16_t X = Seed == 0 ? C.X : int16_t(Random() % 640);
                int16_t Y = Seed == 0 ? C.Y : int16_t(Random() % 480);
                std::memcpy(VideoFramebuffer(), Picture.data(), Picture.size());
                std::vector<uint8_t> Expected = Picture;
                ReferenceFill(Expected, X, Y, 7, Colour);
                Fill(X, Y, 7, Colour);
                ASSERT_TRUE(Snapshot() == Expected)
                    << C.Name << " seed " << X << "," << Y << " colour " << int(Colour);
            }
        }
    }
}

// Runs that end at every column near both ends of the rows, on the first and
// last rows too: border columns at each distance from an edge, with border
// pixels scattered along them, filled on both sides.
TEST_P(FillScanTest, RunsEndingNearTheRowEndsMatchTheReference) {
    for (int Distance = 0; Distance < 70; ++Distance) {
        for (bool RightSide : {false, true}) {
            ClearDevice();
            int Column = RightSide ? ScreenWidth - 1 - Distance : Distance;
            SetColor(7);
            Line(int16_t(Column), 0, int16_t(Column), int16_t(ScreenHeight - 1));
            for (int y = 0; y < ScreenHeight; y += 3) {
                int Offset = (y * 7 + Distance) % 45;
                SetPixel(RightSide ? ScreenWidth - 1 - Offset : Offset, y, 7);
            }
            SetColor(3);
            Line(0, 0, int16_t(ScreenWidth - 1), 0); // fill-colour pixels to pass over
            int16_t Sx = int16_t(RightSide ? ScreenWidth - 1 : 0);
            int16_t Sy = int16_t(Distance % 2 ? 0 : ScreenHeight - 1);
            for (int16_t Seed : {Sx, int16_t(RightSide ? Column - 1 : Column + 1)}) {
                if (Seed < 0 || Seed >= ScreenWidth || Pixel(Seed, Sy) == 7) continue;
                std::vector<uint8_t> Expected = Snapshot();
                ReferenceFill(Expected, Seed, Sy, 7, 3);
                Fill(Seed, Sy, 7, 3);
                ASSERT_TRUE(Snapshot() == Expected)
                    << "distance " << Distance << (RightSide ? " right" : " left") << " seed "
                    << Seed << "," << Sy;
            }
        }
    }
}

// Seeds in rows without border pixels, next to rows that hold a few: one
// border pixel at a corner or in the middle, lines across with a gap, a
// closed box above and below, against the reference; in another colour and
// in the border colour.
TEST_P(FillScanTest, FillsFromClearRowsMatchTheReference) {
    struct Case {
        const char* Name;
        void (*Draw)();
        int16_t X, Y;
    };
    const Case Cases[] = {
        {"first pixel", [] { SetPixel(0, 0, 7); }, 320, 240},
        {"last pixel", [] { SetPixel(639, 479, 7); }, 5, 0},
        {"middle pixel", [] { SetPixel(320, 240, 7); }, 0, 479},
        {"line with a gap",
         [] {
             SetColor(7);
             Line(0, 200, 300, 200);
             Line(302, 200, 639, 200);
         },
         10, 100},
        {"closed lines",
         [] {
             SetColor(7);
             Line(0, 100, 639, 100);
             Line(0, 300, 639, 300);
             Rectangle(50, 20, 90, 60);
             Rectangle(50, 400, 90, 440);
         },
         600, 200},
        {"pockets reached only past the first border pixel",
         [] {
             SetColor(7);
             SetPixel(320, 200, 7);
             Line(100, 201, 639, 201);
             Line(100, 201, 100, 479);
             SetPixel(400, 50, 7);
             Line(200, 0, 200, 49);
             Line(200, 49, 639, 49);
         },
         10, 120},
        {"boxes around the seed row",
         [] {
             SetColor(7);
             Rectangle(100, 150, 200, 239);
             Rectangle(100, 241, 200, 300);
             SetColor(3);
             Line(0, 240, 639, 240); // fill colour on the seed row
         },
         150, 240},
    };
    for (const Case& C : Cases) {
        ClearDevice();
        C.Draw();
        std::vector<uint8_t> Expected = Snapshot();
        ReferenceFill(Expected, C.X, C.Y, 7, 3);
        Fill(C.X, C.Y, 7, 3);
        EXPECT_TRUE(Snapshot() == Expected) << C.Name;
        // The visited marks are all cleared: a second fill of another colour
        // covers the same pixels.
        Fill(C.X, C.Y, 7, 5);
        for (uint8_t& Pixel : Expected)
            if (Pixel == 3) Pixel = 5;
        EXPECT_TRUE(Snapshot() == Expected) << C.Name << ", again";
        // Filled in the border colour: what it paints must not hide the
        // parts still to be looked at.
        ClearDevice();
        C.Draw();
        Expected = Snapshot();
        ReferenceFill(Expected, C.X, C.Y, 7, 7);
        Fill(C.X, C.Y, 7, 7);
        EXPECT_TRUE(Snapshot() == Expected) << C.Name << ", in the border colour";
    }
}

// The count of a row's border runs that chooses the way of the fill, at
// each level, against a plain count: rows free of border pixels, all of
// them, runs of every length from one pixel to a screen row, at both ends
// of the row and across the vector blocks, counted up to a few limits (a
// count that reaches its limit may stop anywhere past it, but never counts
// more runs than the row holds).
class RowRunsTest : public GraphLevelTest<SimdLevel> {};

TEST_P(RowRunsTest, BorderRunsMatchAPlainCount) {
    std::mt19937 Random(31);
    uint8_t Row[ScreenWidth];
    for (int n = 0; n < 600; ++n) {
        const unsigned Percent = n % 50 == 0 ? 0 : n % 50 == 1 ? 100 : Random() % 100;
        const int Longest = 1 + int(Random() % (n % 3 == 0 ? 200 : 6));
        for (int X = 0; X < ScreenWidth;) {
            const bool Edge = Random() % 100 < Percent;
            const int Length = std::min(1 + int(Random() % unsigned(Longest)), ScreenWidth - X);
            std::memset(Row + X, Edge ? 7 : int(Random() % 3), size_t(Length));
            X += Length;
        }
        int Runs = 0;
        for (int X = 0; X < ScreenWidth; ++X) Runs += Row[X] == 7 && (X == 0 || Row[X - 1] != 7);
        for (int Enough : {1, 3, 16, ScreenWidth}) {
            const int Counted = RowBorderRuns(Row, 7, Enough);
            ASSERT_TRUE(Runs < Enough ? Counted == Runs : Enough <= Counted && Counted <= Runs)
                << "row " << n << " (" << Percent << "% border): " << Counted << " of " << Runs
                << " runs, counted up to " << Enough;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, RowRunsTest, ::testing::ValuesIn(SimdLevels), LevelTestName);
