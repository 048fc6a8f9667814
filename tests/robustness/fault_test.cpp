// fault_test.cpp - faults at the edges of a run (output files, signals,
// standard streams, standard input, memory), one table: what each case
// sets up and what the real process must answer.
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "tests/robustness/run.h"
#include "tests/support/files.h"
#include "tests/support/nobody.h"

namespace {

// Starts real processes under arranged conditions and compares their exit code, output streams and
// trace with what a table row expects. A row goes from its table to Check, which fills a new
// scratch folder, runs the program with the row's environment and edges, compares the results and
// last calls the row's own extra check. The terminal test and the large-script test drive their
// processes without a row, because they need a pseudo-terminal or two runs over one folder. Check
// is declared before the tables and defined after them.
std::size_t Lines(const std::string& Text) {
    std::size_t N = 0;
    // The comparison adds 0 or 1, so text after the last newline is not counted: "a\nb" gives 1.
    for (char C : Text) N += C == '\n';
    return N;
}

// The last line of a trace.
std::string LastLine(const std::string& Trace) {
    // With an empty trace the subtraction below would wrap around.
    if (Trace.empty()) return "";
    // The search starts before the final newline, which would otherwise be the one found. For
    // "a\nexit 0\n", 9 characters long, it starts at index 7, finds the newline at 1 and returns
    // "exit 0\n", with its newline; TraceEnd values are therefore written with one too.
    const std::size_t Start = Trace.rfind('\n', Trace.size() - 2);
    return Trace.substr(Start == std::string::npos ? 0 : Start + 1);
}

// One row: what to set up, then what to expect. An expected text of "" demands silence, while null
// accepts anything. The char pointers are borrowed, so a string built at run time must outlive the
// table. Name is more than a label, since Check reads it to decide whether the folder gets a
// driver file.
struct FaultCase {
    const char* Name;
    const char* Program;
    std::map<std::string, std::string> Env;
    std::map<std::string, std::string> Files; // written into the folder first
    RunEdges Edges;
    int Code;
    const char* Stdout;   // exact, or null for any
    const char* Stderr;   // exact, or null for any
    const char* TraceEnd; // the trace's last line, or null for no check
    // A row gives {} for no extra check; the empty function then tests as false in Check.
    std::function<void(const Scratch&, const ProgramRun&)> Check; // more, may be empty
};

// Answers placeprompt with D and Enter, which is why rows that play it to the end expect "D\n" on
// standard output.
const std::string Prompt = "type D\nkey Enter\n";

// Used as the Program of rows that run the misuse program; its MISUSE variable picks the scenario.
const char* const Misuse = MISUSE_PATH;
// Shared by the rows that touch the library before RunProgram: a window, a table and an exit all
// get the same answer.
const char* const NotStarted =
    "dialogkit: RunProgram was not called: a program's main must call "
    "RunProgram(Name, DriverPath, Body) and use the toolkit only inside Body\n";
const char* const SecondThread = "dialogkit: a call from a second thread: a program calls "
                                 "dialogkit only from the thread that called RunProgram\n";

// A misuse run: the scenario, a trace and a screenshot asked for.
std::map<std::string, std::string> Misusing(const char* Scenario) {
    // Both files are asked for in every scenario, so that StoppedInFull can demand them and
    // NothingStarted can demand their absence.
    return {{"MISUSE", Scenario},
            {"DIALOGKIT_TRACE", "trace.txt"},
            {"DIALOGKIT_SCREENSHOT", "end.png"}};
}

// The stop path ran in full: the start-up's lines in the trace (nothing
// buffered was lost) and the screenshot written.
void StoppedInFull(const Scratch& S, const ProgramRun& R) {
    // A bare exit line would pass a check of the last line alone; more than six lines shows that
    // earlier ones were written out too.
    EXPECT_GT(Lines(R.Trace), 6u) << R.Trace;
    // These are the first four bytes of the PNG signature. The hex escape ends at P, which is not
    // a hex digit.
    EXPECT_EQ(ReadWholeFile(S.Path("end.png")).substr(0, 4), "\x89PNG");
}

// Nothing was started: no trace, no screenshot.
void NothingStarted(const Scratch& S, const ProgramRun&) {
    // The refusal has to come before either output is opened, so even an empty file counts as a
    // failure.
    EXPECT_FALSE(std::filesystem::exists(S.Path("trace.txt")));
    EXPECT_FALSE(std::filesystem::exists(S.Path("end.png")));
}

// Runs one case in a folder of its own (with the build's driver file,
// unless the case is about that file) and checks its answer.
void Check(const FaultCase& C);

TEST(Faults, EachFaultGetsItsAnswer) {
    RunEdges Hangup, Quit, Term, Pipe, NoStdout, NoStderr, Bytes, Nul;
    // With input held open the program is still waiting for a line when the signal comes. At end
    // of input it would finish by itself with code 100, as the row with standard error closed
    // does.
    Hangup.StdinStaysOpen = Quit.StdinStaysOpen = Term.StdinStaysOpen = true;
    Hangup.Signal = SIGHUP, Quit.Signal = SIGQUIT, Term.Signal = SIGTERM;
    Pipe.StdoutReaderGone = true;
    NoStdout.CloseStdout = true;
    NoStderr.CloseStderr = true;
    // C3 opens a two-byte UTF-8 sequence, but a newline follows instead of the second byte. The
    // expected answer "x\n" means that only C3 is lost and the newline still works as Enter.
    Bytes.Stdin = "x\xC3\ny\n";
    // The length is given because a plain C string would end at the NUL. The five bytes are a,
    // NUL, newline, b, newline, and the expected answer is "a\n".
    Nul.Stdin = std::string("a\0\nb\n", 5);
    RunEdges Cafe;
    // E9 is a whole letter in Latin-1 but the lead byte of a three-byte sequence in UTF-8, so it
    // is dropped and "caf" remains.
    Cafe.Stdin = "caf\xE9\n";
    // The row's name is 8 + 300 + 4 = 312 bytes ("no/such/", the letters, ".png"), of which the
    // message quotes the first 8 + 72 = 80. The string is a named local because the row keeps only
    // its c_str(), which must stay valid while the table is in use.
    const std::string LongShotMessage = "script line 1: cannot write no/such/" +
                                        std::string(72, 'a') +
                                        "... (312 bytes): No such file or directory\n";
    // Rows whose name contains "driver file" run without the good driver. In the rows where an
    // output cannot be written during the run, an exit code of 0 becomes 4, while a run already
    // ending with 100 keeps 100. A recording that cannot be opened is different: it stops the
    // start with code 2. Control characters in a bad setting are expected back as escapes, so the
    // message stays on one line.
    const FaultCase Cases[] = {
        {"trace on a full device",
         "placeprompt",
         {{"DIALOGKIT_SCRIPT", "s.script"}, {"DIALOGKIT_TRACE", "/dev/full"}},
         {{"s.script", Prompt}},
         {},
         4,
         "D\n",
         "DIALOGKIT_TRACE: cannot write /dev/full: No space left on device\n",
         nullptr,
         {}},
        {"a poll run past 10,000 lines becomes one repeat line",
         "dialogdemo",
         {{"DIALOGKIT_SCRIPT", "s.script"}, {"DIALOGKIT_TRACE", "trace.txt"}},
         {{"s.script", "wait 100\nwait 60000\nclick 105 90\n"}},
         {},
         0,
         "",
         "",
         "exit 0\n",
         [](const Scratch&, const ProgramRun& R) {
             // The leading newline ties the match to the start of a line.
             EXPECT_NE(R.Trace.find("\nrepeat "), std::string::npos);
             // The limit leaves some room above the 10,000 in the row's name, yet fails if the
             // long wait keeps adding lines.
             EXPECT_LT(Lines(R.Trace), 12000u);
         }},
        {"SIGHUP at a line read",
         "placeprompt",
         {{"DIALOGKIT_TRACE", "trace.txt"}},
         {},
         Hangup,
         255,
         nullptr,
         "",
         "exit 255\n",
         {}},
        {"SIGQUIT at a line read",
         "placeprompt",
         {{"DIALOGKIT_TRACE", "trace.txt"}},
         {},
         Quit,
         255,
         nullptr,
         "",
         "exit 255\n",
         {}},
        {"SIGTERM at a line read",
         "placeprompt",
         {{"DIALOGKIT_TRACE", "trace.txt"}},
         {},
         Term,
         255,
         nullptr,
         "",
         "exit 255\n",
         {}},
        {"standard output a pipe nobody reads",
         "placeprompt",
         {{"DIALOGKIT_SCRIPT", "s.script"}, {"DIALOGKIT_TRACE", "trace.txt"}},
         {{"s.script", Prompt}},
         Pipe,
         0,
         nullptr,
         "",
         "exit 0\n",
         {}},
        {"started with standard output closed",
         "placeprompt",
         {{"DIALOGKIT_SCRIPT", "s.script"}, {"DIALOGKIT_TRACE", "trace.txt"}},
         {{"s.script", Prompt}},
         NoStdout,
         0,
         nullptr,
         "",
         "exit 0\n",
         [](const Scratch&, const ProgramRun& R) {
             // A newly opened file takes the lowest free descriptor. With standard output closed
             // that could be 1, and the printed answer would then land in the trace file.
             EXPECT_EQ(R.Trace.find("\nD\n"), std::string::npos) << "output went into the trace";
         }},
        {"started with standard error closed",
         "placeprompt",
         {{"DIALOGKIT_TRACE", "trace.txt"}},
         {},
         NoStderr,
         100,
         "Runtime error 100: console input ended\n",
         nullptr,
         "exit 100\n",
         [](const Scratch&, const ProgramRun& R) {
             // The same danger for descriptor 2: an error message must not end up in whatever file
             // was opened in its place.
             EXPECT_EQ(R.Trace.find("Runtime error"), std::string::npos);
         }},
        {"a cut UTF-8 sequence costs only itself",
         "placeprompt",
         {},
         {},
         Bytes,
         0,
         "x\n",
         "",
         nullptr,
         {}},
        {"a Latin-1 byte before Enter", "placeprompt", {}, {}, Cafe, 0, "caf\n", "", nullptr, {}},
        {"a NUL byte on standard input is dropped",
         "placeprompt",
         {},
         {},
         Nul,
         0,
         "a\n",
         "",
         nullptr,
         {}},
        {"screenshot into a missing folder",
         "placeprompt",
         {{"DIALOGKIT_SCRIPT", "s.script"},
          {"DIALOGKIT_SCREENSHOT", "no/such/end.png"},
          {"DIALOGKIT_TRACE", "trace.txt"}},
         {{"s.script", Prompt}},
         {},
         4,
         "D\n",
         "DIALOGKIT_SCREENSHOT: cannot write no/such/end.png: No such file or directory\n",
         "exit 4\n",
         {}},
        {"a shot into a missing folder",
         "placeprompt",
         {{"DIALOGKIT_SCRIPT", "s.script"}, {"DIALOGKIT_TRACE", "trace.txt"}},
         {{"s.script", "shot no/such/a.png\n" + Prompt}},
         {},
         4,
         "D\n",
         "script line 1: cannot write no/such/a.png: No such file or directory\n",
         "exit 4\n",
         {}},
        {"a long shot name into a missing folder is quoted cut",
         "placeprompt",
         {{"DIALOGKIT_SCRIPT", "s.script"}},
         {{"s.script", "shot no/such/" + std::string(300, 'a') + ".png\n" + Prompt}},
         {},
         4,
         "D\n",
         LongShotMessage.c_str(),
         nullptr,
         {}},
        {"an output failure leaves a non-zero code as it is",
         "placeprompt",
         {{"DIALOGKIT_SCRIPT", "s.script"}, {"DIALOGKIT_TRACE", "trace.txt"}},
         {{"s.script", "shot no/such/a.png\ntype D\n"}},
         {},
         100,
         nullptr,
         nullptr,
         "exit 100\n",
         {}},
        {"a recording that cannot be written",
         "placeprompt",
         {{"DIALOGKIT_RECORD", "no/such/rec.script"}, {"DIALOGKIT_TRACE", "trace.txt"}},
         {},
         {},
         2,
         "",
         "DIALOGKIT_RECORD: cannot write no/such/rec.script: No such file or directory\n",
         nullptr,
         [](const Scratch& S, const ProgramRun&) {
             // The recording is refused before the trace file is created.
             EXPECT_FALSE(std::filesystem::exists(S.Path("trace.txt")));
         }},
        {"a screenshot beside an unrelated .tmp file",
         "placeprompt",
         {{"DIALOGKIT_SCRIPT", "s.script"}, {"DIALOGKIT_SCREENSHOT", "end.png"}},
         {{"s.script", Prompt}, {"end.png.tmp", "keep"}},
         {},
         0,
         "D\n",
         "",
         nullptr,
         [](const Scratch& S, const ProgramRun&) {
             // A temporary name made by adding .tmp to the target would overwrite this file.
             EXPECT_EQ(ReadWholeFile(S.Path("end.png.tmp")), "keep");
             EXPECT_EQ(ReadWholeFile(S.Path("end.png")).substr(0, 4), "\x89PNG");
             // A finished screenshot must leave no temporary file of its own behind either.
             for (const auto& E : std::filesystem::directory_iterator(S.Dir()))
                 EXPECT_EQ(E.path().filename().string().find(".dialogkit-shot"), std::string::npos);
         }},
        {"a setting value with control characters",
         "placeprompt",
         {{"DIALOGKIT_MOUSE", "a\nb\x1B[31m\\"}},
         {},
         {},
         2,
         "",
         "DIALOGKIT_MOUSE: 'a\\nb\\x1B[31m\\\\' is not present or none\n",
         nullptr,
         {}},
        {"no driver file",
         "placeprompt",
         {{"DIALOGKIT_SCRIPT", "s.script"}},
         {{"s.script", Prompt}},
         {},
         1,
         "BGI Error: Graphics not initialized (use InitGraph)\n",
         "driver file vga16.drv: vga16.drv (the current folder) not found\n",
         nullptr,
         {}},
        {"a malformed driver file",
         "dialogdemo",
         {{"DIALOGKIT_SCRIPT", "s.script"}},
         {{"s.script", Prompt}, {"vga16.drv", "dialogkit-driver 1\ndevice vga16\nmode 1\n"}},
         {},
         1,
         "BGI Error: Graphics not initialized (use InitGraph)\n",
         "driver file vga16.drv: ./bgi/vga16.drv not found, vga16.drv (the current folder) "
         "malformed at line 3\n",
         nullptr,
         {}},
    };
    // Check uses EXPECT, not ASSERT, so a failing row does not keep the later ones from running.
    for (const FaultCase& C : Cases) Check(C);
}

// A program of its own that misuses the library: each misuse ends through
// the stop path with one line and a documented code.
TEST(Faults, EachMisuseEndsThroughTheStopPathWithOneLine) {
    // Code 6 answers a bad slot or an escaped exception, and code 2 a call made at the wrong time,
    // from the wrong thread or with a bad argument. Rows that fail before the start pair a null
    // TraceEnd with NothingStarted, as there is no trace to read. RunProgram inside Body does have
    // an exit line, because the first call had already started the run. MachineExit is the one
    // call here that a second thread may make: its code 7 comes through with no message.
    const FaultCase Cases[] = {
        {"an index outside a table",
         Misuse,
         Misusing("index0"),
         {},
         {},
         6,
         "",
         "toolkit: slot 0 outside table of 41 slots (or table not allocated)\n",
         "exit 6\n",
         StoppedInFull},
        {"a table before InitToolkit",
         Misuse,
         Misusing("unallocated"),
         {},
         {},
         6,
         "",
         "toolkit: slot 1 outside table of 41 slots (or table not allocated)\n",
         "exit 6\n",
         {}},
        {"an exception out of Body",
         Misuse,
         Misusing("throw"),
         {},
         {},
         6,
         "",
         "dialogkit: the program ended on an exception: the disk is on fire\n",
         "exit 6\n",
         StoppedInFull},
        {"an int thrown out of Body",
         Misuse,
         Misusing("throwint"),
         {},
         {},
         6,
         "",
         "dialogkit: the program ended on an exception (not a std::exception)\n",
         "exit 6\n",
         {}},
        {"CreateWindow before RunProgram",
         Misuse,
         Misusing("early-window"),
         {},
         {},
         2,
         "",
         NotStarted,
         nullptr,
         NothingStarted},
        {"a table before RunProgram",
         Misuse,
         Misusing("early-button"),
         {},
         {},
         2,
         "",
         NotStarted,
         nullptr,
         NothingStarted},
        {"MachineExit before RunProgram",
         Misuse,
         Misusing("early-exit"),
         {},
         {},
         2,
         "",
         NotStarted,
         nullptr,
         NothingStarted},
        {"RunProgram without a Body",
         Misuse,
         Misusing("nobody"),
         {},
         {},
         2,
         "",
         "dialogkit: RunProgram was given no Body (a null function)\n",
         nullptr,
         NothingStarted},
        {"RunProgram inside Body",
         Misuse,
         Misusing("again"),
         {},
         {},
         2,
         "",
         "dialogkit: RunProgram was called again: a program calls it once, from its main\n",
         "exit 2\n",
         {}},
        {"a machine call from a second thread",
         Misuse,
         Misusing("thread"),
         {},
         {},
         2,
         "",
         SecondThread,
         "exit 2\n",
         StoppedInFull},
        {"drawing from a second thread",
         Misuse,
         Misusing("thread-draw"),
         {},
         {},
         2,
         "",
         SecondThread,
         "exit 2\n",
         StoppedInFull},
        {"MachineExit from a second thread",
         Misuse,
         Misusing("thread-exit"),
         {},
         {},
         7,
         "",
         "",
         "exit 7\n",
         StoppedInFull},
        {"an exception out of a second thread",
         Misuse,
         Misusing("thread-throw"),
         {},
         {},
         6,
         "",
         "dialogkit: the program ended on an exception: the thread is on fire\n",
         "exit 6\n",
         StoppedInFull},
        {"MachineExit(256)",
         Misuse,
         Misusing("exit256"),
         {},
         {},
         2,
         "",
         "dialogkit: MachineExit(256): an exit code is 0 to 255\n",
         "exit 2\n",
         {}},
        {"MachineExit(-1)",
         Misuse,
         Misusing("exit-1"),
         {},
         {},
         2,
         "",
         "dialogkit: MachineExit(-1): an exit code is 0 to 255\n",
         "exit 2\n",
         {}},
    };
    // The two range rows matter because a process status keeps only the low eight bits: 256 would
    // reach the parent as 0, a success, and -1 as 255, the code the stop-signal rows expect.
    for (const FaultCase& C : Cases) Check(C);
}

// No temporary screenshot file is left in the folder.
void NoTemporaryLeft(const Scratch& S, const ProgramRun&) {
    // The marker may stand anywhere in the name, so a prefix or suffix around it does not hide a
    // leftover.
    for (const auto& E : std::filesystem::directory_iterator(S.Dir()))
        EXPECT_EQ(E.path().filename().string().find(".dialogkit-shot"), std::string::npos);
}

// A fault on a terminal: the program had switched it to key-at-a-time reads
// without echo; the stop path gives it its settings back.
TEST(Faults, AFaultGivesTheTerminalItsSettingsBack) {
    Scratch S;
    S.Write("vga16.drv", GoodDriverText());
    // The child gets Slave as its standard input. The parent keeps its own Slave open too, to read
    // the settings after the child has gone.
    int Master = -1, Slave = -1;
    ASSERT_EQ(openpty(&Master, &Slave, nullptr, nullptr, nullptr), 0);
    const pid_t Child = fork();
    if (Child == 0) {
        // Only standard input is the terminal; both output streams are thrown away, since this
        // test looks at the exit code and the settings.
        const int Null = open("/dev/null", O_WRONLY);
        // On failure the child leaves with _exit, which skips the exit handlers and stream buffers
        // it inherited from the test process. Code 126 here and 127 after execve differ from the
        // expected 6, so a failed setup cannot pass.
        if (dup2(Slave, 0) < 0 || dup2(Null, 1) < 0 || dup2(Null, 2) < 0 ||
            chdir(S.Dir().c_str()) != 0)
            _exit(126);
        // execve takes pointers to non-const char, hence the arrays. The environment holds just
        // these two variables, so no DIALOGKIT setting of the caller reaches the program.
        char Misuse[] = "MISUSE=index0", Display[] = "DIALOGKIT_DISPLAY=headless";
        char* Env[] = {Misuse, Display, nullptr};
        char* Argv[] = {const_cast<char*>(MISUSE_PATH), nullptr};
        // Returns only if the program could not be started.
        execve(MISUSE_PATH, Argv, Env);
        _exit(127);
    }
    int Status = 0;
    // The settings may be read only after the child has ended, since the stop path is what
    // restores them.
    ASSERT_EQ(waitpid(Child, &Status, 0), Child);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 6) << Status;
    struct termios Settings;
    // Settings belong to the terminal and not to the process, so the parent sees what the child
    // left behind.
    ASSERT_EQ(tcgetattr(Slave, &Settings), 0);
    // ECHO shows typed characters and ICANON delivers input by lines; key-at-a-time reading
    // without echo needs both off.
    EXPECT_TRUE(Settings.c_lflag & ECHO);
    EXPECT_TRUE(Settings.c_lflag & ICANON);
    close(Master);
    close(Slave);
}

