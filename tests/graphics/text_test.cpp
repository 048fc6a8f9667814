// text_test.cpp - the 8 x 8 font, text placement by justification and
// size, transparency and clipping.
#include <cstring>
#include <map>
#include <string>

#include "graphics/font8x8.h"
#include "tests/graphics/graph_fixture.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

// The lit pixels of the screen as offsets from (X, Y), in an area W x H.
static std::string Ink(int X, int Y, int W, int H) {
    std::string Out;
    for (int y = Y; y < Y + H; ++y)
        for (int x = X; x < X + W; ++x) {
            bool On = x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight && Pixel(x, y) != 0;
            Out += On ? '#' : '.';
        }
    return Out;
}

// Text drawn left/top at (X, Y): the picture every other placement must
// reproduce at its computed corner.
static std::string LeftTopPicture(std::string_view Text, int X, int Y, uint16_t Size, int AreaX,
                                  int AreaY, int W, int H) {
    ClearDevice();
    SetTextJustify(LeftText, TopText);
    SetTextStyle(DefaultFont, HorizDir, Size);
    OutTextXY(int16_t(X), int16_t(Y), Text);
    return Ink(AreaX, AreaY, W, H);
}

TEST_F(GraphTest, FontHasBlankAndDistinctGlyphs) {
    SetColor(15);
    std::map<std::string, int> Seen;
    for (int Code = 0; Code < 256; ++Code) {
        ClearDevice();
        OutTextXY(0, 0, std::string(1, char(Code)));
        std::string Glyph = Ink(0, 0, 8, 8);
        EXPECT_EQ(Ink(8, 0, 8, 8), std::string(64, '.')) << Code; // stays in its cell
        EXPECT_EQ(Ink(0, 8, 8, 8), std::string(64, '.')) << Code;
        bool Blank = Glyph == std::string(64, '.');
        if (Code == 0 || Code == 32 || Code == 255) {
            EXPECT_TRUE(Blank) << Code;
            continue;
        }
        EXPECT_FALSE(Blank) << Code;
        if (Code > 32 && Code < 127) {
            EXPECT_EQ(Seen.count(Glyph), 0u) << char(Code) << " looks like " << char(Seen[Glyph]);
            Seen[Glyph] = Code;
        }
    }
}

TEST_F(GraphTest, TheToolkitsPlacementsComeOutExactly) {
    // "Okay" at size 1 centred on (105, 90): cells x 89..120, y 86..93.
    std::string Expected = LeftTopPicture("Okay", 89, 86, 1, 80, 80, 50, 20);
    ClearDevice();
    SetTextJustify(CenterText, 1);
    OutTextXY(105, 90, "Okay");
    EXPECT_EQ(Ink(80, 80, 50, 20), Expected);
    // One character centred on (72, 212): x 68..75, y 208..215.
    Expected = LeftTopPicture("W", 68, 208, 1, 60, 200, 24, 24);
    ClearDevice();
    SetTextJustify(CenterText, 1);
    OutTextXY(72, 212, "W");
    EXPECT_EQ(Ink(60, 200, 24, 24), Expected);
    Box B;
    ASSERT_TRUE(BoundingBox(15, B));
    EXPECT_GE(B.X1, 68);
    EXPECT_LE(B.X2, 75);
    EXPECT_GE(B.Y1, 208);
    EXPECT_LE(B.Y2, 215);
    // A 10-character title at size 2, left/top at (60, 53): x 60..219,
    // y 53..68, each dot of the size-1 picture as a 2 x 2 block.
    std::string Small = LeftTopPicture("Dialog Box", 0, 0, 1, 0, 0, 80, 8);
    LeftTopPicture("Dialog Box", 60, 53, 2, 0, 0, 1, 1);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 160; ++x)
            ASSERT_EQ(Pixel(60 + x, 53 + y) != 0, Small[(y / 2) * 80 + x / 2] == '#')
                << x << "," << y;
    ASSERT_TRUE(BoundingBox(15, B));
    EXPECT_GE(B.X1, 60);
    EXPECT_LE(B.X2, 219);
    EXPECT_GE(B.Y1, 53);
    EXPECT_LE(B.Y2, 68);
    EXPECT_EQ(CountColour(15), 4 * int(std::count(Small.begin(), Small.end(), '#')));
}

