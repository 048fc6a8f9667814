// player.cpp - the input-script player, the machine's input source while a
// script drives the run.
#include "script/player.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <thread>

#include "machine/clock.h"
#include "machine/controls.h"
#include "machine/output.h"
#include "machine/port.h"
#include "machine/settings.h"
#include "machine/trace.h"
#include "machine/video.h"

namespace dialogkit {
// ---- the script ----
// Only the text is kept: checked whole at the start, it is read a line at a
// time as it plays, so a script takes little more memory than its size.
static std::unique_ptr<const std::string> ScriptText;
static ScriptReader Reader;    // the lines not yet played
static ScriptLine Playing;     // the commands of the line being played
static int PlayingNext = 0;    // the first of them not yet applied
static uint64_t NextTime = 0;  // when it takes effect
static std::string ShotFolder; // `shot` paths are relative to it
static int LastTracedLine = 0; // a click's three parts trace once
static bool Paced = false;     // played at the speed of real time
static std::string ScriptName; // the script's name, for a failed press

// A script shown in a window plays at the speed of real time; the window
// is kept presented and closable while the script's time catches up.
static void PaceToWall() {
    if (!Paced) return;
    const auto Due = ClockWallStart() + std::chrono::milliseconds(ClockNow());
    while (std::chrono::steady_clock::now() < Due) {
        DisplayPoll(false); // also where a stop asked for meanwhile is made
        std::this_thread::sleep_until(
            std::min(Due, std::chrono::steady_clock::now() + std::chrono::milliseconds(10)));
    }
}

// A shot that cannot be written is reported with its reason; the run goes
// on, and its normal end becomes the output-failure code.
static void WriteShot(const ScriptCommand& Cmd) {
    std::string Path(Cmd.Text);
    if (!Path.empty() && Path[0] != '/' && !ShotFolder.empty())
        Path = ShotFolder + (ShotFolder.back() == '/' ? "" : "/") + Path;
    std::string Why;
    if (!VideoWritePng(Path.c_str(), &Why)) {
        std::fprintf(stderr, "script line %d: cannot write %s: %s\n", Cmd.Line,
                     EscapeShort(Path, false).c_str(), Why.c_str());
        MachineOutputFailed();
    }
}

// `press`: the pointer to the middle of the topmost control of the caption
// a layer has shown (the button and up follow as the next commands); the
// script fails at its line when none is open.
static void PointAtControl(const ScriptCommand& Cmd) {
    ShownControl Control;
    if (!FindControl(ScriptTypeBytes(Cmd.Text), Control))
        ExitScriptFailed(ScriptName + ":" + std::to_string(Cmd.Line) +
                         ": press: no open control '" + std::string(Cmd.Text) + "'");
    MouseSetPointerNow((Control.X1 + Control.X2) / 2, (Control.Y1 + Control.Y2) / 2);
}

static void Apply(const ScriptCommand& Cmd) {
    if (Cmd.Line != LastTracedLine && TraceOn())
        TraceLine("script " + std::to_string(Cmd.Line) + ": " + std::string(Cmd.Source));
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
        InputCtrlBreak();
        break;
    case ScriptOp::Type:
        for (char C : ScriptTypeBytes(Cmd.Text)) KeyBufferPut(static_cast<uint8_t>(C));
        break;
    case ScriptOp::Wait:
        break;
    case ScriptOp::Shot:
        WriteShot(Cmd);
        break;
    case ScriptOp::Press:
        PointAtControl(Cmd);
        break;
    }
}

// The next command not yet applied, the next line's first when the line
// being played is used up; null once the script is.
static const ScriptCommand* Upcoming() {
    if (PlayingNext < Playing.Count) return &Playing.Commands[PlayingNext];
    PlayingNext = 0;
    std::string Error; // none: the whole text was checked at the start
    if (!ReadScriptLine(Reader, Playing, Error)) Playing.Count = 0;
    return Playing.Count > 0 ? &Playing.Commands[0] : nullptr;
}

// Applies every command whose time has come.
static void ApplyDue() {
    for (const ScriptCommand* Next = Upcoming(); Next && NextTime <= ClockNow();
         Next = Upcoming()) {
        const ScriptCommand Cmd = *Next;
        PlayingNext++;
        NextTime += Cmd.Op == ScriptOp::Wait ? Cmd.Ms : ScriptCommandGap;
        Apply(Cmd);
    }
}