// Other processes of the unprivileged user, alive while a case runs: the
// process limit counts every process of the user on the machine (other
// suites' runs as nobody among them), so the limited case must get the same
// answer however many there are. Two, so the count is past a limit of one.
class OtherNobodyProcesses {
  public:
    // Starts the children and returns once they have reported through the pipe, so the case that
    // follows finds them already counted under the other user.
    OtherNobodyProcesses() {
        int Ready[2];
        // Only root can switch to another user. Otherwise no child is started, both entries stay
        // -1 and the destructor has nothing to do.
        if (geteuid() != 0 || pipe(Ready) != 0) return;
        // Taken by reference, so the process id lands in the array the destructor reads.
        for (pid_t& Child : Children) {
            Child = fork();
            if (Child == 0) {
                close(Ready[0]);
                // The empty string still has its terminating NUL, which is the one byte sent. The
                // child then sleeps until it is killed; if the switch of user fails it sends
                // nothing and leaves.
                if (BecomeNobody() && write(Ready[1], "", 1) == 1) pause();
                _exit(0);
            }
        }
        // The parent must drop its own write end first. Should both children leave without
        // writing, read then sees the end of the pipe and returns 0, failing the check, where an
        // open write end would keep it waiting.
        close(Ready[1]);
        // Each has become nobody before the case starts.
        char Byte;
        // One byte is read for each child that was started, in whatever order they arrive; a
        // failed fork is skipped.
        for (pid_t Child : Children) {
            if (Child > 0) {
                EXPECT_EQ(read(Ready[0], &Byte, 1), 1);
            }
        }
        close(Ready[0]);
    }
    ~OtherNobodyProcesses() {
        // The test for a positive id is essential: kill with -1 would signal every process that
        // root may reach. waitpid then collects the child, so no zombie stays behind.
        for (pid_t Child : Children)
            if (Child > 0) kill(Child, SIGKILL), waitpid(Child, nullptr, 0);
    }
    // A copy would kill and wait for the same ids a second time, when they might already belong to
    // other processes.
    OtherNobodyProcesses(const OtherNobodyProcesses&) = delete;
    OtherNobodyProcesses& operator=(const OtherNobodyProcesses&) = delete;

