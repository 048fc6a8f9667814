// console.cpp - console output, and the run-time library's error stops,
// whose message starts on a line of its own.
#include <cstdio>
#include <string_view>

#include "dialogkit/keyboard.h"
#include "dialogkit/machine.h"
#include "machine/boot.h"
#include "machine/private/console.h"
#include "machine/private/run.h"

using namespace dialogkit;

namespace dialogkit {
static bool ConsoleAtLineStart = true; // the last character written was a line end

void ConsoleOut(std::string_view Text) {
    if (Text.empty()) return;
    std::fwrite(Text.data(), 1, Text.size(), stdout);
    std::fflush(stdout);
    ConsoleAtLineStart = Text.back() == '\n';
}
} // namespace dialogkit

void ConsoleWrite(std::string_view Text) {
    MachineCheckStarted();
    MachineEntry Entry;
    ConsoleOut(Text);
}

[[noreturn]] void RunError(int Code) {
    MachineEntry Entry;
    const char* What = Code == 203   ? "heap overflow"
                       : Code == 100 ? "console input ended"
                                     : nullptr;
    if (!ConsoleAtLineStart) ConsoleOut("\n");
    if (What)
        std::printf("Runtime error %d: %s\n", Code, What);
    else
        std::printf("Runtime error %d\n", Code);
    MachineExit(Code);
}
