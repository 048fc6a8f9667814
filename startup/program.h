// program.h - the entry point every program of the system starts through.
#pragma once

// Runs the start-up chain in its fixed order - run-time and heap, keyboard
// and console, graphics defaults, InitMouse - then Body, and ends the program
// with exit code 0 when Body returns. DriverPath is the directory InitToolkit
// gives the graphics library (".\bgi", or "" for the current directory only).
[[noreturn]] void RunProgram(const char* Name, const char* DriverPath, void (*Body)());

// The first step of RunProgram alone: reads the settings and prepares the
// machine with the backend and input source they choose. A bad setting or a
// malformed input script ends the process with exit code 2 before the
// program starts.
void StartMachine(const char* Name);
