// driver_test.cpp - InitGraph's search for vga16.drv, the checks on the
// file, the result codes, and leaving graphics mode.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "dialogkit/graph.h"
#include "machine/testing.h"
#include "machine/video.h"
#include "tests/support/files.h"
#include "tests/support/nobody.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

// The driver text the build writes.
static std::string BuildDriverText() {
    // This runs after SetUp has changed directory, so DIALOGKIT_DRIVER_DIR has to be an absolute
    // path. A relative one would be looked up in the temporary folder.
    return ReadWholeFile(std::string(DIALOGKIT_DRIVER_DIR) + "/vga16.drv");
}

// The build's driver text with colour 1 replaced, to tell files apart.
static std::string DriverWithColour1(const std::string& Hex) {
    // Colour 1 serves as a label: a test writes files that differ only in this entry and reads it
    // back through Colour1 to see which file was loaded.
    std::string Text = BuildDriverText();
    size_t At = Text.find("colour 1 0000AA");
    EXPECT_NE(At, std::string::npos);
    // The 15 is the length of the text searched for: 6 letters, a blank, the digit, a blank and 6
    // hex digits. The blank after the 1 keeps entries 10 to 15 from matching. EXPECT_NE does not
    // stop the function, so if the text is absent replace throws out_of_range.
    Text.replace(At, 15, "colour 1 " + Hex);
    return Text;
}

// Each test runs in a fresh temporary folder as the current directory.
class DriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char Template[] = "/tmp/dialogkit-driver-XXXXXX";
        ASSERT_NE(mkdtemp(Template), nullptr);
        Folder = Template;
        // With a null buffer getcwd allocates the result itself, which is why it is freed after
        // the copy. The old directory has to be read before chdir, as TearDown returns to it.
        char* Cwd = getcwd(nullptr, 0);
        OldCwd = Cwd;
        std::free(Cwd);
        ASSERT_EQ(chdir(Folder.c_str()), 0);
        GraphicsDefaults();
    }
    // Graphics mode belongs to the process, so it is closed here for tests that end with it on.
    // The directory is changed back before the folder is deleted, so that the process is not left
    // in a directory that no longer exists.
    void TearDown() override {
        CloseGraph();
        EXPECT_EQ(chdir(OldCwd.c_str()), 0);
        std::string Command = "rm -rf '" + Folder + "'";
        EXPECT_EQ(std::system(Command.c_str()), 0);
    }
    // Replaces any earlier file at Path. Binary mode keeps CR and NUL bytes as given, and the
    // stream closes on return, so the whole text is on disk before InitGraph looks for it.
    static void Write(const std::string& Path, const std::string& Text) {
        std::ofstream Out(Path, std::ios::binary);
        Out << Text;
    }
    // InitGraph with detection; returns the result code.
    static int16_t Init(std::string_view Path) {
        int16_t Driver = DetectDriver, Mode = 0;
        InitGraph(Driver, Mode, Path);
        // Reading the result resets it, so it is read once and kept. A test that calls Init must
        // use the returned code, because a further GraphResult gives GraphOk.
        int16_t Code = GraphResult();
        if (Code == GraphOk) {
            EXPECT_EQ(Driver, Vga16Driver);
            EXPECT_TRUE(VideoGraphicsMode());
        } else {
            // On failure InitGraph also stores the code in Driver, over the DetectDriver that was
            // passed in.
            EXPECT_EQ(Driver, Code);
            EXPECT_FALSE(VideoGraphicsMode());
        }
        return Code;
    }
    static int Colour1() {
        const uint8_t(&Rgb)[16][3] = VideoPalette();
        // Packs red, green and blue into one number to compare with a hex literal: the bytes 01,
        // 02, 03 give 0x010203.
        return Rgb[1][0] << 16 | Rgb[1][1] << 8 | Rgb[1][2];
    }
    std::string Folder, OldCwd;
};

