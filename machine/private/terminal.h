// terminal.h - the terminal behind standard input. Private to machine/.
#pragma once

namespace dialogkit {
// Switches the terminal to key-at-a-time reads without echo, and back.
void ConsoleRawMode(bool On);

} // namespace dialogkit
