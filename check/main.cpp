// main.cpp - dialogkit-check: runs a program headless with an input script
// and compares every screenshot it takes with the expected pictures.
//
//   dialogkit-check [--expected DIR] [--update] [--exit N] [--junit FILE]
//                   [--out DIR] [--timeout SECONDS] PROGRAM SCRIPT
//
// Exit code 0 when every shot and the program's exit code match, 1 when
// one does not, 2 when the check itself cannot be made (a bad option, a
// script that cannot be read or is malformed, a folder that cannot be
// written).
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "check/compare.h"
#include "check/picture.h"
#include "check/report.h"
#include "check/run.h"
#include "script/script.h"

namespace fs = std::filesystem;
using namespace dialogkit;

namespace {
// Turns the command line into Options, runs the program once through RunHeadless and reduces the
// outcome to a list of CheckCase results, which are printed and on request written as JUnit XML.
// Check::Run fixes the order: read the shots from the script, run, judge the exit code, compare
// the pictures, report, remove the run folder. The comparisons depend on the judged exit code, and
// the report reads files that the last step deletes. Refuse ends the process at once with 2,
// whereas Trouble notes a failure and lets the check finish with 1.
const char* const Usage =
    "usage: dialogkit-check [--expected DIR] [--update] [--exit N] [--junit FILE]\n"
    "                       [--out DIR] [--timeout SECONDS] PROGRAM SCRIPT\n"
    "Runs PROGRAM headless with the input script SCRIPT and compares each shot\n"
    "and the end screenshot with DIR/NAME.png (default: expected/ beside SCRIPT).\n"
    "  --expected DIR     the expected pictures\n"
    "  --update           write the expected pictures that are new or differ\n"
    "  --exit N           the exit code the program should end with (default 0)\n"
    "  --junit FILE       also write a JUnit XML report\n"
    "  --out DIR          where the pictures of a mismatch go (default: NAME-check/\n"
    "                     beside SCRIPT, NAME the script's name without its extension)\n"
    "  --timeout SECONDS  wall time the program may take (default 60)\n";

// The name the end screenshot is compared under.
constexpr const char* EndName = "end";
// The program's outputs, kept beside the pictures when something failed.
const char* const Outputs[][2] = {{"stdout.txt", "run.stdout.txt"},
                                  {"stderr.txt", "run.stderr.txt"},
                                  {"trace.txt", "run.trace.txt"}};

// The settings of one check. Expected and Out are empty only until ReadOptions derives them from
// Script; an empty Junit means that no report is written.
struct Options {
    std::string Expected, Out, Junit, Program, Script;
    bool Update = false;
    int Exit = 0;
    double Timeout = 60;
    std::vector<std::string> Given; // the command line as given, for the update hint
};

// Does not return, so callers need no error path after it. It is for cases where no verdict can be
// given; failures met after the run go through Check::Trouble instead.
[[noreturn]] void Refuse(const std::string& Message) {
    std::fprintf(stderr, "dialogkit-check: %s\n", Message.c_str());
    std::exit(2);
}

// Accepts Text only when strtod consumes all of it and the value lies in 0 to Max: "1e2" gives
// 100, while "12x" stops at the x and fails. The test for empty text is needed because strtod
// would leave End on the terminator there too. A NaN fails both comparisons.
bool Number(const std::string& Text, double Max, double& Value) {
    char* End = nullptr;
    Value = std::strtod(Text.c_str(), &End);
    return !Text.empty() && End && *End == '\0' && Value >= 0 && Value <= Max;
}

Options ReadOptions(int Argc, char** Argv) {
    Options O;
    // Kept with Argv[0], because UpdateCommand rebuilds the whole command from it.
    O.Given.assign(Argv, Argv + Argc);
    std::vector<std::string> Plain;
    for (int I = 1; I < Argc; ++I) {
        std::string Arg = Argv[I], Value;
        // Splits "--name=value" at the first '=', so "--out=a=b" gives the option --out and the
        // value "a=b". Words without a leading "--" stay whole, which lets a program path contain
        // '='.
        const std::size_t Equals = Arg.find('=');
        const bool Inline = Arg.rfind("--", 0) == 0 && Equals != std::string::npos;
        if (Inline) Value = Arg.substr(Equals + 1), Arg.resize(Equals);
        // Fetches the option's value, either the inline part or the next word. In the second case
        // it advances I, so the loop does not read the value again as an option or a plain
        // argument.
        const auto Take = [&]() -> std::string {
            if (Inline) return Value;
            if (I + 1 >= Argc) Refuse(Arg + " needs a value\n" + Usage);
            return Argv[++I];
        };
        double N = 0;
        if (Arg == "--help" || Arg == "-h") {
            std::fputs(Usage, stdout);
            std::exit(0);
        } else if (Arg == "--update") {
            O.Update = true;
        } else if (Arg == "--expected") {
            O.Expected = Take();
        } else if (Arg == "--out") {
            O.Out = Take();
        } else if (Arg == "--junit") {
            O.Junit = Take();
        } else if (Arg == "--exit") {
            const std::string V = Take();
            // The range is checked first, so the cast to int sees only 0 to 255; comparing with
            // the cast then rejects fractions such as 1.5.
            if (!Number(V, 255, N) || N != static_cast<int>(N))
                Refuse("--exit " + V + ": not an exit code (0 to 255)");
            O.Exit = static_cast<int>(N);
        } else if (Arg == "--timeout") {
            const std::string V = Take();
            // Number lets 0 through, so zero is refused here; the upper bound of 86400 seconds is
            // one day.
            if (!Number(V, 86400, N) || N <= 0)
                Refuse("--timeout " + V + ": not a time in seconds");
            O.Timeout = N;
        } else if (Arg.size() > 1 && Arg[0] == '-' && Arg != "--") {
            // The length test lets a lone "-" through as a plain argument.
            Refuse("unknown option " + Arg + "\n" + Usage);
        } else {
            if (Arg == "--") {
                // Everything after "--" is plain, so a program or script whose name starts with
                // '-' can still be given.
                for (++I; I < Argc; ++I) Plain.push_back(Argv[I]);
                break;
            }
            Plain.push_back(Arg);
        }
    }
    if (Plain.size() != 2) Refuse(std::string("a PROGRAM and a SCRIPT are needed\n") + Usage);
    O.Program = Plain[0], O.Script = Plain[1];
    // For a script given as "open.txt" the parent path is empty, and the defaults become
    // "expected" and "open-check" in the current directory; "tests/open.txt" gives
    // "tests/expected" and "tests/open-check".
    const fs::path Beside = fs::path(O.Script).parent_path();
    if (O.Expected.empty()) O.Expected = (Beside / "expected").string();
    if (O.Out.empty()) O.Out = (Beside / (fs::path(O.Script).stem().string() + "-check")).string();
    return O;
}

// A shot of the script: the file it writes in the run folder and its name.
struct Shot {
    // For the file "menu/open.png" the name is "menu/open". The subfolder stays in the name, so
    // the expected and out folders mirror the layout of the run folder.
    std::string File, Name;
};

// A whole file's bytes in Text; false when it cannot be read, with the
// reason in Why (when given).
bool ReadText(const std::string& Path, std::string& Text, std::string* Why = nullptr) {
    std::error_code Ignored;
    if (fs::is_directory(Path, Ignored)) {
        if (Why) *Why = std::strerror(EISDIR); // a folder opens, and reads as empty
        return false;
    }
    // Cleared so that a value left by an earlier call is not reported as the reason here.
    errno = 0;
    std::ifstream In(Path, std::ios::binary);
    std::stringstream Buffer;
    if (In) Buffer << In.rdbuf();
    // Saved before the calls below, which could change errno.
    const int Error = errno;
    Text = Buffer.str();
    // An empty file sets the fail bit on Buffer and not on In, so it counts as read and leaves
    // Text empty.
    if (In) return true;
    if (Why) *Why = Error ? std::strerror(Error) : "a read failed";
    return false;
}

// Reads and parses the script; its shots, each once, in order.
std::vector<Shot> ReadScript(const Options& O, std::string& Text) {
    std::string Why;
    // The text is read into the caller's string, which Run hands on to the program, so the script
    // that is parsed here and the one that is run are the same bytes.
    if (!ReadText(O.Script, Text, &Why)) Refuse("cannot read the script " + O.Script + ": " + Why);
    std::vector<ScriptCommand> Commands;
    std::string Error;
    if (!ParseScript(Text, O.Script, Commands, Error)) Refuse(Error);
    std::vector<Shot> Shots;
    for (const ScriptCommand& C : Commands) {
        if (C.Op != ScriptOp::Shot) continue;
        const std::string File(C.Text);
        const fs::path Path(File);
        const std::string Where = O.Script + ":" + std::to_string(C.Line) + ": shot " + File;
        // The name is later joined to the run, expected and out folders. An absolute path would
        // replace the folder in such a join and ".." could climb out of it, so "a/../b.png" is
        // refused as well.
        bool Outside = Path.is_absolute();
        for (const fs::path& Part : Path) Outside = Outside || Part == "..";
        if (Outside)
            Refuse(Where + ": a checked shot is a path inside the script's folder, without ..");
        // Drops the four characters of the extension; ExpectedOf and OutOf put ".png" back.
        const std::string Name = File.substr(0, File.size() - 4);
        // Such a shot would share end.png in the expected folder with the end screenshot.
        if (Name == EndName) Refuse(Where + ": '" + EndName + "' is the end screenshot's name");
        bool Seen = false;
        // A name used twice gives a single case, at the place of its first use.
        for (const Shot& S : Shots) Seen = Seen || S.Name == Name;
        if (!Seen) Shots.push_back({File, Name});
    }
    return Shots;
}

// The program's standard error as the report shows it: its first 200 lines
// at most (all of it is kept in the out folder).
std::string ShownErrors(const std::string& Path) {
    // With 250 lines, the first 200 are shown, followed by a note of 50 more; counting goes on
    // past the limit to get that number.
    constexpr int MaxLines = 200;
    std::string Text, Shown, Line;
    ReadText(Path, Text); // what could be read of it
    std::istringstream Lines(Text);
    int Count = 0;
    while (std::getline(Lines, Line))
        if (++Count <= MaxLines) Shown += Line + "\n";
    if (Count > MaxLines)
        Shown += "... " + std::to_string(Count - MaxLines) + " more lines in run.stderr.txt\n";
    return Shown;
}

// True for regular files only; a folder, or a path that cannot be queried, counts as absent.
bool Exists(const fs::path& Path) {
    std::error_code Ignored;
    return fs::is_regular_file(Path, Ignored);
}

// A word as a POSIX shell reads it back: quoted when it holds anything but
// letters, digits and a few plain marks.
std::string ShellWord(const std::string& Word) {
    // An empty word must be quoted too, or it would vanish from the command line.
    const bool Plain =
        !Word.empty() && Word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                "abcdefghijklmnopqrstuvwxyz"
                                                "0123456789_-+=/.,:@%") == std::string::npos;
    if (Plain) return Word;
    std::string Quoted = "'";
    // A single quote cannot stand inside single quotes, so each one closes the quoting, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char C : Word) Quoted += C == '\'' ? std::string("'\\''") : std::string(1, C);
    return Quoted + "'";
}

