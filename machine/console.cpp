// console.cpp - the console's write and line read, and the run-time
// library's error stops, whose message starts on a line of its own. The
// bytes go out through terminal.cpp.
#include <cstdio>
#include <string>
#include <string_view>

#include "dialogkit/keyboard.h"
#include "dialogkit/machine.h"
#include "machine/cp437.h"
#include "machine/private/attach.h"
#include "machine/private/keyboard.h"
#include "machine/private/run.h"
#include "machine/private/terminal.h"

using namespace dialogkit;

// The console line read keeps at most this many characters.
constexpr std::size_t MaxLineLength = 255;

void ConsoleWrite(std::string_view Text) {
    MachineCheckStarted();
    MachineEntry Entry;
    ConsoleOut(Text);
}

// The line as typed so far, to the display (null: the read is over).
static void ShowLine(const std::string* Line) {
    if (ActiveDisplay().ConsoleLine) ActiveDisplay().ConsoleLine(Line ? Line->c_str() : nullptr);
}

void ConsoleReadLine(std::string& Line) {
    MachineCheckStarted();
    MachineEntry Entry;
    Line.clear();
    ShowLine(&Line);
    for (;;) {
        uint8_t Code = LineKey(Entry);
        if (Code == 13) {
            ConsoleOut("\n");
            ShowLine(nullptr);
            return;
        } else if (Code == 8) {
            if (!Line.empty()) {
                Line.pop_back();
                ConsoleOut("\b \b");
                ShowLine(&Line);
            }
        } else if (Code == 0) {
            // An extended key edits nothing: its scan code goes too.
            LineKey(Entry);
        } else if ((Code >= 32 || Code == 9) && Line.size() < MaxLineLength) {
            Line += static_cast<char>(Code);
            ConsoleOut(Cp437ToUtf8(Code));
            ShowLine(&Line);
        }
    }
}

[[noreturn]] void RunError(int Code) {
    MachineEntry Entry;
    const char* What = Code == 203   ? "heap overflow"
                       : Code == 100 ? "console input ended"
                                     : nullptr;
    if (!ConsoleAtLineStart()) ConsoleOut("\n");
    if (What)
        std::printf("Runtime error %d: %s\n", Code, What);
    else
        std::printf("Runtime error %d\n", Code);
    MachineExit(Code);
}