TEST_F(DriverTest, DriverDirectoryComesFirstThenTheCurrentOne) {
    ASSERT_EQ(mkdir("bgi", 0755), 0);
    Write("bgi/vga16.drv", DriverWithColour1("010203"));
    Write("vga16.drv", DriverWithColour1("0A0B0C"));
    // Both files exist and both are valid, so only the colour shows that bgi was searched first.
    ASSERT_EQ(Init(".\\bgi"), GraphOk);
    EXPECT_EQ(Colour1(), 0x010203);
    CloseGraph();
    ASSERT_EQ(Init(""), GraphOk); // "" = the current directory only
    EXPECT_EQ(Colour1(), 0x0A0B0C);
    CloseGraph();
    ASSERT_EQ(unlink("bgi/vga16.drv"), 0);
    ASSERT_EQ(Init(".\\bgi"), GraphOk); // not in bgi: the current directory
    EXPECT_EQ(Colour1(), 0x0A0B0C);
    CloseGraph();
    Write("bgi/vga16.drv", DriverWithColour1("010203"));
    ASSERT_EQ(unlink("vga16.drv"), 0);
    EXPECT_EQ(Init(""), GraphDriverNotFound); // only in bgi, not looked at
    // Here the named directory does not exist and the current one has no driver file either, so
    // both steps of the search fail.
    EXPECT_EQ(Init("nowhere"), GraphDriverNotFound);
}

TEST_F(DriverTest, DirectoryNamesInDosAndHostForm) {
    ASSERT_EQ(mkdir("drivers", 0755), 0);
    ASSERT_EQ(mkdir("drivers/vga", 0755), 0);
    Write("drivers/vga/vga16.drv", DriverWithColour1("112233"));
    // The current directory holds no vga16.drv in this test, so the fallback cannot hide a path
    // that was converted wrongly. The list mixes backslashes and slashes, with and without a
    // leading dot and a trailing separator.
    const char* Paths[] = {".\\drivers\\vga", ".\\drivers\\vga\\", "drivers\\vga", "drivers/vga/",
                           "./drivers/vga"};
    for (const char* Path : Paths) {
        ASSERT_EQ(Init(Path), GraphOk) << Path;
        EXPECT_EQ(Colour1(), 0x112233) << Path;
        CloseGraph();
    }
    std::string Absolute = Folder + "/drivers/vga";
    ASSERT_EQ(Init(Absolute), GraphOk);
    EXPECT_EQ(Colour1(), 0x112233);
}

