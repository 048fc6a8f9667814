// layout_test.cpp - the screen's place in the window, and window positions
// back to screen pixels at every scale and window size.
#include <gtest/gtest.h>

#include "host/layout.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

namespace {

TEST(FitScale, LargestThatFitsWithinTheLimit) {
    struct Case {
        int Width, Height, Max, Want;
    } const Cases[] = {{1920, 1040, 2, 2}, {1366, 728, 2, 1},  {3840, 2120, 2, 2},
                       {3840, 2120, 8, 4}, {1279, 1000, 2, 1}, {1280, 959, 2, 1},
                       {800, 400, 2, 1},   {0, 0, 2, 1},       {2600, 1929, 8, 4},
                       {2600, 1915, 8, 3}, {1600, 1174, 3, 2}};
    for (const Case& C : Cases)
        EXPECT_EQ(FitScale(C.Width, C.Height, C.Max), C.Want) << C.Width << "x" << C.Height;
}

TEST(LetterboxPicture, IntegerScaleCentredAndAspectKeptBelowOne) {
    struct Case {
        int Width, Height;
        PictureRect Want;
    } const Cases[] = {
        {640, 480, {0, 0, 640, 480}},
        {1280, 960, {0, 0, 1280, 960}},
        {1000, 600, {180, 60, 640, 480}},
        {1300, 1000, {10, 20, 1280, 960}},
        {1920, 1080, {320, 60, 1280, 960}},
        {1279, 2000, {319, 760, 640, 480}},
        {320, 480, {0, 120, 320, 240}},
        {640, 240, {160, 0, 320, 240}},
        {1, 1, {0, 0, 1, 1}},
        {0, -5, {0, 0, 1, 1}},
    };
    for (const Case& C : Cases) {
        const PictureRect R = LetterboxPicture(C.Width, C.Height);
        EXPECT_EQ(R.X, C.Want.X) << C.Width << "x" << C.Height;
        EXPECT_EQ(R.Y, C.Want.Y) << C.Width << "x" << C.Height;
        EXPECT_EQ(R.W, C.Want.W) << C.Width << "x" << C.Height;
        EXPECT_EQ(R.H, C.Want.H) << C.Width << "x" << C.Height;
    }
}

TEST(OutputToScreen, MapsEveryOutputPixelToTheScreenPixelShownThere) {
    // Each output pixel inside the picture maps to the screen pixel drawn
    // on it by nearest-neighbour scaling; so both pixels of a doubled one
    // map alike, and at integer scales the last output pixel is the last
    // screen pixel.
    const PictureRect Pictures[] = {{0, 0, 640, 480},
                                    {0, 0, 1280, 960},
                                    {180, 60, 640, 480},
                                    {10, 20, 1920, 1440},
                                    {0, 120, 320, 240}};
    for (const PictureRect& P : Pictures) {
        for (int Px = P.X; Px < P.X + P.W; Px += 7) {
            int X = -1, Y = -1;
            OutputToScreen(P, Px, P.Y, X, Y);
            EXPECT_EQ(X, (Px - P.X) * 640 / P.W);
            EXPECT_EQ(Y, 0);
        }
        int X = -1, Y = -1;
        OutputToScreen(P, P.X + P.W - 1, P.Y + P.H - 1, X, Y);
        EXPECT_EQ(X, (P.W - 1) * 640 / P.W);
        EXPECT_EQ(Y, (P.H - 1) * 480 / P.H);
        if (P.W >= 640) {
            EXPECT_EQ(X, 639);
        }
        if (P.H >= 480) {
            EXPECT_EQ(Y, 479);
        }
    }
}

TEST(OutputToScreen, TheBlackBorderAndBeyondClampToTheEdges) {
    const PictureRect P{180, 60, 640, 480};
    struct Case {
        int Px, Py, X, Y;
    } const Cases[] = {{0, 0, 0, 0},
                       {179, 59, 0, 0},
                       {180, 60, 0, 0},
                       {999, 599, 639, 479},
                       {820, 540, 639, 479},
                       {-50, 300, 0, 240},
                       {500, -2000000000, 320, 0},
                       {2000000000, 2000000000, 639, 479}};
    for (const Case& C : Cases) {
        int X = -1, Y = -1;
        OutputToScreen(P, C.Px, C.Py, X, Y);
        EXPECT_EQ(X, C.X) << C.Px << "," << C.Py;
        EXPECT_EQ(Y, C.Y) << C.Px << "," << C.Py;
    }
}

// A high-DPI desktop gives the window a drawable larger than its size: the
// picture is the largest multiple of 640 x 480 in the drawable, and window
// positions (in window units) map through it.
TEST(LayoutWindow, PictureInDrawablePixelsPointerInWindowUnits) {
    struct Case {
        int WindowW, WindowH, OutputW, OutputH;
        PictureRect Picture;
        int Wx, Wy, X, Y; // window position and the screen pixel under it
    } const Cases[] = {
        {640, 480, 640, 480, {0, 0, 640, 480}, 639, 479, 639, 479},
        {1280, 960, 2560, 1920, {0, 0, 2560, 1920}, 640, 480, 320, 240},
        {1280, 960, 2560, 1920, {0, 0, 2560, 1920}, 1279, 959, 639, 479},
        {1000, 700, 2000, 1400, {360, 220, 1280, 960}, 180, 110, 0, 0},
        {1000, 700, 2000, 1400, {360, 220, 1280, 960}, 500, 350, 320, 240},
        {960, 720, 1440, 1080, {80, 60, 1280, 960}, 480, 360, 320, 240},
        {640, 480, 1280, 960, {0, 0, 1280, 960}, 1, 1, 1, 1},
    };
    for (const Case& C : Cases) {
        const WindowLayout L = LayoutWindow(C.WindowW, C.WindowH, C.OutputW, C.OutputH);
        EXPECT_EQ(L.Picture.X, C.Picture.X) << C.WindowW << " in " << C.OutputW;
        EXPECT_EQ(L.Picture.Y, C.Picture.Y) << C.WindowW << " in " << C.OutputW;
        EXPECT_EQ(L.Picture.W, C.Picture.W) << C.WindowW << " in " << C.OutputW;
        EXPECT_EQ(L.Picture.H, C.Picture.H) << C.WindowW << " in " << C.OutputW;
        int X = -1, Y = -1;
        WindowToScreen(L, C.Wx, C.Wy, X, Y);
        EXPECT_EQ(X, C.X) << C.Wx << "," << C.Wy << " in " << C.OutputW;
        EXPECT_EQ(Y, C.Y) << C.Wx << "," << C.Wy << " in " << C.OutputW;
    }
    // A window of no size yet maps safely.
    int X = -1, Y = -1;
    WindowToScreen(LayoutWindow(0, 0, 0, 0), 5, 5, X, Y);
    EXPECT_EQ(X, 639);
    EXPECT_EQ(Y, 479);
}

} // namespace
