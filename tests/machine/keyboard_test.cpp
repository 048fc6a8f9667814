// keyboard_test.cpp - key reads, the type-ahead buffer, Ctrl-Break and the
// console line read, in process (keys from the test's buffer).
#include "dialogkit/keyboard.h"

#include <gtest/gtest.h>

#include "machine/port.h"
#include "machine/testing.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

namespace {

class Keyboard : public ::testing::Test {
  protected:
    void SetUp() override { TestMachineReset(); }
    void TearDown() override { TestMachineReset(); }
};

using KeyboardDeath = Keyboard;

TEST_F(Keyboard, KeysComeInTheOrderTheyWereTypedWithExtendedKeysAsZeroThenScan) {
    TestPushKeys("a");
    TestPushExtendedKey(72); // Up
    InputKey(13);
    InputExtendedKey(59); // F1
    EXPECT_TRUE(KeyPressed());
    const int Expected[] = {'a', 0, 72, 13, 0, 59};
    for (int Code : Expected) EXPECT_EQ(static_cast<uint8_t>(ReadKey()), Code);
    EXPECT_FALSE(KeyPressed());
}

TEST_F(Keyboard, TypeAheadHoldsSixtyFourKeysAndDropsWhatDoesNotFit) {
    for (int I = 0; I < 64; I++) TestPushExtendedKey(static_cast<uint8_t>(I));
    TestPushKeys("x"); // the buffer is full: dropped
    for (int I = 0; I < 64; I++) {
        ASSERT_EQ(ReadKey(), 0);
        ASSERT_EQ(ReadKey(), static_cast<char>(I));
    }
    EXPECT_FALSE(KeyPressed());
    // Free again, and the ring wraps correctly.
    TestPushKeys("yz");
    EXPECT_EQ(ReadKey(), 'y');
    EXPECT_EQ(ReadKey(), 'z');
}

TEST_F(Keyboard, KeyReadsAreTraced) {
    TestPushKeys("H");
    TestPushExtendedKey(80);
    TestTraceStart();
    ReadKey();
    ReadKey();
    ReadKey();
    EXPECT_EQ(TestTrace(), "key 0x48\nkey 0x00\nkey 0x50\n");
}

TEST_F(Keyboard, LineReadEchoesEditsWithBackspaceAndEndsAtEnter) {
    // Backspace at the start does nothing; an extended key edits nothing.
    TestPushKeys("\bab\bc");
    TestPushExtendedKey(75);
    TestPushKeys("d\r");
    TestPushKeys("next");
    std::string Line = "old";
    testing::internal::CaptureStdout();
    ConsoleReadLine(Line);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ab\b \bcd\n");
    EXPECT_EQ(Line, "acd");
    EXPECT_EQ(ReadKey(), 'n'); // keys after Enter stay in the buffer
}

TEST_F(Keyboard, AnEmptyLineIsALine) {
    TestPushKeys("\r");
    std::string Line = "x";
    testing::internal::CaptureStdout();
    ConsoleReadLine(Line);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Line, "");
}

TEST_F(Keyboard, ConsoleWriteGoesToStandardOutput) {
    testing::internal::CaptureStdout();
    ConsoleWrite("hello\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "hello\n");
}

TEST_F(KeyboardDeath, CtrlBreakEndsTheNextKeyReadWithExit255) {
    TestPushKeys("abc");
    InputCtrlBreak();
    EXPECT_EXIT(ReadKey(), testing::ExitedWithCode(255), "");
    EXPECT_EXIT(
        {
            std::string Line;
            ConsoleReadLine(Line);
        },
        testing::ExitedWithCode(255), "");
}

TEST_F(KeyboardDeath, EndOfInputEndsAKeyReadWithExit3AndALineReadWithError100) {
    EXPECT_EXIT(ReadKey(), testing::ExitedWithCode(3), "input ended");
    TestPushKeys("ab");
    EXPECT_EXIT(
        {
            std::string Line;
            ConsoleReadLine(Line);
        },
        testing::ExitedWithCode(100), "");
}

} // namespace