static bool ScriptUsedUp() {
    return Upcoming() == nullptr;
}

// ---- the input source ----
// Every mouse-driver call: what is due, and the end once the script is used
// up and a second has passed.
static void ScriptTick() {
    ApplyDue();
    if (ScriptUsedUp() && ClockNow() >= NextTime + InputEndWait) ExitInputEnded();
}

// A key read found the buffer empty: on to the next command's time.
static bool ScriptAwaitKey(MachineEntry&) {
    DisplayPoll(false);
    ClockStart();
    if (!ScriptUsedUp()) {
        if (NextTime > ClockNow()) ClockAdvanceTo(NextTime);
        PaceToWall();
        ApplyDue();
        return true;
    }
    ClockAdvanceTo(std::max(ClockNow(), NextTime) + InputEndWait);
    return false;
}

static constinit const InputSource ScriptInput = {.TakesHostEvents = false,
                                                  .HoldsByRealTime = false,
                                                  .AwaitKey = ScriptAwaitKey,
                                                  .PeekKeys = nullptr,
                                                  .BeforeTick = ScriptTick,
                                                  .AfterTick = PaceToWall};

// ---- loading ----
// Parses the text (errors name FileName) and, when it is good, makes it the
// machine's input. A script too large for the memory there is is refused.
static bool LoadOwned(std::unique_ptr<const std::string> Text, std::string_view FileName,
                      std::string Folder, std::string& Error) {
    try {
        if (!CheckScript(*Text, FileName, Error)) return false;
        ScriptText = std::move(Text);
        Reader = ReadScript(*ScriptText);
        Playing.Count = 0;
        PlayingNext = 0;
    } catch (const std::bad_alloc&) {
        Error = "DIALOGKIT_SCRIPT: cannot load " + std::string(FileName) +
                ": not enough memory for its commands";
        return false;
    }
    NextTime = 0;
    LastTracedLine = 0;
    ShotFolder = std::move(Folder);
    ScriptName = FileName;
    MachineUseInput(ScriptInput);
    return true;
}

bool PlayerLoadText(std::string_view Text, std::string_view FileName, std::string Folder,
                    std::string& Error) {
    return LoadOwned(std::make_unique<const std::string>(Text), FileName, std::move(Folder), Error);
}

void PlayerPaceToWall(bool On) {
    Paced = On;
}

// The largest script the machine reads.
constexpr off_t MaxScriptBytes = 16 * 1024 * 1024;

// Reads a whole file; false with errno set when it cannot be had.
static bool ReadWholeFile(const std::string& Path, std::string& Text) {
    // A named pipe is opened without waiting for a writer (a stop signal
    // must still end the program): with none, it reads as empty.
    const int Fd = OpenWithoutWaiting(Path.c_str(), O_RDONLY);
    if (Fd < 0) return false;
    struct stat Info;
    bool Ok = fstat(Fd, &Info) == 0;
    if (Ok && S_ISDIR(Info.st_mode)) errno = EISDIR, Ok = false;
    if (Ok && Info.st_size > MaxScriptBytes) errno = EFBIG, Ok = false;
    char Chunk[4096];
    try {
        // A regular file's text is taken in one piece of its size.
        if (Ok && S_ISREG(Info.st_mode)) Text.reserve(static_cast<std::size_t>(Info.st_size));
        while (Ok) {
            const ssize_t Got = read(Fd, Chunk, sizeof Chunk);
            if (Got < 0 && errno == EINTR) continue;
            if (Got < 0) Ok = false;
            if (Got <= 0) break;
            Text.append(Chunk, static_cast<std::size_t>(Got));
            if (Text.size() > static_cast<std::size_t>(MaxScriptBytes)) errno = EFBIG, Ok = false;
        }
    } catch (const std::bad_alloc&) {
        errno = ENOMEM, Ok = false;
    }
    const int Saved = errno;
    close(Fd);
    errno = Saved;
    return Ok;
}

bool PlayerLoadFile(const std::string& Path, std::string& Error) {
    const std::string Shown = EscapeSetting(Path);
    auto Text = std::make_unique<std::string>();
    if (!ReadWholeFile(Path, *Text)) {
        Error = "DIALOGKIT_SCRIPT: cannot read " + Shown + ": " + std::strerror(errno);
        return false;
    }
    return LoadOwned(std::move(Text), Shown, FolderOf(Path), Error);
}

} // namespace dialogkit
