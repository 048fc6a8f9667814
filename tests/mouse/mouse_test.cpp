// mouse_test.cpp - the mouse layer at register level: what each operation
// passes to the driver, what it takes back, and what it leaves alone.
#include "dialogkit/mouse.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "dialogkit/intr.h"
#include "machine/testing.h"
#include "machine/video.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

namespace {

// ---- a recording driver: keeps every call and answers as told ----
std::vector<Registers> Calls;
Registers Reply0 = {};   // what function 0 answers in AX, BX
Registers Reply3 = {};   // what function 3 answers in BX, CX, DX
uint16_t ReplyFlags = 0; // written into the flags word on every call

void RecordingDriver(Registers& R) {
    Calls.push_back(R);
    if (R.AX == 0) {
        R.AX = Reply0.AX;
        R.BX = Reply0.BX;
    } else if (R.AX == 3) {
        R.BX = Reply3.BX;
        R.CX = Reply3.CX;
        R.DX = Reply3.DX;
    }
    R.Flags = ReplyFlags;
}

// A fresh machine, and the layer's own state as a program starts with it.
void FreshMachineAndLayer() {
    TestMachineReset();
    MickeyX = MickeyY = 0;
    MouseRegs = {};
    MousePresent = false;
}

// A fresh machine and layer, with the recording driver on interrupt 33h
// (answering function 0 with AX = Present0).
class MouseLayer : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshMachineAndLayer();
        Calls.clear();
        Reply0 = {};
        Reply0.AX = 0xFFFF;
        Reply0.BX = 2;
        Reply3 = {};
        ReplyFlags = 0x0046;
        SetIntVec(0x33, RecordingDriver);
    }
    void TearDown() override { TestMachineReset(); }

    // Present: the layer believes a driver is there, without start-up calls.
    void Present() {
        MousePresent = true;
        Calls.clear();
    }
};

// The four words an operation passed.
struct Words {
    uint16_t AX, BX, CX, DX;
};

void ExpectWords(const Registers& R, Words W) {
    EXPECT_EQ(R.AX, W.AX);
    EXPECT_EQ(R.BX, W.BX);
    EXPECT_EQ(R.CX, W.CX);
    EXPECT_EQ(R.DX, W.DX);
}

TEST_F(MouseLayer, InitMouseWithDriverMakesTheSixCallsInOrder) {
    InitMouse();
    ASSERT_EQ(Calls.size(), 6u);
    // BX carries over from function 0's answer until function 10 sets it.
    ExpectWords(Calls[0], {0, 0, 0, 0});
    ExpectWords(Calls[1], {7, 2, 0, 79});
    ExpectWords(Calls[2], {8, 2, 0, 24});
    ExpectWords(Calls[3], {15, 2, 8, 8});
    ExpectWords(Calls[4], {10, 1, 0, 13});
    ExpectWords(Calls[5], {1, 1, 0, 13});
    EXPECT_TRUE(MousePresent);
    EXPECT_EQ(MickeyX, 8);
    EXPECT_EQ(MickeyY, 8);
}

TEST_F(MouseLayer, InitMouseWithoutDriverMakesOnlyThePresenceCall) {
    Reply0.AX = 0;
    InitMouse();
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0].AX, 0);
    EXPECT_FALSE(MousePresent);
    EXPECT_EQ(MickeyX, 0);
    EXPECT_EQ(MickeyY, 0);
}

TEST_F(MouseLayer, EmptyVectorLeavesAxAtZeroAndMeansNoDriver) {
    SetIntVec(0x33, nullptr);
    MouseRegs.BX = 0x1234;
    InitMouse();
    EXPECT_FALSE(MousePresent);
    EXPECT_EQ(MouseRegs.AX, 0);
    EXPECT_EQ(MouseRegs.BX, 0x1234);
}

TEST_F(MouseLayer, AnyNonzeroAxAfterFunctionZeroCountsAsPresent) {
    for (uint16_t Ax : {0x0001, 0x8000, 0x00FF, 0xFFFF}) {
        Reply0.AX = Ax;
        MousePresent = false;
        InitMouse();
        EXPECT_TRUE(MousePresent) << Ax;
        EXPECT_TRUE(MouseInstalled()) << Ax;
    }
}

