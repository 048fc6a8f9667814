// record_test.cpp - the recorder's script: states at least 100 ms apart,
// waits for the real time between them, pointer motion thinned out, keys by
// their script names; and the machine's parser takes what it writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "machine/controls.h"
#include "script/record.h"
#include "script/script.h"
#include "tests/support/files.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

namespace {

// A recording in a file of its own; Text() reads it back after Stop.
class Recording {
  public:
    Recording() {
        char Name[] = "/tmp/dialogkit-record-XXXXXX";
        const int Fd = mkstemp(Name);
        if (Fd >= 0) close(Fd);
        Path = Name;
        EXPECT_TRUE(RecordStart(Path.c_str(), "dialogdemo"));
    }
    ~Recording() {
        RecordStop("test over");
        std::remove(Path.c_str());
    }
    // The commands written (comments left out), after stopping.
    std::vector<std::string> Commands(const char* Why = "the window was closed") {
        EXPECT_TRUE(RecordStop(Why));
        Whole = ReadWholeFile(Path);
        std::vector<std::string> Lines;
        std::string Line;
        std::istringstream Split(Whole);
        while (std::getline(Split, Line))
            if (!Line.empty() && Line[0] != '#') Lines.push_back(Line);
        return Lines;
    }
    std::string Path, Whole;
};

using Lines = std::vector<std::string>;

TEST(Record, StatesAreHeldAtLeast100MsAndRealTimeBecomesWaits) {
    Recording R;
    RecordPointer(0, 10, 20);
    RecordButton(20, 0, true);    // 20 ms after: held back to 100
    RecordButton(50, 0, false);   // held back to 200
    RecordKey(1000, 'a');         // free from 300: wait 700
    RecordButton(1050, 1, true);  // right button, at 1100
    RecordButton(5000, 1, false); // wait 3800, at 5000
    EXPECT_EQ(R.Commands(), (Lines{"move 10 20", "down left", "up left", "wait 700", "key a",
                                   "down right", "wait 3800", "up right"}));
}

TEST(Record, PointerMotionIsThinnedButPlacedBeforeEveryButtonAndKey) {
    Recording R;
    RecordPointer(0, 1, 1);                                       // written: the first position
    for (int Ms = 5; Ms < 100; Ms += 5) RecordPointer(Ms, Ms, 2); // held back
    RecordTick(99);
    RecordTick(100); // its turn: the latest, 95 2
    RecordPointer(150, 300, 200);
    RecordButton(160, 2, true);   // the move comes first
    RecordPointer(170, 300, 200); // unchanged: nothing
    RecordKey(400, 13);
    EXPECT_EQ(R.Commands(),
              (Lines{"move 1 1", "move 95 2", "move 300 200", "down middle", "key Enter"}));
}

TEST(Record, KeysGoByTheirScriptNames) {
    Recording R;
    const uint8_t Keys[] = {13, 8, 9, 27, 32, 1, 26, 'q', '#', 0x82, 0xB0};
    for (uint8_t K : Keys) RecordKey(0, K);
    const uint8_t Extended[] = {72, 80, 75, 77, 71, 79, 73, 81, 82, 83, 59, 68, 133, 134};
    for (uint8_t S : Extended) RecordExtendedKey(0, S);
    RecordCtrlBreak(0);
    RecordKey(0, 0x1C);         // no name: left out with a comment
    RecordExtendedKey(0, 0x10); // likewise
    EXPECT_EQ(R.Commands(), (Lines{"key Enter",  "key Backspace", "key Tab",          "key Escape",
                                   "key Space",  "key Ctrl-A",    "key Ctrl-Z",       "key q",
                                   "key #",      "key \xC3\xA9",  "key \xE2\x96\x91", "key Up",
                                   "key Down",   "key Left",      "key Right",        "key Home",
                                   "key End",    "key PageUp",    "key PageDown",     "key Insert",
                                   "key Delete", "key F1",        "key F10",          "key F11",
                                   "key F12",    "key Ctrl-Break"}));
    EXPECT_NE(R.Whole.find("# key 28 has no script name"), std::string::npos);
    EXPECT_NE(R.Whole.find("# extended key 16 has no script name"), std::string::npos);
}

TEST(Record, APasteIsTypedAtOnceWithBlanksAtTheEndsAsKeys) {
    Recording R;
    RecordPaste(0, " two words \rnext\t" + std::string(70, 'x'));
    EXPECT_EQ(R.Commands(),
              (Lines{"key Space", "type two words", "key Space", "key Enter", "type next",
                     "key Tab", "type " + std::string(64, 'x'), "type xxxxxx"}));
}

TEST(Record, TheMachineParsesWhatItWrites) {
    Recording R;
    RecordPointer(0, 639, 479);
    RecordButton(10, 0, true);
    RecordButton(20, 0, false);
    RecordPaste(30, "caf\x82 #1 ");
    RecordKey(40, 0x82);
    RecordExtendedKey(50, 134);
    RecordCtrlBreak(60);
    RecordButton(20000000, 0, true); // more than the longest wait in one line
    const Lines Commands = R.Commands("the program ended");
    std::vector<ScriptCommand> Parsed;
    std::string Error;
    ASSERT_TRUE(ParseScript(R.Whole, "session.script", Parsed, Error)) << Error << "\n" << R.Whole;
    ASSERT_GE(Parsed.size(), Commands.size());
    bool SawType = false;
    uint64_t Waited = 0;
    for (const ScriptCommand& C : Parsed) {
        if (C.Op == ScriptOp::Type) {
            EXPECT_EQ(ScriptTypeBytes(C.Text), "caf\x82 #1");
            SawType = true;
        }
        if (C.Op == ScriptOp::Wait) Waited += C.Ms;
    }
    EXPECT_TRUE(SawType);
    // The commands before the last one hold 800 ms in all.
    EXPECT_EQ(Waited, 20000000u - 800u);
}

// A left click with press and release on one captioned control, the
// topmost of its caption, becomes `press CAPTION` (three commands' time,
// the pointer then at its middle); any other click stays as it came.
TEST(Record, AClickOnACaptionedControlIsAPress) {
    ControlsGone("t");
    ControlShown("t", 1, 100, 100, 150, 120, "Okay");
    ControlShown("t", 2, 200, 100, 250, 120, "Twice");
    ControlShown("t", 3, 200, 200, 250, 220, "Twice"); // topmost "Twice"
    ControlShown("t", 4, 300, 100, 350, 120, "\x82t\x82");
    Recording R;
    RecordPointer(0, 110, 110);
    RecordButton(0, 0, true);
    RecordPointer(40, 140, 115); // moved, still on it
    RecordButton(50, 0, false);
    RecordPointer(400, 125, 110); // the middle: where the press left it
    RecordPointer(500, 210, 110); // the lower "Twice": a press would miss it
    RecordButton(600, 0, true);
    RecordButton(700, 0, false);
    RecordPointer(800, 120, 110); // pressed on "Okay", released off it
    RecordButton(900, 0, true);
    RecordPointer(1000, 10, 10);
    RecordButton(1100, 0, false);
    RecordPointer(1200, 310, 110); // a key while held lets the press go
    RecordButton(1300, 0, true);
    RecordKey(1400, 'k');
    RecordButton(1500, 0, false);
    RecordButton(1600, 1, true); // the right button
    RecordButton(1700, 1, false);
    RecordPointer(1800, 320, 110);
    RecordButton(1900, 0, true);
    RecordButton(2000, 0, false);
    RecordShot(2100, "dialogdemo 1.png");
    // The first position is written when it comes, before the press is known.
    EXPECT_EQ(R.Commands(), (Lines{"move 110 110", "press Okay",
                                   "wait 100",     "move 210 110",
                                   "down left",    "up left",
                                   "move 120 110", "down left",
                                   "wait 100",     "move 10 10",
                                   "up left",      "move 310 110",
                                   "down left",    "key k",
                                   "up left",      "down right",
                                   "up right",     "press \xC3\xA9t\xC3\xA9",
                                   "move 320 110", "shot dialogdemo-1.png"}));
    std::vector<ScriptCommand> Parsed;
    std::string Error;
    EXPECT_TRUE(ParseScript(R.Whole, "session.script", Parsed, Error)) << Error;
    ControlsGone("t");
}

// A caption a `press` line cannot name (a control character of code page
// 437 in it, or blanks alone) leaves the click as it came, so the
// recording still replays.
TEST(Record, AClickOnACaptionNoScriptCanNameStaysAClick) {
    ControlsGone("t");
    ControlShown("t", 1, 100, 100, 150, 120, "\x10Go");
    ControlShown("t", 2, 200, 100, 250, 120, "Go\x7F");
    ControlShown("t", 3, 300, 100, 350, 120, "   ");
    Recording R;
    for (const int X : {110, 210, 310}) {
        const uint64_t At = static_cast<uint64_t>(X - 110) * 10;
        RecordPointer(At, X, 110);
        RecordButton(At, 0, true);
        RecordButton(At + 100, 0, false);
    }
    EXPECT_EQ(R.Commands(),
              (Lines{"move 110 110", "down left", "up left", "wait 700", "move 210 110",
                     "down left", "up left", "wait 700", "move 310 110", "down left", "up left"}));
    std::vector<ScriptCommand> Parsed;
    std::string Error;
    EXPECT_TRUE(ParseScript(R.Whole, "session.script", Parsed, Error)) << Error;
    ControlsGone("t");
}

TEST(Record, AFileThatCannotBeOpenedIsReported) {
    EXPECT_FALSE(RecordStart("/nonexistent-folder/session.script", "dialogdemo"));
    EXPECT_FALSE(RecordActive());
}

} // namespace
