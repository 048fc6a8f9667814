// driver_test.cpp - the interrupt call and the virtual mouse driver on 33h.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "dialogkit/intr.h"
#include "dialogkit/keyboard.h"
#include "machine/port.h"
#include "machine/testing.h"
#include "machine/video.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

namespace {

class Driver : public ::testing::Test {
  protected:
    void SetUp() override { TestMachineReset(); }
    void TearDown() override { TestMachineReset(); }

    // One driver call with AX..DX; the rest of the block zero.
    static Registers Call(uint16_t AX, uint16_t BX = 0, uint16_t CX = 0, uint16_t DX = 0) {
        Registers R = {AX, BX, CX, DX, 0, 0, 0, 0, 0, 0};
        Intr(0x33, R);
        return R;
    }
    static uint16_t Buttons() { return Call(3).BX; }
};

// ---- the interrupt call ----
Registers Seen;
void Capture(Registers& R) {
    Seen = R;
    R.AX = 0x1111;
    R.ES = 0x2222;
    R.Flags = 0x0001;
}

TEST_F(Driver, InterruptLoadsNineWordsAndStoresTen) {
    SetIntVec(0x60, Capture);
    EXPECT_EQ(GetIntVec(0x60), Capture);
    Registers R = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0xBEEF};
    Intr(0x60, R);
    EXPECT_EQ(Seen.AX, 1);
    EXPECT_EQ(Seen.ES, 9);
    EXPECT_NE(Seen.Flags, 0xBEEF); // the flags are the processor's, not the block's
    EXPECT_EQ(R.AX, 0x1111);
    EXPECT_EQ(R.BX, 2);
    EXPECT_EQ(R.ES, 0x2222);
    EXPECT_EQ(R.Flags, 0x0001);
}

TEST_F(Driver, InterruptWithoutHandlerLeavesEveryWord) {
    for (int IntNo : {0x00, 0x33, 0xFF}) {
        SetIntVec(static_cast<uint8_t>(IntNo), nullptr);
        Registers R = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        const Registers Before = R;
        Intr(static_cast<uint8_t>(IntNo), R);
        EXPECT_EQ(0, std::memcmp(&R, &Before, sizeof R)) << IntNo;
    }
}

TEST_F(Driver, TraceShowsEveryInt33CallAsPassedAndReturned) {
    TestTraceStart();
    Call(0);
    Call(3, 0, 0, 0);
    SetIntVec(0x33, nullptr);
    Call(0, 0x0102, 0xABCD, 0x00EF);
    EXPECT_EQ(TestTrace(),
              "int33 AX=0000 BX=0000 CX=0000 DX=0000 -> AX=FFFF BX=0003 CX=0000 DX=0000\n"
              "int33 AX=0003 BX=0000 CX=0000 DX=0000 -> AX=0003 BX=0000 CX=0140 DX=0064\n"
              "int33 AX=0000 BX=0102 CX=ABCD DX=00EF -> AX=0000 BX=0102 CX=ABCD DX=00EF\n");
}

// ---- the functions ----
TEST_F(Driver, ResetHidesCentresAndTakesTheWholeScreenOfTheMode) {
    Call(1);
    Call(7, 0, 10, 20);
    Registers R = Call(0);
    EXPECT_EQ(R.AX, 0xFFFF);
    EXPECT_EQ(R.BX, 3);
    TestMouseState S = TestMouse();
    EXPECT_EQ(S.Counter, -1);
    EXPECT_EQ(S.MaxX, 639);
    EXPECT_EQ(S.MaxY, 199);
    EXPECT_EQ(S.X, 320);
    EXPECT_EQ(S.Y, 100);
    VideoSetGraphicsMode(true);
    Call(0);
    S = TestMouse();
    EXPECT_EQ(S.MaxY, 479);
    EXPECT_EQ(S.X, 320);
    EXPECT_EQ(S.Y, 240);
}

TEST_F(Driver, CounterNestsAndNeverRisesAboveZero) {
    Call(0);
    EXPECT_FALSE(InputPointerVisible());
    Call(1);
    EXPECT_TRUE(InputPointerVisible());
    Call(1);
    Call(1);
    Call(2); // one hide after many shows hides
    EXPECT_EQ(TestMouse().Counter, -1);
    Call(2);
    Call(2);
    Call(1);
    Call(1);
    EXPECT_FALSE(InputPointerVisible());
    Call(1);
    EXPECT_TRUE(InputPointerVisible());
}

TEST_F(Driver, RangesClampTheSwapOrderAndTakeSignedWords) {
    Call(0);
    TestSetPointer(500, 150);
    Call(7, 0, 100, 0); // min > max: swapped, as drivers do
    Call(8, 0, 0, 24);
    TestMouseState S = TestMouse();
    EXPECT_EQ(S.MinX, 0);
    EXPECT_EQ(S.MaxX, 100);
    EXPECT_EQ(S.X, 100);
    EXPECT_EQ(S.Y, 24);
    Call(7, 0, 0xFFF6, 5); // -10..5
    TestSetPointer(-50, 0);
    Registers R = Call(3);
    EXPECT_EQ(R.CX, 0xFFF6);
    TestSetPointer(1000, 1000);
    R = Call(3);
    EXPECT_EQ(R.CX, 5);
    EXPECT_EQ(R.DX, 24);
}