TEST_F(GraphTest, JustificationPlacesTheTextBlock) {
    // "AbC" at (300, 200): width 24 s, height 8 s.
    struct JustifyCase {
        uint16_t Horiz, Vert, Size;
        int Left, Top;
    };
    const JustifyCase Cases[] = {
        {LeftText, TopText, 1, 300, 200},     {CenterText, 1, 1, 288, 196},
        {RightText, BottomText, 1, 277, 193}, {CenterText, TopText, 1, 288, 200},
        {LeftText, BottomText, 1, 300, 193},  {RightText, 1, 1, 277, 196},
        {LeftText, TopText, 2, 300, 200},     {CenterText, 1, 2, 276, 192},
        {RightText, BottomText, 2, 253, 185}, {CenterText, BottomText, 2, 276, 185},
    };
    for (const JustifyCase& C : Cases) {
        std::string Expected = LeftTopPicture("AbC", C.Left, C.Top, C.Size, 240, 170, 100, 50);
        ClearDevice();
        SetTextStyle(DefaultFont, HorizDir, C.Size);
        SetTextJustify(C.Horiz, C.Vert);
        OutTextXY(300, 200, "AbC");
        EXPECT_EQ(Ink(240, 170, 100, 50), Expected)
            << "justify " << C.Horiz << "/" << C.Vert << " size " << C.Size;
    }
}

TEST_F(GraphTest, TextSettingsOutOfRange) {
    std::string One = LeftTopPicture("Hi", 10, 10, 1, 0, 0, 200, 100);
    EXPECT_EQ(LeftTopPicture("Hi", 10, 10, 0, 0, 0, 200, 100), One); // size 0 draws as 1
    std::string Ten = LeftTopPicture("Hi", 10, 10, 10, 0, 0, 200, 100);
    EXPECT_EQ(LeftTopPicture("Hi", 10, 10, 99, 0, 0, 200, 100), Ten); // above 10 as 10
    // Unknown justification values leave the setting as it was.
    ClearDevice();
    SetTextStyle(DefaultFont, HorizDir, 1);
    SetTextJustify(CenterText, 1);
    SetTextJustify(7, 9);
    OutTextXY(18, 14, "Hi"); // still centred: top-left (10, 10)
    EXPECT_EQ(Ink(0, 0, 200, 100), One);
}

TEST_F(GraphTest, TextIsTransparentInTheCurrentColour) {
    SetFillStyle(SolidFill, 1);
    Bar(0, 0, 20, 20);
    SetColor(14);
    OutTextXY(2, 2, "M");
    int Yellow = CountColour(14), Blue = CountColour(1);
    EXPECT_GT(Yellow, 0);
    EXPECT_EQ(Yellow + Blue, 21 * 21);
}

TEST_F(GraphTest, TextClipsPixelByPixel) {
    // Partly off each edge: what shows is the matching part of the glyphs.
    std::string Whole = LeftTopPicture("WM", 100, 100, 2, 100, 100, 32, 16);
    const int Corners[][2] = {{-5, -3}, {620, 470}, {-20, 100}, {630, -9}};
    for (const auto& C : Corners) {
        ClearDevice();
        OutTextXY(int16_t(C[0]), int16_t(C[1]), "WM");
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 32; ++x) {
                int Sx = C[0] + x, Sy = C[1] + y;
                if (Sx < 0 || Sx >= ScreenWidth || Sy < 0 || Sy >= ScreenHeight) continue;
                ASSERT_EQ(Pixel(Sx, Sy) != 0, Whole[y * 32 + x] == '#') << C[0] << "," << C[1];
            }
    }
    // Long texts far out at the extremes draw only what falls on the screen.
    ClearDevice();
    SetTextStyle(DefaultFont, HorizDir, 10);
    std::string Long(5000, 'W');
    OutTextXY(-32768, 100, Long); // cells run from -32768 far past the right edge
    EXPECT_GT(CountColour(15), 0);
    SetTextJustify(RightText, BottomText);
    ClearDevice();
    OutTextXY(32767, 32767, Long);
    EXPECT_EQ(CountColour(15), 0);
}

