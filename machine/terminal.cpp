// terminal.cpp - console output on standard output; key-at-a-time reads
// from a terminal on standard input, and its settings put back at the end.
#include <termios.h>
#include <unistd.h>

#include <cstdio>

#include "machine/private/terminal.h"

namespace dialogkit {
static bool AtLineStart = true; // the last character written was a line end

void ConsoleOut(std::string_view Text) {
    if (Text.empty()) return;
    std::fwrite(Text.data(), 1, Text.size(), stdout);
    std::fflush(stdout);
    AtLineStart = Text.back() == '\n';
}

bool ConsoleAtLineStart() {
    return AtLineStart;
}

static bool TerminalRaw = false;     // the terminal was switched to raw reads
static struct termios SavedTerminal; // its settings before

void ConsoleRawMode(bool On) {
    if (On && !TerminalRaw && isatty(0) && tcgetattr(0, &SavedTerminal) == 0) {
        struct termios Raw = SavedTerminal;
        Raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        Raw.c_cc[VMIN] = 1;
        Raw.c_cc[VTIME] = 0;
        TerminalRaw = tcsetattr(0, TCSANOW, &Raw) == 0;
    } else if (!On && TerminalRaw) {
        tcsetattr(0, TCSANOW, &SavedTerminal);
        TerminalRaw = false;
    }
}

} // namespace dialogkit
