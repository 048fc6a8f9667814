// player.cpp - the virtual clock and the input-script player.
//
// Time is virtual: it starts at 0 when graphics mode first comes on (or at
// the first key read, if that is earlier), and every mouse-driver call after
// that advances it by 1 ms. Each script command takes effect at its time;
// the next comes 100 ms later, or MS later after `wait MS`. A key read that
// finds the buffer empty jumps to the next command. Once the script is used
// up and one more virtual second has passed with the program waiting for
// input, the run ends.
#include "platform/player.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/internal.h"
#include "platform/testing.h"
#include "platform/trace.h"
#include "platform/video.h"

// Time between two commands, and the wait for input after the last one.
constexpr uint64_t CommandGap = 100;
constexpr uint64_t FinalWait = 1000;

// ---- the clock ----
static uint64_t Now = 0;                                // virtual milliseconds since the start
static bool Started = false;                            // time 0 has come
static uint64_t LastKeyTime = 0;                        // standard input: when a key last came
static std::chrono::steady_clock::time_point WallStart; // window: pacing

// ---- the script ----
static std::vector<ScriptCommand> Commands;
static std::size_t NextCommand = 0; // the first command not yet applied
static uint64_t NextTime = 0;       // when it takes effect
static std::string ShotFolder;      // `shot` paths are relative to it
static int LastTracedLine = 0;      // a click's three parts trace once

void PlayerLoad(std::vector<ScriptCommand> NewCommands, std::string Folder) {
    Commands = std::move(NewCommands);
    NextCommand = 0;
    NextTime = 0;
    LastTracedLine = 0;
    ShotFolder = std::move(Folder);
    MachineInput = InputMode::Script;
}

void ClockReset() {
    Now = 0;
    Started = false;
    LastKeyTime = 0;
    Commands.clear();
    NextCommand = 0;
    NextTime = 0;
    LastTracedLine = 0;
    ShotFolder.clear();
}

uint64_t ClockNow() {
    return Now;
}

void ClockStart() {
    if (Started) return;
    Started = true;
    WallStart = std::chrono::steady_clock::now();
}

void ClockKeyRead() {
    LastKeyTime = Now;
}

// A script shown in a window plays at the speed of real time; the window
// is kept presented and closable while the script's time catches up.
static void PaceToWall() {
    if (!UseWindow || MachineInput != InputMode::Script) return;
    const auto Due = WallStart + std::chrono::milliseconds(Now);
    while (std::chrono::steady_clock::now() < Due) {
        ActiveBackend->Poll(false);
        std::this_thread::sleep_until(
            std::min(Due, std::chrono::steady_clock::now() + std::chrono::milliseconds(10)));
    }
}

static void WriteShot(const ScriptCommand& Cmd) {
    std::string Path = Cmd.Text;
    if (!Path.empty() && Path[0] != '/' && !ShotFolder.empty())
        Path = ShotFolder + (ShotFolder.back() == '/' ? "" : "/") + Path;
    if (!VideoWritePng(Path.c_str()))
        std::fprintf(stderr, "script line %d: cannot write %s\n", Cmd.Line, Path.c_str());
}

static void Apply(const ScriptCommand& Cmd) {
    if (Cmd.Line != LastTracedLine && TraceOn())
        TraceLine("script " + std::to_string(Cmd.Line) + ": " + Cmd.Source);
    LastTracedLine = Cmd.Line;
    switch (Cmd.Op) {
    case ScriptOp::Move:
        MouseSetPointerNow(Cmd.X, Cmd.Y);
        break;
    case ScriptOp::Down:
    case ScriptOp::Up:
        MouseSetButtonNow(Cmd.Button, Cmd.Op == ScriptOp::Down);
        break;
    case ScriptOp::Key:
        KeyBufferPut(Cmd.Code);
        break;
    case ScriptOp::ExtendedKey:
        KeyBufferPutExtended(Cmd.Code);
        break;
    case ScriptOp::CtrlBreak:
        CtrlBreakPending = true;
        break;
    case ScriptOp::Type:
        for (char C : Cmd.Text) KeyBufferPut(static_cast<uint8_t>(C));
        break;
    case ScriptOp::Wait:
        break;
    case ScriptOp::Shot:
        WriteShot(Cmd);
        break;
    }
}

// Applies every command whose time has come.
static void ApplyDue() {
    while (NextCommand < Commands.size() && NextTime <= Now) {
        const ScriptCommand& Cmd = Commands[NextCommand++];
        NextTime += Cmd.Op == ScriptOp::Wait ? Cmd.Ms : CommandGap;
        Apply(Cmd);
    }
}

static bool ScriptUsedUp() {
    return NextCommand >= Commands.size();
}

void ClockMouseCall() {
    if (!Started) return;
    if (MachineInput == InputMode::Script) {
        ApplyDue();
        if (ScriptUsedUp() && Now >= NextTime + FinalWait) InputEnded();
    } else if (MachineInput == InputMode::Stdin) {
        // The mouse has no input at all: a program that only polls it waits
        // in vain once a second has passed since the last key.
        if (Now >= LastKeyTime + FinalWait) InputEnded();
    }
    Now++;
    PaceToWall();
}

bool ClockAwaitKey() {
    ClockStart();
    if (!ScriptUsedUp()) {
        if (NextTime > Now) Now = NextTime;
        PaceToWall();
        ApplyDue();
        return true;
    }
    Now = std::max(Now, NextTime) + FinalWait;
    return false;
}

// ---- test access ----
uint64_t TestClock() {
    MachineEntry Entry;
    return Now;
}

bool TestLoadScript(std::string_view Text, std::string_view Folder, std::string& Error) {
    MachineEntry Entry;
    std::vector<ScriptCommand> Parsed;
    if (!ParseScript(Text, "script", Parsed, Error)) return false;
    PlayerLoad(std::move(Parsed), std::string(Folder));
    return true;
}
