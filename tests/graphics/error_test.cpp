// error_test.cpp - the failure rule on a real process: a call that needs
// graphics mode while it is off writes the message on standard output and
// ends the program with exit code 1.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

// Runs the error program with Args; returns its standard output and sets
// ExitCode (-1 when it did not exit normally).
static std::string RunErrorProgram(const std::string& Args, int& ExitCode) {
    std::string Command = std::string("DIALOGKIT_DISPLAY=headless '") + GRAPH_ERROR_PROGRAM + "' " +
                          Args + " </dev/null 2>/dev/null";
    FILE* Pipe = popen(Command.c_str(), "r");
    std::string Out;
    if (Pipe == nullptr) return Out;
    char Chunk[256];
    size_t Got;
    while ((Got = std::fread(Chunk, 1, sizeof Chunk, Pipe)) > 0) Out.append(Chunk, Got);
    int Status = pclose(Pipe);
    ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    return Out;
}

static const char* const Message = "BGI Error: Graphics not initialized (use InitGraph)\n";

TEST(GraphErrorTest, EveryCallThatNeedsTheDeviceStopsTheProgram) {
    const char* Calls[] = {
        "ClearDevice",  "ClearViewPort",  "SetColor",    "SetFillStyle",
        "Line",         "Rectangle",      "Bar",         "FloodFill",
        "SetTextStyle", "SetTextJustify", "OutTextXY",   "ImageSize",
        "GetImage",     "PutImage",       "TextWidth",   "TextHeight",
        "GetPixel",     "GetColor",       "failed-init", ("after-close " DIALOGKIT_DRIVER_DIR)};
    for (const char* Call : Calls) {
        int Code = 0;
        EXPECT_EQ(RunErrorProgram(Call, Code), Message) << Call;
        EXPECT_EQ(Code, 1) << Call;
    }
}

TEST(GraphErrorTest, CallsThatNeedNoDeviceGoOn) {
    int Code = 0;
    EXPECT_EQ(RunErrorProgram("CloseGraph", Code), "still running\n");
    EXPECT_EQ(Code, 0);
}
