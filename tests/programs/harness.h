// harness.h - runs a built program headless in a scratch folder and reads
// back what it left: exit code, standard output and error, trace, PNGs.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// ---- pictures ----
constexpr int PicWidth = 640, PicHeight = 480;

// A screen as palette indices, row-major.
struct Picture {
    std::vector<uint8_t> Px = std::vector<uint8_t>(PicWidth * PicHeight, 0);
    uint8_t& At(int X, int Y) { return Px[static_cast<size_t>(Y) * PicWidth + X]; }
    uint8_t At(int X, int Y) const { return Px[static_cast<size_t>(Y) * PicWidth + X]; }
};

// Reads a 640 x 480 palette PNG; empty when the file is missing or has any
// other form. Palette, when given, receives the file's 16 RGB entries.
std::optional<Picture> ReadPicture(const std::string& Path,
                                   std::vector<uint32_t>* Palette = nullptr);

// Empty when equal, else how many pixels differ and where the first ones lie.
std::string ComparePictures(const Picture& Got, const Picture& Want);

// ---- one run ----
enum class DriverPlace { CurrentDir, BgiDir, Both, Nowhere };

struct RunPlan {
    std::string Program;              // "dialogdemo" or "placeprompt"
    std::string Script;               // text of DIALOGKIT_SCRIPT; none when empty
    std::optional<std::string> Stdin; // bytes for standard input; else /dev/null
    // What Stdin comes through: a file, or a pipe or a socket that a
    // writer of its own writes it into whole and then closes.
    enum class Through { File, Pipe, Socket } StdinThrough = Through::File;
    // Standard input a pipe (or a socket, as StdinThrough says) that stays
    // open, silent, until the program ends (a terminal nobody types at);
    // Stdin then goes unused.
    bool StdinSilent = false;
    DriverPlace Driver = DriverPlace::CurrentDir;
    bool EndShot = true;                    // set DIALOGKIT_SCREENSHOT
    bool Trace = true;                      // set DIALOGKIT_TRACE
    std::map<std::string, std::string> Env; // further settings; also the locale, else none
    // A signal sent from outside once the program has drawn its first
    // screen (0: none): 300 ms after the trace shows graphics on where it is
    // written line by line (the browser build's), else 1 s after the start.
    int StopSignal = 0;
    int StopLaterMs = 0; // added to that wait
    // Above 0: standard output is a pipe of this many bytes (at least a
    // page) that nobody reads while the program runs, so a write to it
    // waits once it is full; Stdout is what it holds at the end.
    int StdoutPipeBytes = 0;
    // The build's own program, also where DIALOGKIT_TEST_PROGRAMS names
    // another build's (to compare the two in one test).
    bool Native = false;
};

struct RunResult {
    int ExitCode = -1; // -1 when the program did not exit normally
    std::string Stdout, Stderr;
    // What the program left of Stdin: what the next reader of the same
    // open file or pipe reads once it has ended.
    std::string StdinLeft;
    std::vector<std::string> Trace; // lines of the trace file
    std::string Folder;             // the scratch folder (script and shots)
    std::optional<Picture> EndShot; // DIALOGKIT_SCREENSHOT, when written
    // Removes the folder with the last copy of the result, unless the test
    // has failed by then (the folder is kept to look into).
    std::shared_ptr<const void> Cleanup;
    // A `shot` the script took, by file name.
    std::optional<Picture> Shot(const std::string& Name) const;
};

// Runs Plan.Program from the build's bin folder in a fresh scratch folder.
RunResult RunBuilt(const RunPlan& Plan);

// ---- the trace ----
// Function numbers (AX on entry) of the int33 lines, in order, from line
// From on.
std::vector<int> MouseCalls(const std::vector<std::string>& Trace, size_t From = 0);
// Index of the first line that starts with Prefix, or npos.
size_t FindLine(const std::vector<std::string>& Trace, const std::string& Prefix, size_t From = 0);
