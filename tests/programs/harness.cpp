// harness.cpp - running the built programs and reading back their output.
#include "tests/programs/harness.h"

#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/files.h"
namespace fs = std::filesystem;

// ---- files ----
static void WriteFile(const fs::path& Path, const std::string& Text) {
    std::ofstream Out(Path, std::ios::binary);
    Out << Text;
}

static std::vector<std::string> SplitLines(const std::string& Text) {
    std::vector<std::string> Lines;
    std::istringstream In(Text);
    for (std::string Line; std::getline(In, Line);) Lines.push_back(Line);
    return Lines;
}

// ---- PNG read-back ----
// libpng reports errors by longjmp; nothing here owns memory across it but
// the read struct, which the caller destroys.
std::optional<Picture> ReadPicture(const std::string& Path, std::vector<uint32_t>* Palette) {
    FILE* File = std::fopen(Path.c_str(), "rb");
    if (!File) return std::nullopt;
    png_structp Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop Info = Png ? png_create_info_struct(Png) : nullptr;
    std::optional<Picture> Result;
    if (Png && Info && setjmp(png_jmpbuf(Png)) == 0) {
        png_init_io(Png, File);
        png_read_png(Png, Info, PNG_TRANSFORM_PACKING, nullptr);
        png_uint_32 W = png_get_image_width(Png, Info), H = png_get_image_height(Png, Info);
        png_colorp Colours = nullptr;
        int ColourCount = 0;
        png_get_PLTE(Png, Info, &Colours, &ColourCount);
        if (W == PicWidth && H == PicHeight &&
            png_get_color_type(Png, Info) == PNG_COLOR_TYPE_PALETTE &&
            png_get_bit_depth(Png, Info) <= 8 && ColourCount >= 16) {
            png_bytepp Rows = png_get_rows(Png, Info);
            Picture Pic;
            for (int Y = 0; Y < PicHeight; ++Y)
                std::memcpy(&Pic.Px[static_cast<size_t>(Y) * PicWidth], Rows[Y], PicWidth);
            if (Palette) {
                Palette->clear();
                for (int I = 0; I < 16; ++I)
                    Palette->push_back(uint32_t{Colours[I].red} << 16 |
                                       uint32_t{Colours[I].green} << 8 | Colours[I].blue);
            }
            Result = std::move(Pic);
        }
    }
    png_destroy_read_struct(Png ? &Png : nullptr, Info ? &Info : nullptr, nullptr);
    std::fclose(File);
    return Result;
}

std::string ComparePictures(const Picture& Got, const Picture& Want) {
    int Differ = 0;
    std::ostringstream Where;
    for (int Y = 0; Y < PicHeight; ++Y)
        for (int X = 0; X < PicWidth; ++X)
            if (Got.At(X, Y) != Want.At(X, Y)) {
                if (++Differ <= 8)
                    Where << " (" << X << "," << Y << ") is " << int{Got.At(X, Y)} << " not "
                          << int{Want.At(X, Y)} << ";";
            }
    if (Differ == 0) return "";
    return std::to_string(Differ) + " pixels differ:" + Where.str();
}

// ---- one run ----
std::optional<Picture> RunResult::Shot(const std::string& Name) const {
    return ReadPicture((fs::path(Folder) / Name).string());
}

// A fresh folder for one run, below the test's own scratch folder.
static fs::path MakeScratch() {
    fs::path Base = fs::path(DIALOGKIT_SCRATCH_DIR);
    fs::create_directories(Base);
    std::string Template = (Base / "run-XXXXXX").string();
    if (!mkdtemp(Template.data())) ADD_FAILURE() << "cannot make a scratch folder";
    return Template;
}

// Variables of the parent the child never sees: the settings, and the
// locale (a run has none unless its plan names one).
static bool LeftOut(const char* Var) {
    return std::strncmp(Var, "DIALOGKIT_", 10) == 0 || std::strncmp(Var, "LC_", 3) == 0 ||
           std::strncmp(Var, "LANG=", 5) == 0 || std::strncmp(Var, "LANGUAGE=", 9) == 0;
}

// The environment of the child: the parent's without what LeftOut names,
// plus the run's own.
static std::vector<std::string> ChildEnvironment(const std::map<std::string, std::string>& Env) {
    std::vector<std::string> Vars;
    for (char** E = environ; *E; ++E)
        if (!LeftOut(*E)) Vars.emplace_back(*E);
    for (const auto& [Name, Value] : Env) Vars.push_back(Name + "=" + Value);
    return Vars;
}