// Copies a file, making the folders it goes into; false with Error.
bool CopyInto(const fs::path& From, const fs::path& To, std::string& Error) {
    std::error_code Failed;
    fs::create_directories(To.parent_path(), Failed);
    // Runs only when the folder exists or could be made, so Failed still holds the first error. On
    // success Error is left untouched, and Compare relies on that when it tests it for being
    // empty.
    if (!Failed) fs::copy_file(From, To, fs::copy_options::overwrite_existing, Failed);
    if (Failed) Error = "cannot write " + To.string() + ": " + Failed.message();
    return !Failed;
}

// The whole check: each shot, the end screenshot, the exit code.
class Check {
  public:
    explicit Check(const Options& O) : O(O) {}

    int Run() {
        // Taken before the script is read, so the time in the JUnit report covers reading, running
        // and comparing.
        const auto Start = std::chrono::steady_clock::now();
        RunRequest Request;
        Request.Program = O.Program;
        std::vector<Shot> Shots = ReadScript(O, Request.ScriptText);
        Request.ScriptName = fs::path(O.Script).filename().string();
        // Collects the subfolders the shots are written into, such as "menu" for "menu/open.png";
        // two shots in one folder list it twice.
        for (const Shot& S : Shots)
            if (fs::path(S.File).has_parent_path())
                Request.ShotFolders.push_back(fs::path(S.File).parent_path().string());
        Request.TimeLimit = O.Timeout;
        std::string Error;
        // False here means there is no result to judge. A crash, a timeout or a program that did
        // not start is described in Result and becomes a failed case in ExitCase.
        if (!RunHeadless(Request, Result, Error)) Refuse(Error);
        const CheckCase Exit = ExitCase();
        // Pictures of a run that ended wrongly are never taken as expected.
        Updating = O.Update && Exit.Passed;
        if (O.Update && !Exit.Passed)
            std::printf("nothing updated: the program did not end as expected\n");
        const fs::path RunFolder(Result.Folder);
        for (const Shot& S : Shots) Compare(S.Name, RunFolder / S.File);
        // Compared when either side exists, so an expected end picture that the run did not write
        // is reported as missing. When neither exists there is no case for it.
        if (Exists(Result.EndShot) || Exists(ExpectedOf(EndName))) Compare(EndName, Result.EndShot);
        // Must stay the last entry: Finish and Taken read Cases.back() as the exit code case.
        Cases.push_back(Exit);
        Finish();
        const double Seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
        if (!O.Junit.empty() &&
            !WriteJUnit(O.Junit, fs::path(O.Script).stem().string(), Cases, Seconds))
            Trouble("cannot write the JUnit report " + O.Junit);
        // Comes after Finish, which still copies outputs and reads the standard error from the run
        // folder.
        RemoveRunFolder(Result);
        return Failed() == 0 && !Troubled ? 0 : 1;
    }

