// record.cpp - writes the input script of a window session.
#include "script/record.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "machine/controls.h"
#include "machine/cp437.h"
#include "machine/keys.h"
#include "machine/output.h"
#include "machine/port.h"
#include "machine/settings.h"
#include "script/script.h"

namespace dialogkit {
// ---- the script being written ----
static std::FILE* RecordFile = nullptr;
static std::string RecordPath;    // where it goes, for the failure message
static bool RecordFailed = false; // a write went wrong
static uint64_t NextFree = 0;     // script time of the earliest next command
// The pointer as the script last placed it, and the latest one seen.
static int WrittenX = -1, WrittenY = -1;
static int LatestX = -1, LatestY = -1;
// A left press on a captioned control, held back until its release shows
// whether it was a click on it (written as `press`).
static bool Holding = false;
static uint64_t HeldMs = 0;
static int HeldX = 0, HeldY = 0;
static ShownControl HeldOn;

// ---- key names of the script ----
// The script's name for a keystroke, empty when it has none.
static std::string KeyName(uint8_t Code) {
    if (const PcKeyInfo* Key = FindKeyByCode(false, Code)) return Key->Name;
    if (Code >= 1 && Code <= 26) return std::string("Ctrl-") + static_cast<char>('A' + Code - 1);
    if (Code < 32 || Code == 127) return "";
    return Cp437ToUtf8(Code);
}

static const char* ButtonName(int Bit) {
    return Bit == 0 ? "left" : Bit == 1 ? "right" : "middle";
}

// ---- writing ----
// The first failed write is reported with its reason, and the run will end
// with the output-failure code; nothing more is written after it.
static void WriteLine(const std::string& Line) {
    if (RecordFailed) return;
    if (std::fputs(Line.c_str(), RecordFile) < 0 || std::fputc('\n', RecordFile) < 0 ||
        std::fflush(RecordFile) != 0) {
        RecordFailed = true;
        std::fprintf(stderr, "DIALOGKIT_RECORD: cannot write %s: %s\n",
                     EscapeSetting(RecordPath).c_str(), std::strerror(errno));
        MachineOutputFailed();
    }
}

// Writes one command at real time Ms: a wait first when that is later than
// the earliest free time, then the command, which holds for 100 ms.
static void WriteCommand(uint64_t Ms, const std::string& Line) {
    const uint64_t Place = std::max(Ms, NextFree);
    uint64_t Gap = Place - NextFree;
    while (Gap > 0) {
        const uint64_t Part = std::min<uint64_t>(Gap, ScriptMaxWait);
        WriteLine("wait " + std::to_string(Part));
        Gap -= Part;
    }
    WriteLine(Line);
    NextFree = Place + ScriptCommandGap;
}

// Places the pointer at (X, Y) if the script does not have it there yet.
static void PlacePointer(uint64_t Ms, int X, int Y) {
    if (X < 0 || (X == WrittenX && Y == WrittenY)) return;
    WriteCommand(Ms, "move " + std::to_string(X) + " " + std::to_string(Y));
    WrittenX = X;
    WrittenY = Y;
}

// Places the latest pointer position if the script does not have it yet.
static void FlushPointer(uint64_t Ms) {
    PlacePointer(Ms, LatestX, LatestY);
}

// ---- clicks on captioned controls ----
static bool SameControl(const ShownControl& A, const ShownControl& B) {
    return A.Layer == B.Layer && A.Id == B.Id;
}

// The control at (X, Y) when a `press` of its caption would find it: the
// topmost there and the topmost of its caption, which a script can write
// (something besides blanks, and no control character of code page 437,
// which no script line may hold).
static bool PressableAt(int X, int Y, ShownControl& Found) {
    ShownControl First;
    if (!ControlAt(X, Y, Found) || !FindControl(Found.Caption, First)) return false;
    if (!SameControl(Found, First)) return false;
    bool Named = false;
    for (const char C : Found.Caption) {
        const auto Code = static_cast<uint8_t>(C);
        if (Code < 32 || Code == 127) return false;
        Named = Named || C != ' ';
    }
    return Named;
}

// A held press that is no click on its control: written as it came.
static void LetGo() {
    if (!Holding) return;
    Holding = false;
    PlacePointer(HeldMs, HeldX, HeldY);
    WriteCommand(HeldMs, "down left");
}

// The click on the held control: one `press` (move, down, up: three
// commands' time), the pointer left at the control's middle.
static void WritePress() {
    Holding = false;
    WriteCommand(HeldMs, "press " + Cp437TextToUtf8(HeldOn.Caption));
    NextFree += 2 * ScriptCommandGap;
    WrittenX = (HeldOn.X1 + HeldOn.X2) / 2;
    WrittenY = (HeldOn.Y1 + HeldOn.Y2) / 2;
}

bool RecordStart(const char* Path, const char* Program) {
    if (RecordFile) return true;
    RecordFile = OpenOutput(Path);
    if (!RecordFile) return false;
    RecordPath = Path;
    RecordFailed = false;
    NextFree = 0;
    WrittenX = WrittenY = LatestX = LatestY = -1;
    Holding = false;
    WriteLine(std::string("# ") + Program +
              ": a window session, recorded; replays with DIALOGKIT_SCRIPT");
    return true;
}

bool RecordActive() {
    return RecordFile != nullptr;
}

void RecordPointer(uint64_t Ms, int X, int Y) {
    if (!RecordFile) return;
    LatestX = X;
    LatestY = Y;
    RecordTick(Ms);
}

void RecordTick(uint64_t Ms) {
    if (RecordFile && !Holding && Ms >= NextFree) FlushPointer(Ms);
}

void RecordButton(uint64_t Ms, int Bit, bool Down) {
    if (!RecordFile) return;
    if (Bit == 0 && Down && !Holding && PressableAt(LatestX, LatestY, HeldOn)) {
        Holding = true;
        HeldMs = Ms, HeldX = LatestX, HeldY = LatestY;
        return;
    }
    ShownControl Now;
    if (Bit == 0 && !Down && Holding && ControlAt(LatestX, LatestY, Now) &&
        SameControl(Now, HeldOn)) {
        WritePress();
        return;
    }
    LetGo();
    FlushPointer(Ms);
    WriteCommand(Ms, std::string(Down ? "down " : "up ") + ButtonName(Bit));
}

void RecordKey(uint64_t Ms, uint8_t Code) {
    if (!RecordFile) return;
    LetGo();
    const std::string Name = KeyName(Code);
    if (Name.empty()) {
        WriteLine("# key " + std::to_string(Code) + " has no script name: left out");
        return;
    }
    FlushPointer(Ms);
    WriteCommand(Ms, "key " + Name);
}

void RecordExtendedKey(uint64_t Ms, uint8_t Scan) {
    if (!RecordFile) return;
    LetGo();
    const PcKeyInfo* Key = FindKeyByCode(true, Scan);
    if (!Key) {
        WriteLine("# extended key " + std::to_string(Scan) + " has no script name: left out");
        return;
    }
    FlushPointer(Ms);
    WriteCommand(Ms, std::string("key ") + Key->Name);
}

void RecordCtrlBreak(uint64_t Ms) {
    if (!RecordFile) return;
    LetGo();
    FlushPointer(Ms);
    WriteCommand(Ms, "key Ctrl-Break");
}

void RecordPaste(uint64_t Ms, std::string_view Keys) {
    if (!RecordFile) return;
    LetGo();
    FlushPointer(Ms);
    // Runs of printable characters as `type` lines; blanks at either end of
    // a run go as keys, so no reader of the line can lose them.
    std::string Run;
    const auto EndRun = [&] {
        const std::size_t First = Run.find_first_not_of(' ');
        const std::size_t Last = Run.find_last_not_of(' ');
        const std::size_t Lead = First == std::string::npos ? Run.size() : First;
        const std::size_t Trail = First == std::string::npos ? 0 : Run.size() - 1 - Last;
        for (std::size_t I = 0; I < Lead; I++) WriteCommand(Ms, "key Space");
        if (First != std::string::npos)
            WriteCommand(Ms, "type " + Cp437TextToUtf8(Run.substr(First, Last + 1 - First)));
        for (std::size_t I = 0; I < Trail; I++) WriteCommand(Ms, "key Space");
        Run.clear();
    };
    for (char C : Keys) {
        const uint8_t Code = static_cast<uint8_t>(C);
        if (Code >= 32 && Code != 127) {
            Run += C;
            if (Run.size() == ScriptMaxType) EndRun();
        } else {
            EndRun();
            RecordKey(Ms, Code);
        }
    }
    EndRun();
}

void RecordShot(uint64_t Ms, const char* Name) {
    if (!RecordFile) return;
    LetGo();
    std::string File(Name);
    for (char& C : File)
        if (C == ' ' || C == '\t') C = '-';
    FlushPointer(Ms);
    WriteCommand(Ms, "shot " + File);
}

bool RecordStop(const char* Why) {
    if (!RecordFile) return true;
    LetGo();
    FlushPointer(NextFree);
    WriteLine(std::string("# end: ") + Why);
    const bool Ok = !RecordFailed && std::fclose(RecordFile) == 0;
    RecordFile = nullptr;
    return Ok;
}

} // namespace dialogkit
