// keyboard.h - the keyboard with its type-ahead buffer, and the console.
#pragma once
#include <string>
#include <string_view>

// Reads one key without echo, waiting until one is there. An extended key
// arrives as 0 and then its scan code. A Ctrl-Break noted since the last
// read writes "^C" on standard output and ends the program with exit 255.
char ReadKey();

// True when a key waits in the type-ahead buffer.
bool KeyPressed();

// Console output: to the host's standard output.
void ConsoleWrite(std::string_view Text);

// Console line read: keys are echoed, Backspace edits, Enter ends the line.
// When input ends before Enter the run-time error stop 100 ends the program.
void ConsoleReadLine(std::string& Line);