  private:
    // A reference, so the Options must outlive the Check; main keeps them in a local until Run
    // returns.
    const Options& O;
    RunResult Result;
    std::vector<CheckCase> Cases;
    // Updating is settled once the exit code is known. Troubled makes the check fail even when
    // every case passed, and ShowErrors asks Finish for the standard error although the exit code
    // was right.
    bool Updating = false, Troubled = false, ShowErrors = false;

    fs::path ExpectedOf(const std::string& Name) const {
        return fs::path(O.Expected) / (Name + ".png");
    }
    fs::path OutOf(const std::string& Name, const char* Kind) const {
        return fs::path(O.Out) / (Name + "." + Kind + ".png");
    }
    std::size_t Failed() const {
        std::size_t N = 0;
        for (const CheckCase& C : Cases) N += !C.Passed;
        return N;
    }
    void Trouble(const std::string& What) {
        std::fprintf(stderr, "dialogkit-check: %s\n", What.c_str());
        Troubled = true;
    }

    CheckCase ExitCase() const {
        CheckCase C;
        C.Name = "exit code";
        const std::string Wanted = ", expected " + std::to_string(O.Exit);
        char Limit[32];
        // %g prints 60 as "60" and 1.5 as "1.5", where std::to_string would give six decimals.
        std::snprintf(Limit, sizeof Limit, "%g", O.Timeout);
        // The timeout is tested before the signal, so that a run killed for its time is reported
        // as timed out and not by the signal that ended it.
        if (Result.TimedOut)
            C.Result = std::string("timed out after ") + Limit + " s and was killed" + Wanted;
        else if (Result.Signal)
            C.Result = "killed by signal " + std::to_string(Result.Signal) + " (" +
                       strsignal(Result.Signal) + ")" + Wanted;
        else if (!Result.Started)
            C.Result = "could not be started: " + Result.StartError;
        else if (Result.ExitCode != O.Exit)
            C.Result = std::to_string(Result.ExitCode) + Wanted;
        else
            C.Result = std::to_string(Result.ExitCode), C.Passed = true;
        if (!C.Passed) C.Detail = ShownErrors(Result.Stderr);
        return C;
    }