  private:
    // -1 means no child was started.
    pid_t Children[2] = {-1, -1};
};

// Output files that are limited, pipes, protected or links, and start-up
// resources that cannot be had.
TEST(Faults, EachFileAndResourceFaultGetsItsAnswer) {
    RunEdges SmallFiles, TinyFiles, NoPipeReader, SilentPipe, SilentPipeStop, FewFiles, NoThreads,
        Nobody, Link, Dangling, Flood;
    // The two limits suit different files: 4096 is too little for the trace of a long poll, and
    // 200 too little for a screenshot.
    SmallFiles.FileSizeLimit = 4096;
    TinyFiles.FileSizeLimit = 200;
    // Opening a pipe for writing without waiting fails with "No such device or address" when
    // nobody reads it. The rows expect that message, where an open that waits would hang the run.
    NoPipeReader.Fifos = {"p.png", "t.fifo"};
    SilentPipe.Fifos = SilentPipeStop.Fifos = {"t.fifo"};
    // Here the pipe's other end is held open but stays idle, so opening works and the program gets
    // stuck later, reading a silent script or writing to a full trace. SIGTERM must still end it
    // with 255.
    SilentPipe.HoldFifosOpen = SilentPipeStop.HoldFifosOpen = true;
    SilentPipe.Signal = SilentPipeStop.Signal = SIGTERM;
    // Standard input, output and error use three of the four descriptors. One is left and a pipe
    // needs two, hence "Too many open files".
    FewFiles.FileLimit = 4;
    // Linux counts threads against the process limit, so the program's first extra thread is
    // refused.
    NoThreads.ProcessLimit = 1;
    // Root is exempt from the process limit and also passes over write protection, so neither case
    // would fail if run as root.
    NoThreads.AsNobody = Nobody.AsNobody = true;
    Nobody.ReadOnly = {"end.png"};
    // Nobody empties standard output, so the program blocks inside its own write and the signal
    // has to end it from there.
    Flood.StdoutNeverRead = true;
    Flood.Signal = SIGTERM;
    // The link's name comes first, then the file it points to.
    Link.Links = {{"link.png", "target.png"}};
    // No row creates made.png, so the link dangles and the screenshot itself has to bring the file
    // into being.
    Dangling.Links = {{"dangling.png", "made.png"}};
    // The long wait makes dialogdemo poll for a long time, which gives the trace enough lines to
    // pass the size limit or fill a pipe.
    const std::string Poll = "wait 100\nwait 60000\nclick 105 90\n";
    // Code 2 means the run never started and code 4 that it played through but an output was lost.
    // A trace pipe with no reader is found at the start and gives 2; the same pipe fault on a
    // screenshot shows only when the picture is written and gives 4. A script pipe without a
    // writer counts as an empty script, so the program goes on and ends with 100 for lack of
    // input.
    const FaultCase Cases[] = {
        {"a trace past the file size limit",
         "dialogdemo",
         {{"DIALOGKIT_SCRIPT", "s.script"}, {"DIALOGKIT_TRACE", "trace.txt"}},
         {{"s.script", Poll}},
         SmallFiles,
         4,
         "",
         "DIALOGKIT_TRACE: cannot write trace.txt: File too large\n",
         nullptr,
         {}},
        {"a screenshot past the file size limit",
         "placeprompt",
         {{"DIALOGKIT_SCRIPT", "s.script"}, {"DIALOGKIT_SCREENSHOT", "end.png"}},
         {{"s.script", Prompt}},
         TinyFiles,
         4,
         "D\n",
         "DIALOGKIT_SCREENSHOT: cannot write end.png: File too large\n",
         nullptr,
         [](const Scratch& S, const ProgramRun& R) {
             NoTemporaryLeft(S, R);
             // A picture cut off by the limit must not appear under the final name.
             EXPECT_FALSE(std::filesystem::exists(S.Path("end.png")));
         }},
        {"a trace into a named pipe nobody reads",
         "placeprompt",
         {{"DIALOGKIT_SCRIPT", "s.script"}, {"DIALOGKIT_TRACE", "t.fifo"}},
         {{"s.script", Prompt}},
         NoPipeReader,
         2,
         "",
         "DIALOGKIT_TRACE: cannot write t.fifo: No such device or address\n",
         nullptr,
         {}},
        {"a screenshot into a named pipe nobody reads",
         "placeprompt",
         {{"DIALOGKIT_SCRIPT", "s.script"}, {"DIALOGKIT_SCREENSHOT", "p.png"}},
         {{"s.script", Prompt}},
         NoPipeReader,
         4,
         "D\n",
         "DIALOGKIT_SCREENSHOT: cannot write p.png: No such device or address\n",
         nullptr,
         {}},
        {"a shot into a named pipe nobody reads",
         "placeprompt",
         {{"DIALOGKIT_SCRIPT", "s.script"}},
         {{"s.script", "shot p.png\n" + Prompt}},
         NoPipeReader,
         4,
         "D\n",
         "script line 1: cannot write p.png: No such device or address\n",
         nullptr,
         {}},
        {"a script from a named pipe with no writer reads as empty",
         "placeprompt",
         {{"DIALOGKIT_SCRIPT", "t.fifo"}},
         {},
         NoPipeReader,
         100,
         "Runtime error 100: console input ended\n",
         "",
         nullptr,
         {}},
        {"a stop signal while the script's pipe stays silent",
         "placeprompt",
         {{"DIALOGKIT_SCRIPT", "t.fifo"}},
         {},
         SilentPipe,
         255,
         "",
         "",
         nullptr,
         {}},
        {"a stop signal while the trace's pipe is full",
         "dialogdemo",
         {{"DIALOGKIT_SCRIPT", "s.script"}, {"DIALOGKIT_TRACE", "t.fifo"}},
         {{"s.script", Poll}},
         SilentPipeStop,
         255,
         "",
         "",
         nullptr,
         {}},
        {"a stop signal while the program is stuck in its own write",
         Misuse,
         {{"MISUSE", "flood"}, {"DIALOGKIT_TRACE", "trace.txt"}},
         {},
         Flood,
         255,
         nullptr,
         "",
         "exit 255\n",
         {}},
        {"too few file descriptors for the stop signals' pipe",
         "placeprompt",
         {},
         {},
         FewFiles,
         2,
         "",
         "dialogkit: cannot start: no pipe for the stop signals: Too many open files\n",
         nullptr,
         {}},
        {"no thread to be had for the watch thread",
         "placeprompt",
         {{"ASAN_OPTIONS", "detect_leaks=0"}},
         {},
         NoThreads,
         2,
         "",
         "dialogkit: cannot start the watch thread: Resource temporarily unavailable\n",
         nullptr,
         {}},
        {"a screenshot onto a write-protected file",
         "placeprompt",
         {{"DIALOGKIT_SCRIPT", "s.script"}, {"DIALOGKIT_SCREENSHOT", "end.png"}},
         {{"s.script", Prompt}, {"end.png", "keep"}},
         Nobody,
         4,
         "D\n",
         "DIALOGKIT_SCREENSHOT: cannot write end.png: Permission denied\n",
         nullptr,
         [](const Scratch& S, const ProgramRun& R) {
             // The refused write leaves the old content whole, not emptied or half replaced.
             EXPECT_EQ(ReadWholeFile(S.Path("end.png")), "keep");
             NoTemporaryLeft(S, R);
         }},
        {"a screenshot onto a symbolic link",
         "placeprompt",
         {{"DIALOGKIT_SCRIPT", "s.script"}, {"DIALOGKIT_SCREENSHOT", "link.png"}},
         {{"s.script", Prompt}, {"target.png", "old"}},
         Link,
         0,
         "D\n",
         "",
         nullptr,
         [](const Scratch& S, const ProgramRun& R) {
             // The picture has to go through the link into its target. Renaming a temporary file
             // over link.png would replace the link by a plain file and leave "old" in target.png.
             EXPECT_TRUE(std::filesystem::is_symlink(S.Path("link.png")));
             EXPECT_EQ(ReadWholeFile(S.Path("target.png")).substr(0, 4), "\x89PNG");
             NoTemporaryLeft(S, R);
         }},
        {"a screenshot onto a dangling symbolic link",
         "placeprompt",
         {{"DIALOGKIT_SCRIPT", "s.script"}, {"DIALOGKIT_SCREENSHOT", "dangling.png"}},
         {{"s.script", Prompt}},
         Dangling,
         0,
         "D\n",
         "",
         nullptr,
         [](const Scratch& S, const ProgramRun&) {
             // The link has to survive here as well, with its missing target now created.
             EXPECT_TRUE(std::filesystem::is_symlink(S.Path("dangling.png")));
             EXPECT_EQ(ReadWholeFile(S.Path("made.png")).substr(0, 4), "\x89PNG");
         }},
    };
    for (const FaultCase& C : Cases) {
        // Lives for one pass of the loop, so the helper processes are gone before the next row and
        // exist only for rows with a process limit.
        std::optional<OtherNobodyProcesses> Others;
        if (C.Edges.ProcessLimit > 0) Others.emplace();
        Check(C);
    }
}

