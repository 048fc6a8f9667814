// terminal.h - the standard streams as the machine's own files reach them:
// console output, and the terminal behind standard input. Private to
// machine/ (terminal.cpp).
#pragma once
#include <string_view>

namespace dialogkit {
// Writes console text to standard output without taking the lock (callers
// hold it).
void ConsoleOut(std::string_view Text);
// The last character written was a line end (or nothing was written).
bool ConsoleAtLineStart();
// Switches the terminal to key-at-a-time reads without echo, and back.
void ConsoleRawMode(bool On);

} // namespace dialogkit