    // One picture against its expected one.
    void Compare(const std::string& Name, const fs::path& Actual) {
        CheckCase C;
        C.Name = Name;
        const fs::path Expected = ExpectedOf(Name);
        std::string Error;
        for (const char* Kind : {"actual", "diff", "side"}) {
            std::error_code Ignored;
            fs::remove(OutOf(Name, Kind), Ignored); // nothing stale of an earlier check
        }
        if (!Exists(Actual)) {
            C.Result = "missing";
            C.Detail = "the run wrote no " + Actual.filename().string();
            // The exit code may be right although a picture is missing, and the standard error may
            // then say why.
            ShowErrors = true;
        } else if (!Exists(Expected)) {
            C.Result = "new";
            if (Updating && CopyInto(Actual, Expected, Error)) {
                C.Result += ", written to " + Expected.string();
                C.Passed = true;
            } else {
                // Also reached when the copy for --update failed; Error then carries the reason to
                // Trouble below.
                C.Detail = "no " + Expected.string() + " (--update writes it)";
                if (CopyInto(Actual, OutOf(Name, "actual"), Error))
                    C.Detail += "; the picture: " + OutOf(Name, "actual").string();
            }
        } else {
            CompareFiles(C, Expected, Actual);
        }
        if (!Error.empty()) Trouble(Error);
        Cases.push_back(C);
    }