// Longest a run may take before the harness stops it: far beyond any
// scripted run, only there so a broken program cannot hang the suite.
constexpr auto RunLimit = std::chrono::seconds(60);

RunResult RunBuilt(const RunPlan& Plan) {
    RunResult Result;
    const fs::path Bin = DIALOGKIT_BIN_DIR;
    const fs::path Folder = MakeScratch();
    Result.Folder = Folder.string();
    Result.Cleanup = std::shared_ptr<const void>(nullptr, [Folder](const void*) {
        std::error_code Ignored;
        if (!::testing::Test::HasFailure()) fs::remove_all(Folder, Ignored);
    });

    const fs::path Driver = Bin / "vga16.drv";
    if (Plan.Driver == DriverPlace::CurrentDir || Plan.Driver == DriverPlace::Both)
        fs::copy_file(Driver, Folder / "vga16.drv");
    if (Plan.Driver == DriverPlace::BgiDir || Plan.Driver == DriverPlace::Both) {
        fs::create_directory(Folder / "bgi");
        fs::copy_file(Driver, Folder / "bgi" / "vga16.drv");
    }

    std::map<std::string, std::string> Env = Plan.Env;
    Env.emplace("DIALOGKIT_DISPLAY", "headless");
    if (!Plan.Script.empty()) {
        WriteFile(Folder / "input.script", Plan.Script);
        Env["DIALOGKIT_SCRIPT"] = (Folder / "input.script").string();
    }
    if (Plan.EndShot) Env["DIALOGKIT_SCREENSHOT"] = (Folder / "end.png").string();
    if (Plan.Trace) Env["DIALOGKIT_TRACE"] = (Folder / "trace.txt").string();
    const fs::path StdinPath = Plan.Stdin ? Folder / "stdin.txt" : fs::path("/dev/null");
    if (Plan.Stdin) WriteFile(StdinPath, *Plan.Stdin);

    const std::vector<std::string> Vars = ChildEnvironment(Env);
    std::vector<char*> EnvPtrs;
    for (const std::string& V : Vars) EnvPtrs.push_back(const_cast<char*>(V.c_str()));
    EnvPtrs.push_back(nullptr);
    // DIALOGKIT_TEST_PROGRAMS runs the same cases against another build of
    // the programs (the web build's node launchers); the driver file stays
    // the one in Bin.
    const char* Programs = std::getenv("DIALOGKIT_TEST_PROGRAMS");
    const fs::path ProgramDir = Programs && *Programs && !Plan.Native ? fs::path(Programs) : Bin;
    const std::string Exe = (ProgramDir / Plan.Program).string();
    char* Argv[] = {const_cast<char*>(Exe.c_str()), nullptr};
    const std::string OutPath = (Folder / "stdout.txt").string();
    const std::string ErrPath = (Folder / "stderr.txt").string();
    int Pipe[2] = {-1, -1}, Silent[2] = {-1, -1};
    const bool StdinSocket = Plan.StdinThrough == RunPlan::Through::Socket;
    if ((Plan.StdinSilent || (Plan.Stdin && Plan.StdinThrough != RunPlan::Through::File)) &&
        (StdinSocket ? socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, Silent)
                     : pipe2(Silent, O_CLOEXEC)) != 0) {
        ADD_FAILURE() << "no pipe for standard input: " << strerror(errno);
        return Result;
    }
    if (Plan.StdoutPipeBytes > 0 &&
        (pipe2(Pipe, O_CLOEXEC) != 0 || fcntl(Pipe[1], F_SETPIPE_SZ, Plan.StdoutPipeBytes) < 0)) {
        ADD_FAILURE() << "no pipe of " << Plan.StdoutPipeBytes << " bytes: " << strerror(errno);
        for (int Fd : {Silent[0], Silent[1]})
            if (Fd >= 0) close(Fd);
        return Result;
    }

    // Standard input as the program shares it with the next reader: the
    // same open file (its offset) or the same pipe, kept here to read what
    // is left once the program has ended. A pipe's or a socket's bytes are
    // written by a thread of their own, as by a writer before the program
    // in a shell pipeline, however many fit.
    const int StdinFd = Silent[0] >= 0 ? Silent[0] : open(StdinPath.c_str(), O_RDONLY | O_CLOEXEC);
    std::thread StdinWriter;
    if (!Plan.StdinSilent && Silent[1] >= 0)
        StdinWriter = std::thread([Fd = Silent[1], &Bytes = *Plan.Stdin] {
            for (size_t Done = 0; Done < Bytes.size();) {
                const ssize_t N = write(Fd, Bytes.data() + Done, Bytes.size() - Done);
                if (N < 0 && errno == EINTR) continue;
                if (N <= 0) break;
                Done += static_cast<size_t>(N);
            }
            close(Fd);
        });

    pid_t Child = fork();
    if (Child == 0) {
        // Only async-signal-safe calls from here to exec.
        int Out =
            Pipe[1] >= 0 ? Pipe[1] : open(OutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int Err = open(ErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (StdinFd < 0 || Out < 0 || Err < 0 || chdir(Folder.c_str()) != 0) _exit(126);
        dup2(StdinFd, 0);
        dup2(Out, 1);
        dup2(Err, 2);
        execve(Exe.c_str(), Argv, EnvPtrs.data());
        _exit(127);
    }
    if (Pipe[1] >= 0) close(Pipe[1]);
    // What the program leaves of its standard input, once it has ended.
    auto ReadStdinLeft = [&] {
        if (StdinFd < 0) return;
        if (Plan.Stdin) {
            char Chunk[4096];
            for (ssize_t N; (N = read(StdinFd, Chunk, sizeof Chunk)) > 0;)
                Result.StdinLeft.append(Chunk, N);
        }
        close(StdinFd);
        if (StdinWriter.joinable()) StdinWriter.join();
    };
    if (Child < 0) {
        ADD_FAILURE() << "fork failed";
        for (int Fd : {Pipe[0], Plan.StdinSilent ? Silent[1] : -1})
            if (Fd >= 0) close(Fd);
        ReadStdinLeft();
        return Result;
    }
    int Status = 0;
    const auto Start = std::chrono::steady_clock::now();
    const auto Deadline = Start + RunLimit;
    std::optional<std::chrono::steady_clock::time_point> GraphicsOn;
    bool Signalled = Plan.StopSignal == 0;
    while (waitpid(Child, &Status, WNOHANG) == 0) {
        const auto Now = std::chrono::steady_clock::now();
        if (!Signalled) {
            const std::string Trace = ReadWholeFile(Folder / "trace.txt");
            if (!GraphicsOn && FindLine(SplitLines(Trace), "graphics on") != std::string::npos)
                GraphicsOn = Now;
            const std::chrono::milliseconds Later(Plan.StopLaterMs);
            if (GraphicsOn ? Now - *GraphicsOn > std::chrono::milliseconds(300) + Later
                           : Trace.empty() && Now - Start > std::chrono::seconds(1) + Later) {
                kill(Child, Plan.StopSignal);
                Signalled = true;
            }
        }
        if (Now > Deadline) {
            kill(Child, SIGKILL);
            waitpid(Child, &Status, 0);
            ADD_FAILURE() << Plan.Program << " still ran after " << RunLimit.count() << " s";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (Plan.StdinSilent) close(Silent[1]);
    ReadStdinLeft();
    if (WIFEXITED(Status)) Result.ExitCode = WEXITSTATUS(Status);

    if (Pipe[0] >= 0) {
        // The program has ended: what the pipe holds, without waiting for
        // a writer it may have left behind.
        fcntl(Pipe[0], F_SETFL, O_NONBLOCK);
        char Chunk[4096];
        for (ssize_t N; (N = read(Pipe[0], Chunk, sizeof Chunk)) > 0;)
            Result.Stdout.append(Chunk, N);
        close(Pipe[0]);
    } else {
        Result.Stdout = ReadWholeFile(OutPath);
    }
    Result.Stderr = ReadWholeFile(ErrPath);
    Result.Trace = SplitLines(ReadWholeFile(Folder / "trace.txt"));
    if (Plan.EndShot) Result.EndShot = ReadPicture((Folder / "end.png").string());
    return Result;
}

// ---- the trace ----
std::vector<int> MouseCalls(const std::vector<std::string>& Trace, size_t From) {
    std::vector<int> Calls;
    for (size_t I = From; I < Trace.size(); ++I) {
        unsigned Ax = 0;
        if (std::sscanf(Trace[I].c_str(), "int33 AX=%4x", &Ax) == 1)
            Calls.push_back(static_cast<int>(Ax));
    }
    return Calls;
}

size_t FindLine(const std::vector<std::string>& Trace, const std::string& Prefix, size_t From) {
    for (size_t I = From; I < Trace.size(); ++I)
        if (Trace[I].rfind(Prefix, 0) == 0) return I;
    return std::string::npos;
}
