// terminal.h - the terminal behind standard input. Private to machine/.
#pragma once

// Switches the terminal to key-at-a-time reads without echo, and back.
void ConsoleRawMode(bool On);
