// keyboard_test.cpp - key reads, the type-ahead buffer, Ctrl-Break and the
// console line read, in process (keys from the test's buffer).
#include "dialogkit/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// ---- what the machine reports taking in, and the line as it is read ----
std::vector<std::string> Reported;
void Report(const std::string& What) {
    Reported.push_back(What);
}
const InputWatch Watch = {
    .Key = [](uint8_t Code) { Report("key " + std::to_string(Code)); },
    .ExtendedKey = [](uint8_t Scan) { Report("extended " + std::to_string(Scan)); },
    .CtrlBreak = [] { Report("break"); },
    .Pointer = [](int X,
                  int Y) { Report("pointer " + std::to_string(X) + " " + std::to_string(Y)); },
    .Button = [](int Bit,
                 bool Down) { Report("button " + std::to_string(Bit) + (Down ? " down" : " up")); },
    .Paste = [](std::string_view Keys) { Report("paste " + std::string(Keys)); },
    .ScreenSaved = [](const char* Name) { Report(std::string("saved ") + Name); }};

TEST_F(Keyboard, TheInputWatchHearsWhatTheMachineTookInAndNothingItDropped) {
    Reported.clear();
    MachineWatchInput(&Watch);
    for (int I = 0; I < 124; I++) InputKey('a');
    InputPaste("aaa");    // one report in place of three
    InputExtendedKey(72); // needs two bytes, one is free: dropped
    InputKey('b');
    InputKey('c');    // full: dropped
    InputPaste("xy"); // reported, with nothing taken
    InputCtrlBreak();
    InputScreenSaved("a-1.png");
    InputPointer(5, 6);
    InputPointer(5, 6);
    MouseSetPointerNow(10000, 3); // clamped to the driver's range
    InputButton(0, true);
    InputButton(0, true);
    InputReleaseAll();
    MouseSetButtonNow(1, true);
    // A source that takes no host events: only its own input is taken.
    static const InputSource Deaf = {.TakesHostEvents = false,
                                     .HoldsByRealTime = false,
                                     .AwaitKey = [](MachineEntry&) { return false; },
                                     .PeekKeys = nullptr,
                                     .BeforeTick = nullptr,
                                     .AfterTick = nullptr};
    TestMachineReset(); // an empty buffer
    MachineWatchInput(&Watch);
    MachineUseInput(Deaf);
    InputKey('z');
    InputPaste("zz"); // reported, with nothing taken
    InputExtendedKey(80);
    InputPointer(1, 1);
    InputButton(2, true);
    KeyBufferPut('s');
    KeyBufferPutExtended(80);
    std::vector<std::string> Want(124, "key 97");
    Want.push_back("paste aaa");
    for (const char* W :
         {"key 98", "paste ", "break", "saved a-1.png", "pointer 5 6", "pointer 639 3",
          "button 0 down", "button 0 up", "button 1 down", "paste ", "key 115", "extended 80"})
        Want.push_back(W);
    EXPECT_EQ(Reported, Want);
}

std::vector<std::string> Lines;
const Backend LineBackend = {
    .Open = [](const char*) {},
    .Close = [] {},
    .Poll = [](bool) {},
    .Shutdown = [] {},
    .ConsoleLine = [](const char* Line) { Lines.push_back(Line ? Line : "(done)"); }};

TEST_F(Keyboard, TheDisplaySeesTheLineAsItIsTyped) {
    TestUseBackend(&LineBackend);
    Lines.clear();
    TestPushKeys("ab\bc");
    TestPushExtendedKey(75);
    TestPushKeys("\r");
    std::string Line;
    testing::internal::CaptureStdout();
    ConsoleReadLine(Line);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Lines, (std::vector<std::string>{"", "a", "ab", "a", "ac", "(done)"}));
}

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
