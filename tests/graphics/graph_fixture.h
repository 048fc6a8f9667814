// graph_fixture.h - a graphics-mode fixture and framebuffer helpers for the
// graphics library's tests.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "cpu/level.h"
#include "dialogkit/graph.h"
#include "machine/video.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

// Graphics mode entered with the build's driver file, screen cleared.
class GraphTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GraphicsDefaults();
        int16_t Driver = DetectDriver, Mode = 0;
        InitGraph(Driver, Mode, DIALOGKIT_DRIVER_DIR);
        ASSERT_EQ(GraphResult(), GraphOk);
        ASSERT_EQ(Driver, Vga16Driver);
        ASSERT_EQ(Mode, Vga640x480);
    }
    void TearDown() override { CloseGraph(); }
};

// The same at one processor level (the parameter, or its member Level):
// every fast form set to it by the one switch, the host's level again
// after; skipped where the host lacks the level.
template <class Param = SimdLevel>
class GraphLevelTest : public GraphTest, public ::testing::WithParamInterface<Param> {
  protected:
    static SimdLevel LevelOf(const Param& P) {
        if constexpr (std::is_same_v<Param, SimdLevel>)
            return P;
        else
            return P.Level;
    }
    void SetUp() override {
        GraphTest::SetUp();
        const SimdLevel Level = LevelOf(this->GetParam());
        if (Level > HostSimdLevel()) GTEST_SKIP() << "the processor lacks this level";
        UseSimdLevel(Level);
    }
    void TearDown() override {
        UseSimdLevel(HostSimdLevel());
        GraphTest::TearDown();
    }
};

// Test names of the levels: "portable", "avx2", "avx512".
inline std::string LevelTestName(const ::testing::TestParamInfo<SimdLevel>& Info) {
    return SimdLevelName(Info.param);
}

// Framebuffer pixel.
inline uint8_t Pixel(int X, int Y) {
    return VideoFramebuffer()[Y * ScreenWidth + X];
}

inline void SetPixel(int X, int Y, uint8_t Colour) {
    VideoFramebuffer()[Y * ScreenWidth + X] = Colour;
}

// The screen as text rows of hex digits, for readable failure messages on a
// small area: rows Y1..Y2, columns X1..X2.
inline std::string Area(int X1, int Y1, int X2, int Y2) {
    std::string Out;
    for (int y = Y1; y <= Y2; ++y) {
        for (int x = X1; x <= X2; ++x) Out += "0123456789ABCDEF"[Pixel(x, y) & 15];
        Out += '\n';
    }
    return Out;
}

// Number of pixels of Colour on the screen.
inline int CountColour(uint8_t Colour) {
    int N = 0;
    for (int i = 0; i < ScreenWidth * ScreenHeight; ++i) N += VideoFramebuffer()[i] == Colour;
    return N;
}

// Bounding box of the pixels of Colour; false when there are none.
struct Box {
    int X1, Y1, X2, Y2;
};
inline bool BoundingBox(uint8_t Colour, Box& B) {
    B = {ScreenWidth, ScreenHeight, -1, -1};
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            if (Pixel(x, y) == Colour) {
                B.X1 = std::min(B.X1, x);
                B.Y1 = std::min(B.Y1, y);
                B.X2 = std::max(B.X2, x);
                B.Y2 = std::max(B.Y2, y);
            }
    return B.X2 >= 0;
}

// Copy of the whole framebuffer.
inline std::vector<uint8_t> Snapshot() {
    return std::vector<uint8_t>(VideoFramebuffer(),
                                VideoFramebuffer() + ScreenWidth * ScreenHeight);
}