TEST_F(MouseLayer, MouseInstalledAlwaysCallsFunctionZero) {
    for (bool Present : {false, true}) {
        MousePresent = Present;
        Calls.clear();
        Reply0.AX = Present ? 0xFFFF : 0;
        EXPECT_EQ(MouseInstalled(), Present);
        ASSERT_EQ(Calls.size(), 1u);
        EXPECT_EQ(Calls[0].AX, 0);
        EXPECT_EQ(MousePresent, Present); // the test does not change it
    }
}

// Each operation with a driver: the words it passes, starting from a block
// where every word holds a marker, so words it must not touch show up.
struct OperationCase {
    const char* Name;
    std::function<void()> Call;
    Words Passed;
};

TEST_F(MouseLayer, EachOperationPassesOnlyItsWords) {
    const std::vector<OperationCase> Cases = {
        {"ShowPointer", [] { ShowPointer(); }, {1, 0xB0B0, 0xC0C0, 0xD0D0}},
        {"HidePointer", [] { HidePointer(); }, {2, 0xB0B0, 0xC0C0, 0xD0D0}},
        {"GetMouse",
         [] {
             uint16_t X, Y, B;
             GetMouse(X, Y, B);
         },
         {3, 0xB0B0, 0xC0C0, 0xD0D0}},
        {"SetHorizontalRange", [] { SetHorizontalRange(-5, 700); }, {7, 0xB0B0, 0xFFFB, 700}},
        {"SetVerticalRange", [] { SetVerticalRange(3, -2); }, {8, 0xB0B0, 3, 0xFFFE}},
        {"SetTextPointer True",
         [] { SetTextPointer(true, 0x77FF, 0x7700); },
         {10, 0, 0x77FF, 0x7700}},
        {"SetTextPointer False", [] { SetTextPointer(false, 0, 13); }, {10, 1, 0, 13}},
        {"SetTextPointer negative",
         [] { SetTextPointer(false, -1, -32768); },
         {10, 1, 0xFFFF, 0x8000}},
        {"SetMickeyRatio", [] { SetMickeyRatio(8, -16); }, {15, 0xB0B0, 8, 0xFFF0}},
    };
    for (const OperationCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Present();
        MouseRegs = {0xA0A0, 0xB0B0, 0xC0C0, 0xD0D0, 0x1111,
                     0x2222, 0x3333, 0x4444, 0x5555, 0x6666};
        C.Call();
        ASSERT_EQ(Calls.size(), 1u);
        ExpectWords(Calls[0], C.Passed);
        // The other five words go in as the block held them.
        EXPECT_EQ(Calls[0].BP, 0x1111);
        EXPECT_EQ(Calls[0].SI, 0x2222);
        EXPECT_EQ(Calls[0].DI, 0x3333);
        EXPECT_EQ(Calls[0].DS, 0x4444);
        EXPECT_EQ(Calls[0].ES, 0x5555);
        // And all ten come back: the flags word as the driver left it.
        EXPECT_EQ(MouseRegs.Flags, 0x0046);
    }
}

TEST_F(MouseLayer, WithoutDriverNoOperationButMouseInstalledCallsIt) {
    MouseRegs = {0xA0A0, 0xB0B0, 0xC0C0, 0xD0D0, 1, 2, 3, 4, 5, 6};
    const Registers Before = MouseRegs;
    ShowPointer();
    HidePointer();
    SetHorizontalRange(0, 79);
    SetVerticalRange(0, 24);
    SetTextPointer(false, 0, 13);
    uint16_t X = 9, Y = 9, B = 9;
    GetMouse(X, Y, B);
    SetMickeyRatio(8, 8);
    EXPECT_TRUE(Calls.empty());
    EXPECT_EQ(X, 0);
    EXPECT_EQ(Y, 0);
    EXPECT_EQ(B, 0);
    EXPECT_EQ(MickeyX, 1);
    EXPECT_EQ(MickeyY, 1);
    EXPECT_EQ(0, std::memcmp(&Before, &MouseRegs, sizeof Before));
}

