// run.h - one run of a built program as a real process, in a folder of its
// own, with a clean environment: what it answered (exit code, standard
// output and error, the trace).
#pragma once
#include <map>
#include <string>
#include <vector>

struct ProgramRun {
    int ExitCode = -1; // -1 when it did not exit normally (or hung and was killed)
    std::string Stdout, Stderr;
    std::string Trace; // DIALOGKIT_TRACE's file, "" when none was written
};

// A scratch folder, removed again when the object goes.
class Scratch {
  public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const std::string& Dir() const { return Folder; }
    std::string Path(const std::string& Name) const { return Folder + "/" + Name; }
    void Write(const std::string& Name, const std::string& Text) const;

  private:
    std::string Folder;
};

// The driver file the build writes.
std::string GoodDriverText();

// Runs the program (dialogdemo or placeprompt, or the path of another) in Folder with only the
// settings in Env plus DIALOGKIT_DISPLAY=headless, standard input empty.
// AsNobody runs it as an unprivileged user (so a mode-000 file is
// unreadable even when the tests run as root). A run still going after a
// minute is killed: nothing here may hang.
ProgramRun RunProgramIn(const std::string& Folder, const std::string& Program,
                        std::map<std::string, std::string> Env, bool AsNobody = false);

// The edges of a run a fault case sets up.
struct RunEdges {
    std::string Stdin;                             // standard input's bytes (a file)
    bool StdinStaysOpen = false;                   // standard input a pipe that never ends
    bool CloseStdout = false, CloseStderr = false; // started with >&- / 2>&-
    bool StdoutReaderGone = false;                 // standard output a pipe nobody reads
    bool StdoutNeverRead = false;   // standard output a pipe the test holds but never reads
    long MemoryLimit = 0;           // RLIMIT_AS in bytes, 0 for none
    long FileSizeLimit = 0;         // RLIMIT_FSIZE in bytes, 0 for none
    long FileLimit = 0;             // RLIMIT_NOFILE, 0 for none
    long ProcessLimit = 0;          // RLIMIT_NPROC, 0 for none
    bool AsNobody = false;          // as RunProgramIn's AsNobody
    std::vector<std::string> Fifos; // named pipes made in the folder first
    std::map<std::string, std::string> Links; // symbolic links made first: name, target
    std::vector<std::string> ReadOnly;        // files of the folder made mode 0444 first
    bool HoldFifosOpen = false; // the test holds them open (a peer that never reads or writes)
    int Signal = 0;             // sent 300 ms after the start, once the program blocks it
};
ProgramRun RunProgramAt(const std::string& Folder, const std::string& Program,
                        std::map<std::string, std::string> Env, const RunEdges& Edges);
