// window_test.cpp - CreateWindow and DrawWindowFace on the blue desktop.
#include "dialogkit/graph.h"
#include "dialogkit/toolkit.h"
#include "tests/toolkit/fixture.h"

// Windows whose sizes meet the limits look exactly as the geometry table
// says, and nothing outside the outer rectangle changes.
TEST_F(ToolkitTest, WindowMatchesGeometry) {
    struct Case {
        int16_t X1, Y1, X2, Y2;
        const char* Title;
    } Cases[] = {
        {30, 50, 400, 300, "Dialog Box"}, // the demonstration window
        {100, 100, 119, 127, ""},         // the smallest size the table holds for
        {0, 0, 639, 479, "Full"},         // the whole screen
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Title);
        Restart();
        CreateWindow(C.X1, C.Y1, C.X2, C.Y2, C.Title);
        Picture Expected;
        PaintWindow(Expected, C.X1, C.Y1, C.X2, C.Y2, C.Title);
        EXPECT_TRUE(ScreenIs(Expected));
        EXPECT_EQ(CallSequence(), "2 1");
        ASSERT_EQ(WindowCount, 1);
        const ControlRec& Slot = Windows[1];
        EXPECT_EQ(Slot.X1, C.X1);
        EXPECT_EQ(Slot.X2, C.X2);
        EXPECT_EQ(Slot.Y1, C.Y1);
        EXPECT_EQ(Slot.Y2, C.Y2);
        EXPECT_EQ(ShortStringText(Slot.Caption), C.Title);
    }
}

// The demonstration window's landmarks, named pixel by pixel.
TEST_F(ToolkitTest, DemonstrationWindowLandmarks) {
    CreateWindow(30, 50, 400, 300, "Dialog Box");
    struct Spot {
        int X, Y;
        uint8_t Colour;
    } Spots[] = {
        {29, 50, Blue},      {30, 50, LightGray}, {400, 300, LightGray}, {401, 300, Blue},
        {31, 51, Red},       {31, 69, Red},       {35, 52, DarkGray},    {48, 68, DarkGray},
        {36, 53, LightGray}, {47, 67, LightGray}, {35, 70, LightGray},   {395, 295, LightGray},
        {36, 71, Cyan},      {394, 294, Cyan},    {34, 200, Red},        {396, 200, Red},
        {200, 296, Red},     {200, 299, Red},     {220, 60, Red},        {49, 60, Red},
    };
    for (const Spot& S : Spots) EXPECT_EQ(ScreenPixel(S.X, S.Y), S.Colour) << S.X << "," << S.Y;
    // Every title pixel is green or red, within the ten cells from x = 60.
    int GreenPixels = 0;
    for (int Y = 50; Y <= 300; ++Y)
        for (int X = 30; X <= 400; ++X)
            if (ScreenPixel(X, Y) == Green) {
                ++GreenPixels;
                EXPECT_TRUE(X >= 60 && X <= 219 && Y >= 53 && Y <= 68) << X << "," << Y;
            }
    EXPECT_GT(GreenPixels, 0);
}

// Settings the recipe leaves: colour 2, fill solid light grey, font size 2,
// justification left/top.
TEST_F(ToolkitTest, WindowLeavesItsSettings) {
    CreateWindow(30, 50, 400, 300, "");
    EXPECT_EQ(GetColor(), Green);
    Bar(500, 400, 505, 405);
    EXPECT_EQ(ScreenPixel(500, 400), LightGray);
    Picture Expected(CaptureScreen());
    OutTextXY(500, 420, "A");
    Expected.Text(500, 420, "A", 2, Green);
    EXPECT_TRUE(ScreenIs(Expected));
}

// With Y2 - Y1 below 21 the client seed lies below the window: cyan covers
// the desktop around it up to the nearest light grey pixels.
TEST_F(ToolkitTest, FlatWindowLeaksItsClientFill) {
    CreateWindow(100, 100, 200, 115, "");
    Picture Expected;
    Expected.Fill(0, 0, 639, 479, Cyan);
    // The client outline (105, 120)-(195, 110) reaches below the window and,
    // with the outer bottom row, closes a blue pocket there.
    Expected.Fill(100, 100, 200, 115, Red);
    Expected.Outline(100, 100, 200, 115, LightGray);
    Expected.Outline(105, 110, 195, 120, LightGray);
    Expected.Fill(106, 111, 194, 114, Black); // cut off from the red fill
    Expected.Fill(106, 116, 194, 119, Blue);  // cut off from the cyan fill
    Expected.Fill(100, 115, 200, 115, LightGray);
    // The close box reaches below the window as well.
    Expected.Outline(105, 102, 118, 118, DarkGray);
    Expected.Fill(106, 103, 117, 117, LightGray);
    EXPECT_TRUE(ScreenIs(Expected));
}

// A title is cut to its first 255 characters in the slot; an empty one
// leaves the caption empty and draws no letters.
TEST_F(ToolkitTest, WindowTitleIsCutTo255) {
    std::string Long(300, 'x');
    Long[254] = 'y';
    Long[255] = 'z';
    CreateWindow(0, 0, 639, 479, Long);
    EXPECT_EQ(ShortStringText(Windows[1].Caption), Long.substr(0, 255));
    CreateWindow(10, 10, 300, 200, "");
    EXPECT_EQ(Windows[2].Caption.Length, 0);
}