TEST_F(MouseLayer, SetMickeyRatioRecordsTheRatioWithADriver) {
    Present();
    SetMickeyRatio(-3, 300);
    EXPECT_EQ(MickeyX, -3);
    EXPECT_EQ(MickeyY, 300);
}

TEST_F(MouseLayer, GetMouseTakesCxDxBxUnchanged) {
    Present();
    Reply3.BX = 0x0005, Reply3.CX = 0xFFF0, Reply3.DX = 479;
    uint16_t X = 0, Y = 0, B = 0;
    GetMouse(X, Y, B);
    EXPECT_EQ(X, 0xFFF0);
    EXPECT_EQ(Y, 479);
    EXPECT_EQ(B, 5);
}

TEST_F(MouseLayer, GetMouseWithOneVariableEndsWithTheMask) {
    Present();
    Reply3.BX = 0x0002, Reply3.CX = 100, Reply3.DX = 200;
    uint16_t V = 7;
    GetMouse(V, V, V);
    EXPECT_EQ(V, 2);
    MousePresent = false;
    V = 7;
    GetMouse(V, V, V);
    EXPECT_EQ(V, 0);
}

TEST_F(MouseLayer, WordsLeftFromThePreviousCallGoIntoTheNext) {
    Present();
    Reply3.BX = 1, Reply3.CX = 10, Reply3.DX = 20;
    uint16_t X, Y, B;
    GetMouse(X, Y, B);
    HidePointer();
    SetTextPointer(true, 5, 6);
    SetVerticalRange(0, 99);
    ASSERT_EQ(Calls.size(), 4u);
    ExpectWords(Calls[1], {2, 1, 10, 20}); // function 3's answers stay
    ExpectWords(Calls[3], {8, 0, 0, 99});  // BX from function 10
}

// ---- the layer over the machine's own driver ----
class MouseOnVirtualDriver : public ::testing::Test {
  protected:
    void SetUp() override { FreshMachineAndLayer(); }
    void TearDown() override { TestMachineReset(); }
};

TEST_F(MouseOnVirtualDriver, InitMouseLeavesThePointerShownAndTheDriverConfigured) {
    InitMouse();
    const TestMouseState S = TestMouse();
    EXPECT_TRUE(MousePresent);
    EXPECT_EQ(S.Counter, 0);
    EXPECT_EQ(S.MinX, 0);
    EXPECT_EQ(S.MaxX, 79);
    EXPECT_EQ(S.MinY, 0);
    EXPECT_EQ(S.MaxY, 24);
    EXPECT_EQ(S.RatioX, 8);
    EXPECT_EQ(S.RatioY, 8);
    EXPECT_EQ(S.TextPointer[0], 1);
    EXPECT_EQ(S.TextPointer[1], 0);
    EXPECT_EQ(S.TextPointer[2], 13);
}

TEST_F(MouseOnVirtualDriver, HideShowNestAndAnExtraShowHasNoLastingEffect) {
    InitMouse();
    HidePointer();
    HidePointer();
    ShowPointer();
    EXPECT_EQ(TestMouse().Counter, -1);
    ShowPointer();
    EXPECT_EQ(TestMouse().Counter, 0);
    ShowPointer(); // already shown
    EXPECT_EQ(TestMouse().Counter, 0);
    HidePointer(); // one hide hides it again
    EXPECT_EQ(TestMouse().Counter, -1);
}

TEST_F(MouseOnVirtualDriver, GetMouseReportsGraphicsPixelsAndTheMask) {
    InitMouse();
    TestSetPointer(600, 300); // clamped to the text-mode range InitMouse set
    uint16_t X, Y, B;
    GetMouse(X, Y, B);
    EXPECT_EQ(X, 79);
    EXPECT_EQ(Y, 24);
    VideoSetGraphicsMode(true); // the range is the whole graphics screen now
    TestSetPointer(600, 470);
    TestSetButtons(1);
    GetMouse(X, Y, B);
    EXPECT_EQ(X, 600);
    EXPECT_EQ(Y, 470);
    EXPECT_EQ(B, 1);
}

} // namespace
