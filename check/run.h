// run.h - one headless run of a program with an input script, in a
// temporary folder of its own, under a wall-time limit.
#pragma once
#include <string>
#include <vector>

namespace dialogkit {
struct RunRequest {
    std::string Program;                  // as given: a path, or a name looked up on PATH
    std::string ScriptText;               // the script, copied into the run folder
    std::string ScriptName;               // its file name there
    std::vector<std::string> ShotFolders; // folders the shots go into, relative
    double TimeLimit = 60;                // seconds of wall time
};

struct RunResult {
    std::string Folder; // the run folder: the shots, the end screenshot, the outputs
    bool Started = false;
    bool TimedOut = false;
    int ExitCode = -1;      // when it exited
    int Signal = 0;         // when a signal ended it
    std::string StartError; // why it could not be started
    // Where the end screenshot, the trace and the program's outputs went.
    std::string EndShot, Trace, Stdout, Stderr;
};

// The run folder is made under TMPDIR (or /tmp). The driver file lies in it
// where the program would find it in its own folder: vga16.drv beside the
// program and in its bgi/ are copied over; a program with none beside it
// (one built against the installed package) finds its installed copy. The
// program runs there with DIALOGKIT_DISPLAY=headless, the script, a trace
// and the end screenshot, standard input empty; past the time limit it is
// killed with everything it started. False, with Error, when the run folder
// cannot be made.
bool RunHeadless(const RunRequest& Request, RunResult& Result, std::string& Error);
// Removes the run folder.
void RemoveRunFolder(const RunResult& Result);
} // namespace dialogkit
