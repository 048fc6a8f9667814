// convert_test.cpp - the conversion at every processor level the host runs
// gives the plain lookup's pixels, for any index byte, width (tails shorter
// than a shuffle step) and pitch.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "cpu/level.h"
#include "host/convert.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

namespace {

const uint32_t Colours[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0x12345678};

struct Shape {
    int Width, Height, Pitch;
};

// Each level's form, set by the one switch; the host's again after.
class ConvertLevelTest : public ::testing::TestWithParam<SimdLevel> {
  protected:
    void SetUp() override {
        if (GetParam() > HostSimdLevel()) GTEST_SKIP() << "the processor lacks this level";
        UseSimdLevel(GetParam());
    }
    void TearDown() override { UseSimdLevel(HostSimdLevel()); }
};

TEST_P(ConvertLevelTest, MatchesOneLookupPerPixel) {
    const Shape Shapes[] = {{640, 480, 2560}, {640, 3, 2624}, {1, 1, 4},    {15, 2, 60},
                            {17, 3, 80},      {31, 2, 128},   {33, 4, 132}, {47, 5, 200},
                            {63, 2, 256},     {65, 3, 264},   {80, 2, 320}};
    std::mt19937 Random(7);
    for (const Shape& S : Shapes) {
        // Every byte value appears: indices above 15 use their low four bits.
        std::vector<uint8_t> Frame(static_cast<size_t>(S.Width) * S.Height);
        for (uint8_t& P : Frame) P = static_cast<uint8_t>(Random());
        std::vector<uint8_t> Want(static_cast<size_t>(S.Pitch) * S.Height + 16, 0xEE);
        ConvertFrameByLookup(Frame.data(), S.Width, S.Height, Want.data(), S.Pitch, Colours);
        std::vector<uint8_t> Got(Want.size(), 0xEE);
        ConvertFrame(Frame.data(), S.Width, S.Height, Got.data(), S.Pitch, Colours);
        EXPECT_EQ(Got, Want) << S.Width << "x" << S.Height << " pitch " << S.Pitch;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ConvertLevelTest, ::testing::ValuesIn(SimdLevels),
                         [](const auto& Info) { return SimdLevelName(Info.param); });

TEST(ConvertFrame, PixelsAreTheColoursInMemoryOrderAndPaddingIsUntouched) {
    uint8_t Frame[2 * 20];
    for (int I = 0; I < 40; I++) Frame[I] = static_cast<uint8_t>(I % 16 + (I >= 20 ? 0xF0 : 0));
    std::vector<uint8_t> Pixels(2 * 88, 0xEE);
    ConvertFrame(Frame, 20, 2, Pixels.data(), 88, Colours);
    for (int Y = 0; Y < 2; Y++) {
        for (int X = 0; X < 20; X++) {
            uint32_t Pixel;
            std::memcpy(&Pixel, &Pixels[Y * 88 + 4 * X], 4);
            EXPECT_EQ(Pixel, Colours[(Y * 20 + X) % 16]) << X << "," << Y;
        }
        for (int B = 80; B < 88; B++) EXPECT_EQ(Pixels[Y * 88 + B], 0xEE) << "padding of row " << Y;
    }
}

} // namespace
