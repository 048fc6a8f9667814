// program.h - the entry point every program of the system starts through.
#pragma once

// Runs the start-up chain in its fixed order - run-time and heap, keyboard
// and console, graphics defaults, InitMouse - then Body, and ends the program
// with exit code 0 when Body returns. DriverPath is the directory InitToolkit
// gives the graphics library (".\bgi", or "" for the current directory only).
[[noreturn]] void RunProgram(const char* Name, const char* DriverPath, void (*Body)());