TEST_F(Driver, EveryModeChangeResetsTheRangeToTheWholeScreen) {
    Call(0);
    Call(7, 0, 0, 79);
    Call(8, 0, 0, 24);
    VideoSetGraphicsMode(true);
    TestMouseState S = TestMouse();
    EXPECT_EQ(S.MinX, 0);
    EXPECT_EQ(S.MaxX, 639);
    EXPECT_EQ(S.MinY, 0);
    EXPECT_EQ(S.MaxY, 479);
    TestSetPointer(639, 479);
    EXPECT_EQ(TestMouse().X, 639);
    Call(8, 0, 0, 100);
    VideoSetGraphicsMode(false);
    S = TestMouse();
    EXPECT_EQ(S.MaxX, 639);
    EXPECT_EQ(S.MaxY, 199);
    EXPECT_EQ(S.Counter, -1); // the counter is not the mode's business
}

TEST_F(Driver, ModeChangesAreTracedOnce) {
    TestTraceStart();
    VideoSetGraphicsMode(true);
    VideoSetGraphicsMode(true);
    VideoSetGraphicsMode(false);
    EXPECT_EQ(TestTrace(), "graphics on 640x480\ngraphics off\n");
    EXPECT_TRUE(VideoDisplayAvailable());
}

TEST_F(Driver, TextPointerAndRatioAreStoredAndOtherFunctionsChangeNothing) {
    Call(10, 1, 0, 13);
    Call(15, 0, 8, 8);
    TestMouseState S = TestMouse();
    EXPECT_EQ(S.TextPointer[0], 1);
    EXPECT_EQ(S.TextPointer[2], 13);
    EXPECT_EQ(S.RatioX, 8);
    for (uint16_t Function : {4, 5, 6, 9, 11, 12, 0x21, 0xFFFF}) {
        Registers R = {Function, 0x1234, 0x5678, 0x9ABC, 1, 2, 3, 4, 5, 0x0202};
        const Registers Before = R;
        Intr(0x33, R);
        EXPECT_EQ(0, std::memcmp(&R, &Before, sizeof R)) << Function;
    }
}

// ---- no press is ever lost ----
TEST_F(Driver, APressAndReleaseBetweenTwoPollsAreBothReported) {
    Call(0);
    InputButton(0, true);
    InputButton(0, false);
    for (int Poll = 1; Poll <= 128; Poll++) ASSERT_EQ(Buttons(), 1) << Poll;
    EXPECT_EQ(Buttons(), 0);
}

TEST_F(Driver, EveryLaterChangeIsHeldTooInOrder) {
    Call(0);
    InputButton(0, true);  // left
    InputButton(1, true);  // left + right
    InputButton(0, false); // right
    InputButton(1, false); // none
    const uint16_t Expected[] = {1, 3, 2};
    for (uint16_t Mask : Expected)
        for (int Poll = 0; Poll < 128; Poll++) ASSERT_EQ(Buttons(), Mask);
    EXPECT_EQ(Buttons(), 0);
}

TEST_F(Driver, AHeldButtonShowsAtOnceAndFocusLossReleasesIt) {
    Call(0);
    for (int Poll = 0; Poll < 300; Poll++) Buttons();
    InputButton(0, true);
    EXPECT_EQ(Buttons(), 1); // the old state had been seen long enough
    for (int Poll = 0; Poll < 200; Poll++) Buttons();
    InputReleaseAll();
    EXPECT_EQ(Buttons(), 0);
    InputButton(5, true); // not a button
    EXPECT_EQ(Buttons(), 0);
}

TEST_F(Driver, AKeyReadLetsAStateAlreadyReadMakeWay) {
    // A press opens a text field edit; the release comes while keys are read.
    Call(0);
    InputButton(0, true);
    EXPECT_EQ(Buttons(), 1);
    InputButton(0, false);
    EXPECT_EQ(Buttons(), 1); // still held: it has not been read long enough
    TestPushKeys("\r");
    EXPECT_EQ(ReadKey(), '\r');
    EXPECT_EQ(Buttons(), 0);
    // A state not read at all yet is not skipped by a key read.
    for (int Poll = 0; Poll < 200; Poll++) Buttons();
    InputButton(1, true);
    InputButton(1, false);
    TestPushKeys("x");
    ReadKey();
    EXPECT_EQ(Buttons(), 2);
}

// ---- window idle: the backend may wait only once nothing changes ----
std::vector<bool> BackendPolls; // MayWait of each poll
const Backend RecordingBackend = {.Open = [](const char*) {},
                                  .Close = [] {},
                                  .Poll = [](bool MayWait) { BackendPolls.push_back(MayWait); },
                                  .Shutdown = [] {},
                                  .ConsoleLine = nullptr};

TEST_F(Driver, TheBackendMayWaitOnlyAfterTwoHundredPollsWithNothingNew) {
    TestUseBackend(&RecordingBackend);
    BackendPolls.clear();
    for (int Poll = 0; Poll < 250; Poll++) Buttons();
    ASSERT_EQ(BackendPolls.size(), 250u);
    EXPECT_FALSE(BackendPolls[198]);
    EXPECT_TRUE(BackendPolls[199]);
    EXPECT_TRUE(BackendPolls[249]);
    // Input, drawing or a button state still queued: full speed again.
    BackendPolls.clear();
    InputPointer(1, 1);
    Buttons();
    VideoTouched();
    Buttons();
    InputButton(0, true);
    InputButton(0, false);
    // The press is read 128 times, then the release 200 more before a wait.
    for (int Poll = 0; Poll < 400; Poll++) Buttons();
    EXPECT_EQ(std::count(BackendPolls.begin(), BackendPolls.begin() + 320, true), 0);
    EXPECT_TRUE(BackendPolls.back());
}

TEST_F(Driver, HostPointerIsClampedToTheRange) {
    Call(0);
    Call(7, 0, 10, 20);
    InputPointer(5, 50);
    Registers R = Call(3);
    EXPECT_EQ(R.CX, 10);
    EXPECT_EQ(R.DX, 50);
}

} // namespace