TEST_F(DriverTest, TheBuildWritesItsDriverFileInBothPlaces) {
    std::string Bin = DIALOGKIT_DRIVER_DIR;
    // The temporary folder is empty, so the palette checked below can only come from the build's
    // own file.
    ASSERT_EQ(Init(Bin), GraphOk);
    const uint8_t Standard[16][3] = {
        {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
        {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
        {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
        {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(VideoPalette()[i][c], Standard[i][c]) << i;
    CloseGraph();
    EXPECT_EQ(Init(Bin + "/bgi"), GraphOk);
}

TEST_F(DriverTest, AcceptedVariantsOfTheFormat) {
    std::string Good = BuildDriverText();
    std::string Crlf;
    // Puts a CR before each line feed and copies every other character as it is.
    for (char C : Good) Crlf += C == '\n' ? std::string("\r\n") : std::string(1, C);
    std::string Lower = DriverWithColour1("aabbcc");
    std::string Bare; // without the comment lines
    std::istringstream In(Good);
    // getline drops the line end, so it is added again. Only lines that start with # are left out;
    // blank lines stay.
    for (std::string Line; std::getline(In, Line);)
        if (Line.empty() || Line[0] != '#') Bare += Line + "\n";
    // The last text puts a blank line, a comment and another blank line before the header, so the
    // header need not be the first line of the file.
    const std::string Texts[] = {Good, Crlf, Lower, Bare, "\n# note\n\n" + Bare};
    for (const std::string& Text : Texts) {
        Write("vga16.drv", Text);
        EXPECT_EQ(Init(""), GraphOk) << Text;
        CloseGraph();
    }
}

TEST_F(DriverTest, EveryKindOfBrokenFileIsRefused) {
    std::string Good = BuildDriverText();
    // Each call edits a new copy of Good, so the changes of one case never reach the next. A From
    // that the driver text no longer contains fails by name before replace throws.
    auto Replace = [&](const std::string& From, const std::string& To) {
        std::string Text = Good;
        size_t At = Text.find(From);
        EXPECT_NE(At, std::string::npos) << From;
        return Text.replace(At, From.size(), To);
    };
    struct BrokenCase {
        const char* Name;
        std::string Text;
    };
    // Texts with a NUL are built with an explicit length, since a plain literal would end at the
    // first NUL. The ELF literal is split after \x7f because the E would otherwise be read as
    // another hex digit of the escape.
    const BrokenCase Cases[] = {
        {"empty", ""},
        {"truncated", Good.substr(0, Good.size() / 2)},
        {"no end line", Replace("end\n", "")},
        {"last line end missing", Good.substr(0, Good.size() - 1)},
        {"wrong header", Replace("dialogkit-driver 1", "dialogkit-driver 2")},
        {"other header", Replace("dialogkit-driver 1", "PK\x03\x04")},
        {"wrong device", Replace("device vga16", "device ega")},
        {"wrong resolution", Replace("mode 640 480 16", "mode 640 350 16")},
        {"wrong colour count", Replace("mode 640 480 16", "mode 640 480 256")},
        {"15 palette entries", Replace("colour 15 FFFFFF\n", "")},
        {"17 palette entries",
         Replace("colour 15 FFFFFF\n", "colour 15 FFFFFF\ncolour 16 FFFFFF\n")},
        {"entries out of order",
         Replace("colour 2 00AA00\ncolour 3 00AAAA", "colour 3 00AAAA\ncolour 2 00AA00")},
        {"bad hex digit", Replace("colour 4 AA0000", "colour 4 AG0000")},
        {"short colour", Replace("colour 4 AA0000", "colour 4 AA000")},
        {"long colour", Replace("colour 4 AA0000", "colour 4 AA00000")},
        {"trailing blank", Replace("device vga16", "device vga16 ")},
        {"leading blank", Replace("device vga16", " device vga16")},
        {"tab separator", Replace("colour 5 AA00AA", "colour\t5 AA00AA")},
        {"text after end", Good + "colour 0 000000\n"},
        {"NUL in a comment", Replace("# vga16.drv", std::string("# vga\0", 6))},
        {"lines out of order",
         Replace("device vga16\nmode 640 480 16", "mode 640 480 16\ndevice vga16")},
        {"too large", Good + "#" + std::string(5000, 'x') + "\n"},
        {"binary", std::string("\x7f"
                               "ELF\x02\x01\x01\0\0\0\0",
                               12)},
    };
    for (const BrokenCase& C : Cases) {
        Write("vga16.drv", C.Text);
        // The file exists in every case, so the code must be GraphInvalidDriver and not
        // GraphDriverNotFound. Init also checks that graphics mode stayed off, so no CloseGraph is
        // needed between cases.
        EXPECT_EQ(Init(""), GraphInvalidDriver) << C.Name;
    }
}

TEST_F(DriverTest, EntriesThatAreNoUsableFile) {
    ASSERT_EQ(mkdir("vga16.drv", 0755), 0); // a folder of that name
    EXPECT_EQ(Init(""), GraphInvalidDriver);
    ASSERT_EQ(rmdir("vga16.drv"), 0);
    EXPECT_EQ(Init(""), GraphDriverNotFound); // missing
    ASSERT_EQ(symlink("missing-target", "vga16.drv"), 0);
    EXPECT_EQ(Init(""), GraphDriverNotFound); // dangling link
    ASSERT_EQ(unlink("vga16.drv"), 0);
    // A plain open for reading on a FIFO waits until some process opens it for writing. None does
    // here, so such an open would hang the test instead of failing it.
    ASSERT_EQ(mkfifo("vga16.drv", 0644), 0); // must not block on open
    EXPECT_EQ(Init(""), GraphInvalidDriver);
    ASSERT_EQ(unlink("vga16.drv"), 0);
    Write("real.drv", BuildDriverText());
    ASSERT_EQ(symlink("real.drv", "vga16.drv"), 0); // a link to a good file is fine
    EXPECT_EQ(Init(""), GraphOk);
}

TEST_F(DriverTest, UnusableFileInTheDriverDirectoryFallsBackToTheCurrentOne) {
    ASSERT_EQ(mkdir("bgi", 0755), 0);
    Write("bgi/vga16.drv", "garbage\n");
    // The current directory has no file at this point, yet the result is not GraphDriverNotFound:
    // the unusable file in bgi decides the code when the fallback finds nothing.
    EXPECT_EQ(Init(".\\bgi"), GraphInvalidDriver);
    Write("vga16.drv", DriverWithColour1("0A0B0C"));
    ASSERT_EQ(Init(".\\bgi"), GraphOk);
    EXPECT_EQ(Colour1(), 0x0A0B0C);
}

// An unreadable file: made so with mode 000; root reads anything, so as root
// the check runs in a child process that has given up root.
TEST_F(DriverTest, UnreadableFileIsRefused) {
    Write("vga16.drv", BuildDriverText());
    ASSERT_EQ(chmod("vga16.drv", 0), 0);
    // mkdtemp creates the folder with mode 0700. Without this a child that is no longer root could
    // not enter it, and the open would fail because of the folder and not because of the file's
    // own mode.
    ASSERT_EQ(chmod(Folder.c_str(), 0755), 0);
    // Root is given up in a child so that the parent keeps its rights for the later tests and for
    // deleting the folder.
    pid_t Child = fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
        // 90 tells the parent to skip; 0 and 1 are the pass and fail results below. The child
        // leaves through _exit, so it does not run TearDown, exit handlers or the remaining tests
        // a second time.
        if (geteuid() == 0 && !BecomeNobody()) _exit(90);
        int16_t Driver = DetectDriver, Mode = 0;
        InitGraph(Driver, Mode, "");
        _exit(GraphResult() == GraphInvalidDriver && !VideoGraphicsMode() ? 0 : 1);
    }
    int Status = 0;
    ASSERT_EQ(waitpid(Child, &Status, 0), Child);
    // WEXITSTATUS has a meaning only after a normal exit, so a child killed by a signal fails here
    // first.
    ASSERT_TRUE(WIFEXITED(Status));
    if (WEXITSTATUS(Status) == 90) GTEST_SKIP() << "running as root and cannot give root up";
    EXPECT_EQ(WEXITSTATUS(Status), 0);
}

TEST_F(DriverTest, DriverAndModeNumbers) {
    // A good file is in place, so the two refusals below come from the numbers alone.
    Write("vga16.drv", BuildDriverText());
    int16_t Driver = Vga16Driver, Mode = 1;
    InitGraph(Driver, Mode, "");
    EXPECT_EQ(GraphResult(), GraphInvalidMode);
    EXPECT_EQ(Driver, GraphInvalidMode);
    // The failed call left its error code in Driver, so both variables are set again before each
    // InitGraph.
    Driver = 3;
    Mode = Vga640x480;
    InitGraph(Driver, Mode, "");
    EXPECT_EQ(GraphResult(), GraphInvalidDriver);
    EXPECT_FALSE(VideoGraphicsMode());
    Driver = Vga16Driver;
    Mode = Vga640x480;
    InitGraph(Driver, Mode, "");
    EXPECT_EQ(GraphResult(), GraphOk);
    EXPECT_TRUE(VideoGraphicsMode());
    DetectGraph(Driver, Mode); // headless: the display is always there
    EXPECT_EQ(Driver, Vga16Driver);
    EXPECT_EQ(Mode, Vga640x480);
}

TEST_F(DriverTest, ResultCodeIsReadOnceAndCloseGraphLeavesTheMode) {
    EXPECT_EQ(Init(""), GraphDriverNotFound);
    // Init reads the result code itself, so InitGraph is called directly here to leave the code
    // unread for the two reads that follow.
    int16_t Driver = DetectDriver, Mode = 0;
    InitGraph(Driver, Mode, "");
    EXPECT_EQ(GraphResult(), GraphDriverNotFound);
    EXPECT_EQ(GraphResult(), GraphOk); // reading resets it
    Write("vga16.drv", BuildDriverText());
    ASSERT_EQ(Init(""), GraphOk);
    CloseGraph();
    EXPECT_FALSE(VideoGraphicsMode());
    CloseGraph(); // a second close does nothing
    EXPECT_FALSE(VideoGraphicsMode());
}

TEST_F(DriverTest, ModeChangesReachThePlatformTrace) {
    // Tracing starts before the failed InitGraph, so a mode change made by it would show up as an
    // extra line.
    TestTraceStart();
    EXPECT_EQ(Init(""), GraphDriverNotFound); // a failed start changes nothing
    Write("vga16.drv", BuildDriverText());
    ASSERT_EQ(Init(""), GraphOk);
    CloseGraph();
    CloseGraph();
    std::string Trace = TestTrace();
    TestTraceStop();
    // Four calls give two lines: the failed start and the second CloseGraph add nothing.
    EXPECT_EQ(Trace, "graphics on 640x480\ngraphics off\n");
}
