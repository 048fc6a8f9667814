// player_test.cpp - the virtual clock and the script player, in process.
#include <gtest/gtest.h>

#include <tuple>

#include "dialogkit/intr.h"
#include "dialogkit/keyboard.h"
#include "machine/controls.h"
#include "machine/port.h"
#include "machine/testing.h"
#include "machine/video.h"
#include "script/player.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

namespace {

class Player : public ::testing::Test {
  protected:
    void SetUp() override { TestMachineReset(); }
    void TearDown() override { TestMachineReset(); }

    void Load(const char* Text) {
        std::string Error;
        ASSERT_TRUE(PlayerLoadText(Text, "script", "", Error)) << Error;
    }
    static Registers Poll() {
        Registers R = {3, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        Intr(0x33, R);
        return R;
    }
};

using PlayerDeath = Player;

TEST_F(Player, TimeStartsWithGraphicsModeAndEachPollIsAMillisecond) {
    Load("move 10 20\n");
    Poll();
    Poll();
    EXPECT_EQ(TestClock(), 0u); // text mode: the program has not started yet
    VideoSetGraphicsMode(true);
    Registers R = Poll(); // time 0: the move has come
    EXPECT_EQ(R.CX, 10);
    EXPECT_EQ(R.DX, 20);
    EXPECT_EQ(TestClock(), 1u);
}

TEST_F(Player, AClickHoldsTheButtonForAHundredPolls) {
    Load("click 100 200\nmove 5 5\n");
    VideoSetGraphicsMode(true);
    int Down = 0, FirstDown = -1;
    for (int Ms = 0; Ms < 400; Ms++) {
        const Registers R = Poll();
        if (R.BX == 1) {
            if (FirstDown < 0) FirstDown = Ms;
            Down++;
            EXPECT_EQ(R.CX, 100);
        }
    }
    EXPECT_EQ(FirstDown, 100);
    EXPECT_EQ(Down, 100);
    EXPECT_EQ(Poll().CX, 5);
}

TEST_F(Player, WaitDelaysTheNextCommand) {
    Load("wait 250\nmove 1 1\n");
    VideoSetGraphicsMode(true);
    for (int Ms = 0; Ms < 250; Ms++) ASSERT_NE(Poll().CX, 1) << Ms;
    EXPECT_EQ(Poll().CX, 1);
}

TEST_F(Player, AKeyReadJumpsToTheNextCommand) {
    Load("move 1 1\nwait 5000\ntype hi\nkey Up\n");
    EXPECT_EQ(ReadKey(), 'h'); // the first key read starts the clock too
    EXPECT_EQ(TestClock(), 5100u);
    EXPECT_EQ(ReadKey(), 'i');
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_EQ(ReadKey(), 72);
    EXPECT_EQ(TestClock(), 5200u);
}

TEST_F(Player, ScriptKeysFeedTheLineRead) {
    Load("type ab\nkey Backspace\nkey c\nkey Enter\n");
    std::string Line;
    testing::internal::CaptureStdout();
    ConsoleReadLine(Line);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ab\b \bc\n");
    EXPECT_EQ(Line, "ac");
}

TEST_F(PlayerDeath, TheRunEndsASecondAfterTheScriptIsUsedUp) {
    Load("move 1 1\nwait 500\n");
    VideoSetGraphicsMode(true);
    // Time 0 move, time 100 wait, used up at 600, the end at 1600.
    for (int Ms = 0; Ms < 1600; Ms++) Poll();
    EXPECT_EXIT(Poll(), testing::ExitedWithCode(3), "input ended");
    EXPECT_EXIT(ReadKey(), testing::ExitedWithCode(3), "input ended");
    EXPECT_EXIT(
        {
            std::string Line;
            ConsoleReadLine(Line);
        },
        testing::ExitedWithCode(100), "");
}

TEST_F(PlayerDeath, ScriptCtrlBreakStopsTheNextKeyRead) {
    Load("type ab\nkey Ctrl-Break\n");
    EXPECT_EQ(ReadKey(), 'a');
    EXPECT_EQ(ReadKey(), 'b');
    EXPECT_EXIT(ReadKey(), testing::ExitedWithCode(255), "");
}

// `press` clicks the middle of the topmost control of its caption, as it
// is when the line takes effect; with none open the run ends at that line.
TEST_F(PlayerDeath, PressClicksTheMiddleOfTheControlOrEndsTheScript) {
    ControlsGone("t");
    ControlShown("t", 1, 10, 20, 30, 40, "Okay");
    Load("wait 200\npress  Okay \npress Cancel\n");
    VideoSetGraphicsMode(true);
    for (int Ms = 0; Ms < 150; Ms++) Poll();
    ControlShown("t", 2, 100, 100, 200, 110, "Okay"); // shown later: on top
    for (int Ms = 150; Ms < 200; Ms++) Poll();
    Registers R = Poll(); // time 200: the pointer to the middle
    EXPECT_EQ(std::tie(R.CX, R.DX, R.BX), std::make_tuple(150, 105, 0));
    for (int Ms = 201; Ms < 300; Ms++) Poll();
    EXPECT_EQ(Poll().BX, 1); // 300: down
    for (int Ms = 301; Ms < 400; Ms++) Poll();
    EXPECT_EQ(Poll().BX, 0); // 400: up
    for (int Ms = 401; Ms < 500; Ms++) Poll();
    EXPECT_EXIT(Poll(), testing::ExitedWithCode(7), "^script:3: press: no open control 'Cancel'\n");
    ControlsGone("t");
}

TEST_F(Player, HostInputIsIgnoredWhileAScriptDrives) {
    Load("wait 1000\n");
    VideoSetGraphicsMode(true);
    InputPointer(7, 7);
    InputButton(0, true);
    const Registers R = Poll();
    EXPECT_EQ(R.BX, 0);
    EXPECT_NE(R.CX, 7);
}

} // namespace