    void CompareFiles(CheckCase& C, const fs::path& Expected, const fs::path& Actual) {
        Picture Want, Got;
        std::string Error;
        // An expected picture that cannot be decoded fails the case and is left in place, with
        // --update too.
        if (!ReadPicture(Expected.string(), Want, Error)) {
            C.Result = "expected picture unreadable: " + Error;
            return;
        }
        if (!ReadPicture(Actual.string(), Got, Error)) {
            C.Result = "the shot is unreadable: " + Error;
            return;
        }
        const Difference D = ComparePictures(Want, Got);
        if (D.Pixels == 0) {
            C.Result = "same", C.Passed = true;
            return;
        }
        // Taken recognises this case by the prefix "differs: ", so the two must change together.
        C.Result = "differs: " + std::to_string(D.Pixels) + " pixels in (" + std::to_string(D.X1) +
                   "," + std::to_string(D.Y1) + ")-(" + std::to_string(D.X2) + "," +
                   std::to_string(D.Y2) + ")";
        if (Want.Width != Got.Width || Want.Height != Got.Height)
            C.Result += ", size " + std::to_string(Got.Width) + "x" + std::to_string(Got.Height) +
                        ", expected " + std::to_string(Want.Width) + "x" +
                        std::to_string(Want.Height);
        if (Updating) {
            // Copies the shot's file as it is and does not encode it anew, so the expected picture
            // is byte for byte what the run wrote.
            if (CopyInto(Actual, Expected, Error)) {
                C.Result += ", updated " + Expected.string();
                C.Passed = true;
            } else {
                Trouble(Error);
            }
            return;
        }
        const Picture Diff = DiffPicture(Want, Got);
        // The copy comes first because CopyInto makes the folder and WritePicture does not; the ||
        // chain stops at the first failure, whose reason is in Error.
        if (!CopyInto(Actual, OutOf(C.Name, "actual"), Error) ||
            !WritePicture(OutOf(C.Name, "diff").string(), Diff, Error) ||
            !WritePicture(OutOf(C.Name, "side").string(), SideBySide(Want, Got, Diff), Error))
            Trouble("cannot write the pictures of " + C.Name + " into " + O.Out + ": " + Error);
        C.Detail = "expected | actual | difference: " + OutOf(C.Name, "side").string();
    }

