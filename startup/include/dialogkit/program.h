// program.h - the entry point every program of the system starts through.
//
// A program's main does nothing but call RunProgram:
//
//     static void Body() {
//         InitToolkit();
//         ...                     // create windows, buttons, text fields
//         for (;;) ProcessEvents();
//     }
//     int main() { RunProgram("myprogram", "", Body); }
//
// RunProgram reads the settings (DIALOGKIT_DISPLAY, DIALOGKIT_SCRIPT, ...),
// boots the machine with the backend and input source they choose, runs the
// system's start-up and then Body. Every toolkit, graphics, mouse and
// machine call belongs inside Body (or what it calls): one made before
// RunProgram, or in a main that never calls it, ends the program at once
// with "dialogkit: RunProgram was not called: ..." on standard error and
// exit code 2; so does a call from a thread other than the one that called
// RunProgram (MachineExit excepted). An exception out of Body ends the
// program through the stop path with its text and exit code 6. See
// docs/program.md.
#pragma once
#include "dialogkit/graph.h"

// Runs the start-up chain in its fixed order - run-time and heap, keyboard
// and console, graphics defaults, InitMouse - then Body, and ends the program
// with exit code 0 when Body returns. DriverPath is the directory InitToolkit
// gives the graphics library (".\bgi", or "" for the current directory only);
// when neither it nor the current directory holds vga16.drv, the copy
// installed with the library is used (for a program built against the
// installed package).
[[noreturn]] void RunProgram(const char* Name, const char* DriverPath, void (*Body)());

// The first step of RunProgram alone: reads the settings and prepares the
// machine with the backend and input source they choose. A bad setting or a
// malformed input script ends the process with exit code 2 before the
// program starts.
void StartMachine(const char* Name);

namespace dialogkit {
// The folder of the driver file installed with the library
// (NoteInstalledDataDir, dialogkit/graph.h). The package gives programs
// built against it DIALOGKIT_DATA_DIR (a string literal, from the CMake
// package) or DIALOGKIT_DATA_PATH (a bare path, from pkg-config).

#if defined(DIALOGKIT_DATA_DIR) || defined(DIALOGKIT_DATA_PATH)
#if defined(DIALOGKIT_DATA_DIR)
#define DIALOGKIT_INSTALLED_DATA_DIR DIALOGKIT_DATA_DIR
#else
#define DIALOGKIT_STRINGIFY_(X) #X
#define DIALOGKIT_STRINGIFY(X) DIALOGKIT_STRINGIFY_(X)
#define DIALOGKIT_INSTALLED_DATA_DIR DIALOGKIT_STRINGIFY(DIALOGKIT_DATA_PATH)
#endif
// Noted before main runs, once per program.
inline const bool InstalledDataDirNoted =
    (NoteInstalledDataDir(DIALOGKIT_INSTALLED_DATA_DIR), true);
#endif
} // namespace dialogkit