TEST_F(GraphTest, VerticalTextRunsUpwardsWithGlyphsTurnedLeft) {
    // Upright picture of "Ab" at (0, 0): glyph i's dot (c, r) is at (8 i + c, r).
    std::string Upright = LeftTopPicture("Ab", 0, 0, 1, 0, 0, 16, 8);
    struct VerticalCase {
        uint16_t Horiz, Vert;
        int Left, Top; // top-left of the 8 x 16 block drawn at (100, 100)
    };
    const VerticalCase Cases[] = {
        {LeftText, TopText, 100, 100}, {CenterText, 1, 96, 92}, {RightText, BottomText, 93, 85}};
    for (const VerticalCase& C : Cases) {
        ClearDevice();
        SetTextStyle(DefaultFont, VertDir, 1);
        SetTextJustify(C.Horiz, C.Vert);
        OutTextXY(100, 100, "Ab");
        // The first character sits at the bottom; its top faces left.
        for (int i = 0; i < 2; ++i)
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 8; ++c) {
                    bool On = Upright[r * 16 + 8 * i + c] == '#';
                    int X = C.Left + r, Y = C.Top + 8 * (1 - i) + 7 - c;
                    ASSERT_EQ(Pixel(X, Y) != 0, On) << i << " " << c << "," << r;
                }
        EXPECT_EQ(CountColour(15), int(std::count(Upright.begin(), Upright.end(), '#')));
    }
    // Clipped at the top and bottom edges, and far outside.
    ClearDevice();
    SetTextJustify(LeftText, TopText);
    OutTextXY(10, -4000, std::string(1000, 'W')); // runs from y -4000 + 7999 upwards
    EXPECT_GT(CountColour(15), 0);
    ClearDevice();
    OutTextXY(10, 32767, std::string(1000, 'W'));
    EXPECT_EQ(CountColour(15), 0);
}

// Every glyph at sizes 1 to 3, wholly on the screen and cut by each side,
// over a striped background: exactly the font's dots, each n x n, in the
// drawing colour, and the background everywhere else.
TEST_F(GraphTest, GlyphsPaintExactlyTheirScaledDots) {
    const int Places[][2] = {{100, 100}, {0, 0},    {-5, 50}, {ScreenWidth - 11, 200},
                             {300, -3},  {632, 472}};
    SetColor(12);
    for (uint16_t Size = 1; Size <= 3; ++Size) {
        SetTextStyle(DefaultFont, HorizDir, Size);
        const int Cell = 8 * Size;
        for (const auto& P : Places) {
            for (int Code = 0; Code < 256; ++Code) {
                for (int y = 0; y < ScreenHeight; ++y) // stripes: colour y mod 4
                    std::memset(VideoFramebuffer() + y * ScreenWidth, y % 4, ScreenWidth);
                OutTextXY(int16_t(P[0]), int16_t(P[1]), std::string(1, char(Code)));
                for (int y = P[1] - 1; y <= P[1] + Cell; ++y)
                    for (int x = P[0] - 1; x <= P[0] + Cell; ++x) {
                        if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) continue;
                        int Col = (x - P[0]) / Size, Row = (y - P[1]) / Size;
                        bool Dot = x >= P[0] && y >= P[1] && Col < 8 && Row < 8 &&
                                   (Font8x8[Code][Row] & (0x80 >> Col));
                        ASSERT_EQ(Pixel(x, y), Dot ? 12 : y % 4)
                            << "code " << Code << " size " << Size << " at " << P[0] << "," << P[1]
                            << " pixel " << x << "," << y;
                    }
            }
        }
    }
}

// TextWidth and TextHeight are the block OutTextXY covers: text of solid
// glyphs (code 219) drawn in each size and direction fills exactly that.
TEST_F(GraphTest, TextWidthAndHeightAreTheDrawnBlock) {
    const std::string Texts[] = {"", "\xDB", "\xDB\xDB\xDB\xDB\xDB"};
    for (uint16_t Direction : {HorizDir, VertDir})
        for (uint16_t Size : {1, 2, 5})
            for (const std::string& Text : Texts) {
                ClearDevice();
                SetTextStyle(DefaultFont, Direction, Size);
                SetTextJustify(LeftText, TopText);
                SetColor(White);
                OutTextXY(10, 10, Text);
                Box B;
                int Width = 0, Height = 0;
                if (BoundingBox(White, B)) Width = B.X2 - B.X1 + 1, Height = B.Y2 - B.Y1 + 1;
                if (Text.empty())
                    Width = Direction == VertDir ? 8 * Size : 0,
                    Height = Direction == VertDir ? 0 : 8 * Size;
                EXPECT_EQ(TextWidth(Text), Width) << Direction << " " << Size << " " << Text.size();
                EXPECT_EQ(TextHeight(Text), Height)
                    << Direction << " " << Size << " " << Text.size();
            }
    // A text longer than 65535 pixels reports 65535.
    SetTextStyle(DefaultFont, HorizDir, 10);
    EXPECT_EQ(TextWidth(std::string(1000, 'x')), 65535);
    EXPECT_EQ(TextHeight(std::string(1000, 'x')), 80);
}