    // The lines, the program's outputs kept when something failed, the sum.
    void Finish() {
        for (const CheckCase& C : Cases) std::printf("%s: %s\n", C.Name.c_str(), C.Result.c_str());
        const std::size_t Bad = Failed();
        // The program's outputs are looked for in the folder that holds the end screenshot.
        const fs::path Own = fs::path(Result.EndShot).parent_path();
        std::string Error;
        for (const auto& Output : Outputs) {
            std::error_code Ignored;
            // Removed on a passing run too, so that no outputs of an earlier failure stay behind.
            fs::remove(fs::path(O.Out) / Output[1], Ignored);
            if (Bad > 0 && Exists(Own / Output[0]) &&
                !CopyInto(Own / Output[0], fs::path(O.Out) / Output[1], Error))
                Trouble(Error);
        }
        if (!Cases.back().Passed || ShowErrors) {
            const std::string Stderr = ShownErrors(Result.Stderr);
            std::printf("standard error of %s:%s\n", O.Program.c_str(),
                        Stderr.empty() ? " (empty)" : "");
            std::istringstream Lines(Stderr);
            for (std::string Line; std::getline(Lines, Line);)
                std::printf("    %s\n", Line.c_str());
        }
        if (Bad > 0) std::printf("pictures, outputs and trace of the run in %s\n", O.Out.c_str());
        if (Taken())
            std::printf("to take them as expected, look at them, then run: %s\n",
                        UpdateCommand().c_str());
        std::printf("%zu passed, %zu failed\n", Cases.size() - Bad, Bad);
        std::fflush(stdout);
        // Removing old pictures and outputs can leave the out folder bare, and a passing check
        // should not leave it there.
        RemoveIfEmpty(O.Out);
    }

    // Whether --update would take a picture of this run: one is new or
    // differs, and the program ended as expected.
    bool Taken() const {
        // After an update, or a run that ended wrongly, there is nothing to offer.
        if (Updating || !Cases.back().Passed) return false;
        // A missing shot has no picture to copy, and CompareFiles does not update unreadable ones,
        // so neither leads to the hint.
        for (const CheckCase& C : Cases)
            if (!C.Passed && (C.Result == "new" || C.Result.rfind("differs: ", 0) == 0))
                return true;
        return false;
    }

    // This check's own command line with --update, ready to paste.
    std::string UpdateCommand() const {
        std::string Line = ShellWord(O.Given[0]);
        // Goes directly behind the program name, since after a "--" in the given arguments it
        // would be read as a plain argument.
        Line += " --update";
        for (std::size_t I = 1; I < O.Given.size(); ++I) {
            Line += ' ';
            Line += ShellWord(O.Given[I]);
        }
        return Line;
    }

    // Removes the folder and those under it that hold nothing else.
    static void RemoveIfEmpty(const fs::path& Folder) {
        std::error_code Ignored;
        if (!fs::is_directory(Folder, Ignored)) return;
        // Subfolders are handled first, so a folder that held only empty folders is itself empty
        // by the test below.
        for (const fs::directory_entry& Entry : fs::directory_iterator(Folder, Ignored))
            if (Entry.is_directory(Ignored)) RemoveIfEmpty(Entry.path());
        if (fs::is_empty(Folder, Ignored)) fs::remove(Folder, Ignored);
    }
};
} // namespace

int main(int Argc, char** Argv) {
    const Options O = ReadOptions(Argc, Argv);
    return Check(O).Run();
}