void Check(const FaultCase& C) {
    SCOPED_TRACE(C.Name);
    Scratch S;
    // Changing a row's name can change its setup: "no driver file" relies on these words to get a
    // folder without the driver.
    if (std::string(C.Name).find("driver file") == std::string::npos)
        S.Write("vga16.drv", GoodDriverText());
    for (const auto& [Name, Text] : C.Files) S.Write(Name, Text);
    const ProgramRun R = RunProgramAt(S.Dir(), C.Program, C.Env, C.Edges);
    // Standard error is printed on a mismatch, as it usually tells why the code differs.
    EXPECT_EQ(R.ExitCode, C.Code) << R.Stderr;
    // Null has to be ruled out first, since comparing a std::string with a null char pointer is
    // undefined.
    if (C.Stdout) {
        EXPECT_EQ(R.Stdout, C.Stdout);
    }
    if (C.Stderr) {
        EXPECT_EQ(R.Stderr, C.Stderr);
    }
    if (C.TraceEnd) {
        EXPECT_EQ(LastLine(R.Trace), C.TraceEnd);
    }
    // Comes last and while S is in scope, so the callback can look at the files the run left in
    // the folder.
    if (C.Check) C.Check(S, R);
}

// A valid script of 16 MiB of clicks plays within four times its size and
// 16 MB more (beside what the program itself takes), and one that does not
// fit the memory there is gets a refusal, never an abort.
TEST(Faults, ALargeScriptFitsInASmallMultipleOfItsSizeOrIsRefused) {
#if defined(DIALOGKIT_SANITIZED)
    GTEST_SKIP() << "a memory limit cannot be set under AddressSanitizer";
#else
    Scratch S;
    S.Write("vga16.drv", GoodDriverText());
    std::string Text = Prompt;
    while (Text.size() < (16u << 20) - 16) Text += "click 1 1\n";
    S.Write("big.script", Text);
    const long Size = static_cast<long>(Text.size());
    // With a text of about 16 MiB, Roomy comes to 64 + 16 + 64 = 144 MiB and Tight to 16 + 8 + 4 =
    // 28 MiB. After the program's own 20 MB or so, Tight leaves about 8, half of what the text
    // needs.
    RunEdges Roomy, Tight;
    const long Program = 64L << 20; // the program itself and its threads
    Roomy.MemoryLimit = 4 * Size + (16L << 20) + Program;
    // Room to start (the program takes about 20 MB) but not for the text
    // itself: the script is played from its text, kept once.
    Tight.MemoryLimit = Size + Size / 2 + (4L << 20);
    const ProgramRun Fits =
        RunProgramAt(S.Dir(), "placeprompt", {{"DIALOGKIT_SCRIPT", "big.script"}}, Roomy);
    EXPECT_EQ(Fits.ExitCode, 0) << Fits.Stderr;
    EXPECT_EQ(Fits.Stdout, "D\n");
    const ProgramRun Refused =
        RunProgramAt(S.Dir(), "placeprompt", {{"DIALOGKIT_SCRIPT", "big.script"}}, Tight);
    // An allocation failure that nobody caught would end the process by a signal, not with code 2.
    EXPECT_EQ(Refused.ExitCode, 2);
    EXPECT_EQ(Refused.Stdout, "");
    // The refusal names the setting and the file, in the same form as other scripts that cannot be
    // read.
    EXPECT_EQ(Refused.Stderr, "DIALOGKIT_SCRIPT: cannot read big.script: Cannot allocate memory\n");
#endif
}

} // namespace
