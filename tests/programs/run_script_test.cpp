// run_script_test.cpp - tools/run.sh, the headless path of `make run` and
// `make placeprompt`: it runs the example script and says where the
// screenshots went.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/programs/harness.h"
#include "tests/programs/pictures.h"

namespace {

namespace fs = std::filesystem;

// Runs the shell script as a child process, collects its exit code and mixed output in one record,
// and checks these together with the files it leaves behind. Both tests take an emptied folder
// path from Scratch, hand it to RunScript, then read the pictures back from that folder. The
// folder is deleted only when the test has no failure, so the pictures of a failed run stay for
// inspection.
struct ScriptRun {
    int Exit = -1;
    std::string Output;
};

// tools/run.sh on this build, headless, with its output folder Out.
ScriptRun RunScript(const std::string& Program, const fs::path& Out) {
    // Input comes from /dev/null so nothing can wait on the terminal, and 2>&1 puts error messages
    // into the same pipe.
    const std::string Command = "DIALOGKIT_DISPLAY=headless bash '" DIALOGKIT_SOURCE_DIR
                                "/tools/run.sh' '" DIALOGKIT_BUILD_DIR "' " +
                                Program + " '" + Out.string() + "' </dev/null 2>&1";
    ScriptRun Run;
    FILE* Pipe = popen(Command.c_str(), "r");
    // Exit is still -1 here, so the callers' check for 0 fails.
    if (!Pipe) return Run;
    char Buffer[512];
    while (size_t N = fread(Buffer, 1, sizeof Buffer, Pipe)) Run.Output.append(Buffer, N);
    int Status = pclose(Pipe);
    // pclose gives a wait status, not an exit code; death by a signal becomes -1.
    Run.Exit = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    return Run;
}

fs::path Scratch(const std::string& Name) {
    fs::path Out = fs::path(DIALOGKIT_SCRATCH_DIR) / Name;
    // Pictures left by an earlier failed run would otherwise satisfy the checks.
    fs::remove_all(Out);
    return Out;
}

TEST(RunScript, PlacePromptHeadlessShowsDesktopAndPrompt) {
    const fs::path Out = Scratch("run-placeprompt");
    ScriptRun Run = RunScript("placeprompt", Out);
    EXPECT_EQ(Run.Exit, 0) << Run.Output;
    EXPECT_NE(Run.Output.find(Out.string()), std::string::npos) << Run.Output;
    std::optional<Picture> End = ReadPicture((Out / "placeprompt-end.png").string());
    ASSERT_TRUE(End) << Run.Output;
    EXPECT_EQ(ComparePictures(*End, PromptScreen()), "");
    if (!HasFailure()) fs::remove_all(Out);
}

TEST(RunScript, DialogDemoHeadlessTakesEveryScreenshot) {
    const fs::path Out = Scratch("run-dialogdemo");
    ScriptRun Run = RunScript("dialogdemo", Out);
    EXPECT_EQ(Run.Exit, 0) << Run.Output;
    EXPECT_NE(Run.Output.find(Out.string()), std::string::npos) << Run.Output;
    for (const char* Shot : {"demo-0-start.png", "demo-3-typed.png", "demo-7-okay-held.png"}) {
        EXPECT_TRUE(ReadPicture((Out / Shot).string())) << Shot << "\n" << Run.Output;
        EXPECT_NE(Run.Output.find(Shot), std::string::npos) << Shot;
    }
    EXPECT_TRUE(fs::exists(Out / "demo.script"));
    if (!HasFailure()) fs::remove_all(Out);
}

} // namespace
