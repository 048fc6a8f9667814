// script_test.cpp - the input-script parser: what each form becomes, and a
// clear message for every malformed one.
#include "script/script.h"

#include <gtest/gtest.h>

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

namespace {

// A failed parse is recorded by EXPECT_TRUE but does not stop the test, so the vector still comes
// back and may be empty; callers that index it check its size with ASSERT_EQ first.
std::vector<ScriptCommand> Parse(std::string_view Text) {
    std::vector<ScriptCommand> Commands;
    std::string Error;
    EXPECT_TRUE(ParseScript(Text, "t.script", Commands, Error)) << Error;
    return Commands;
}

TEST(ScriptParse, CommentsBlankLinesAndLineEndsAreSkipped) {
    // A UTF-8 byte order mark stands before the first comment, and the line ends mix \n with \r\n.
    const auto C = Parse("\xEF\xBB\xBF# heading\n\n   \t\n  # indented comment\r\nmove 1 2\r\n\n");
    ASSERT_EQ(C.size(), 1u);
    EXPECT_EQ(C[0].Op, ScriptOp::Move);
    EXPECT_EQ(C[0].Line, 5);
    // The \r of the line end is not part of Source.
    EXPECT_EQ(C[0].Source, "move 1 2");
    // An empty script is a good one with no commands, not an error.
    EXPECT_TRUE(Parse("").empty());
}

TEST(ScriptParse, ClickIsMoveDownUpWithLeftByDefault) {
    // 65535 is the largest coordinate accepted; 65536 is refused among the malformed scripts
    // below. Each click gives three commands, so the second one starts at index 3.
    const auto C = Parse("click 10 65535\nclick 0 0 middle\n");
    ASSERT_EQ(C.size(), 6u);
    EXPECT_EQ(C[0].Op, ScriptOp::Move);
    EXPECT_EQ(C[0].X, 10);
    EXPECT_EQ(C[0].Y, 65535);
    EXPECT_EQ(C[1].Op, ScriptOp::Down);
    EXPECT_EQ(C[1].Button, 0);
    EXPECT_EQ(C[2].Op, ScriptOp::Up);
    // Index 5 is the second click's release: it has the button named on the line (left is 0, right
    // 1, middle 2) and the number of that line.
    EXPECT_EQ(C[5].Button, 2);
    EXPECT_EQ(C[5].Line, 2);
}

// `press CAPTION`: the rest of the line without the blanks at its ends,
// as three commands like a click (the position found when it plays).
TEST(ScriptParse, PressIsACaptionThenDownUp) {
    // The blanks around the first caption go, the one inside it stays. PRESS in capitals is the
    // same command.
    const auto C = Parse("press   Dialog Box  \nPRESS \xC3\xA9t\xC3\xA9\n");
    ASSERT_EQ(C.size(), 6u);
    EXPECT_EQ(C[0].Op, ScriptOp::Press);
    EXPECT_EQ(C[0].Text, "Dialog Box");
    EXPECT_EQ(C[1].Op, ScriptOp::Down);
    EXPECT_EQ(C[1].Button, 0);
    EXPECT_EQ(C[2].Op, ScriptOp::Up);
    EXPECT_EQ(C[2].Line, 1);
    // Compared as code page 437 bytes: the two UTF-8 bytes C3 A9 of each e acute come out as the
    // single byte 82.
    EXPECT_EQ(ScriptTypeBytes(C[3].Text), "\x82t\x82");
}

TEST(ScriptParse, ButtonsKeysTypeWaitShot) {
    // Each line here makes exactly one command, so index N comes from line N + 1.
    const auto C = Parse("down right\nup left\nkey a\nkey Enter\nkey Up\nkey F12\nkey Ctrl-C\n"
                         "key Ctrl-Break\nkey Space\nkey \xC3\xA9\ntype  a b\xC3\xA9 \n"
                         "wait 0\nwait 3600000\nshot out/a.PNG\n");
    ASSERT_EQ(C.size(), 14u);
    EXPECT_EQ(C[0].Button, 1);
    EXPECT_EQ(C[1].Op, ScriptOp::Up);
    EXPECT_EQ(C[2].Code, 'a');
    EXPECT_EQ(C[3].Code, 13);
    // The Op matters as much as the code: 72 as a plain Key would be the letter H, as an
    // ExtendedKey it is Up.
    EXPECT_EQ(C[4].Op, ScriptOp::ExtendedKey);
    EXPECT_EQ(C[4].Code, 72);
    EXPECT_EQ(C[5].Code, 134);
    EXPECT_EQ(C[6].Op, ScriptOp::Key);
    // Control letters count from Ctrl-A as 1, so Ctrl-C is 3; Ctrl-Break is told apart by an Op of
    // its own.
    EXPECT_EQ(C[6].Code, 3);
    EXPECT_EQ(C[7].Op, ScriptOp::CtrlBreak);
    EXPECT_EQ(C[8].Code, 32);
    EXPECT_EQ(C[9].Code, 0x82);                          // e acute in code page 437
    EXPECT_EQ(ScriptTypeBytes(C[10].Text), " a b\x82 "); // the rest after one blank, as it stands
    // Both ends of the range are allowed: no wait at all, and 3600000 ms; one more is refused
    // below.
    EXPECT_EQ(C[11].Ms, 0u);
    EXPECT_EQ(C[12].Ms, 3600000u);
    // The .png ending is accepted in capitals too, and the path keeps its spelling.
    EXPECT_EQ(C[13].Text, "out/a.PNG");
}

// Every malformed form, with the message a person sees.
struct BadScript {
    const char* Text;
    // Null when only the start of the message is compared, for unknown keys whose long list of
    // names the "key Foo" case already checks in full.
    const char* Error;
};

TEST(ScriptParse, MalformedScriptsNameFileLineAndWhatIsWrong) {
    // The number of twenty nines does not fit in 64 bits, so it must be reported as out of range
    // with its digits as written, not wrapped to some smaller value. The literal with \x9B is
    // split in two because a hex escape takes every hex digit that follows, and would swallow the
    // 31.
    const BadScript Cases[] = {
        {"jump 1 2", "t.script:1: unknown command 'jump' (move, down, up, click, press, key, type, "
                     "wait, shot)"},
        {"# ok\nmove 1", "t.script:2: move: missing argument (move X Y)"},
        {"move 1 2 3", "t.script:1: move: extra argument '3' (move X Y)"},
        {"move x 2", "t.script:1: bad number 'x' for coordinate"},
        {"move 1 2.5", "t.script:1: bad number '2.5' for coordinate"},
        {"move -1 2", "t.script:1: coordinate -1 is negative (0 to 65535)"},
        {"move 65536 0", "t.script:1: coordinate 65536 out of range (0 to 65535)"},
        {"move 99999999999999999999 0",
         "t.script:1: coordinate 99999999999999999999 out of range (0 to 65535)"},
        {"click 1 2 left extra", "t.script:1: click: extra argument 'extra' (click X Y [BUTTON])"},
        {"click 1 2 thumb", "t.script:1: unknown button 'thumb' (left, right or middle)"},
        {"click", "t.script:1: click: missing argument (click X Y [BUTTON])"},
        {"down", "t.script:1: down: missing argument (down BUTTON)"},
        {"up left right", "t.script:1: up: extra argument 'right' (up BUTTON)"},
        {"down 1", "t.script:1: unknown button '1' (left, right or middle)"},
        {"key", "t.script:1: key: missing argument (key NAME)"},
        {"key Enter Enter", "t.script:1: key: extra argument 'Enter' (key NAME)"},
        {"key Foo", "t.script:1: unknown key 'Foo' (a character, Enter, Backspace, Tab, Shift-Tab, "
                    "Escape, Space, Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, "
                    "Delete, F1-F12, Ctrl-A-Ctrl-Z, Ctrl-Break)"},
        {"key F13", nullptr},
        {"key Ctrl-1", nullptr},
        {"key \xE2\x82\xAC", "t.script:1: key '\xE2\x82\xAC' is not in code page 437"},
        {"type", "t.script:1: type: missing text (type TEXT)"},
        {"type ", "t.script:1: type: missing text (type TEXT)"},
        {"type \xE2\x82\xAC", "t.script:1: type: character U+20AC has no key in code page 437"},
        {"type 12345678901234567890123456789012345678901234567890123456789012345",
         "t.script:1: type: 65 characters, more than the 64 the keyboard buffer holds"},
        {"wait", "t.script:1: wait: missing argument (wait MS)"},
        {"wait 3600001", "t.script:1: wait 3600001 out of range (0 to 3600000)"},
        {"wait -5", "t.script:1: wait -5 is negative (0 to 3600000)"},
        {"wait 1s", "t.script:1: bad number '1s' for wait"},
        {"press", "t.script:1: press: missing caption (press CAPTION)"},
        {"press  \t ", "t.script:1: press: missing caption (press CAPTION)"},
        {"press \xE2\x82\xAC", "t.script:1: press: character U+20AC is not in code page 437"},
        {"shot", "t.script:1: shot: missing argument (shot FILE.png)"},
        {"shot a.jpg", "t.script:1: shot: file name 'a.jpg' does not end in .png"},
        {"shot .png", "t.script:1: shot: file name '.png' does not end in .png"},
        {"shot a b.png", "t.script:1: shot: extra argument 'b.png' (shot FILE.png)"},
        {"move 1 2\n\xFF\xFE", "t.script:2: not valid UTF-8 text (or a control character)"},
        {"move 1\x01 2", "t.script:1: not valid UTF-8 text (or a control character)"},
        {"move 1 2\nmove 3 4\nmove 5", "t.script:3: move: missing argument (move X Y)"},
        // C1 controls (which terminals act on) escaped, as in every message.
        {"jump\xC2\x9B"
         "31m",
         "t.script:1: unknown command 'jump\\xC2\\x9B31m' (move, down, up, "
         "click, press, key, type, wait, shot)"},
        {"key \xC2\x85", "t.script:1: key '\\xC2\\x85' is not in code page 437"},
    };
    for (const BadScript& B : Cases) {
        SCOPED_TRACE(B.Text);
        // Starts with one command in it, so the check for empty below proves that a failed parse
        // clears what the caller passed in.
        std::vector<ScriptCommand> Commands(1);
        std::string Error;
        EXPECT_FALSE(ParseScript(B.Text, "t.script", Commands, Error));
        EXPECT_TRUE(Commands.empty());
        if (B.Error)
            EXPECT_EQ(Error, B.Error);
        else
            EXPECT_EQ(Error.rfind("t.script:1: unknown key", 0), 0u) << Error;
    }
}

// A long bad word is quoted in its first 80 characters, with its length:
// one bad line of megabytes gives a message of one short line.
TEST(ScriptParse, ALongBadWordIsQuotedCutWithItsLength) {
    // 16 << 20 is 16777216, the byte count the messages below must give.
    const std::string Long(16 << 20, 'x');
    const std::string Eighty(80, 'x');
    const std::string Digits(200, '9');
    // The limit of 80 counts characters while the length given counts bytes: 100 letters and an e
    // acute are cut and reported as 102 bytes, but 79 letters and an e acute are 80 characters in
    // 81 bytes and are quoted whole, with no length.
    const std::pair<std::string, std::string> Cases[] = {
        {Long, "t.script:1: unknown command '" + Eighty +
                   "...' (16777216 bytes) (move, down, up, click, press, key, type, wait, shot)"},
        {"shot " + Long,
         "t.script:1: shot: file name '" + Eighty + "...' (16777216 bytes) does not end in .png"},
        {"wait " + Digits, "t.script:1: wait " + std::string(80, '9') +
                               "... (200 bytes) out of range (0 to 3600000)"},
        // Cut between characters, never inside one (the rest of the
        // message, the list of key names, is checked above).
        {"key " + std::string(100, 'a') + "\xC3\xA9",
         "t.script:1: unknown key '" + std::string(80, 'a') + "...' (102 bytes) (a character, "},
        {"key " + std::string(79, 'a') + "\xC3\xA9",
         "t.script:1: unknown key '" + std::string(79, 'a') + "\xC3\xA9' (a character, "},
    };
    for (const auto& [Text, Message] : Cases) {
        std::vector<ScriptCommand> Commands;
        std::string Error;
        EXPECT_FALSE(ParseScript(Text, "t.script", Commands, Error));
        // A message ending in a blank is only the beginning of the expected one, so just that many
        // characters are compared; a new case with a full message must not end in a blank.
        if (Message.back() == ' ')
            EXPECT_EQ(Error.substr(0, Message.size()), Message);
        else
            EXPECT_EQ(Error, Message);
    }
}

} // namespace
