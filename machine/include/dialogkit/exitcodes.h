// exitcodes.h - the exit codes a program on the machine ends with. The
// table with the message each one comes with is in docs/machine.md.
#pragma once

namespace dialogkit {

constexpr int ExitCodeNormal = 0;         // the program's own normal end
constexpr int ExitCodeNoGraphics = 1;     // graphics mode could not be entered
constexpr int ExitCodeRefused = 2;        // bad setting, script or output file at start; misuse
constexpr int ExitCodeInputEnded = 3;     // the input ended
constexpr int ExitCodeOutputFailed = 4;   // trace, screenshot, shot or recording not written
constexpr int ExitCodeDisplayLost = 5;    // the connection to the display was lost
constexpr int ExitCodeProgramFault = 6;   // a table index out of range, an exception out of Body
constexpr int ExitCodeScriptFailed = 7;   // a script's press found no control of its caption
constexpr int ExitCodeConsoleEnded = 100; // run-time error: console line read at end of input
constexpr int ExitCodeHeapOverflow = 203; // run-time error: heap exhausted
constexpr int ExitCodeStopped = 255;      // Ctrl-Break, window closed, a stop signal

} // namespace dialogkit
