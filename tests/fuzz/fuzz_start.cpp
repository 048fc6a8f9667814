// fuzz_start.cpp - see fuzz_start.h.
#include "tests/fuzz/fuzz_start.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dialogkit/graph.h"
#include "dialogkit/mouse.h"
#include "dialogkit/toolkit.h"
#include "graphics/driver.h"
#include "machine/testing.h"
#include "machine/video.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/fuzz_mouse.h"

using namespace dialogkit;

void StartToolkitOnce() {
    static bool Started = false;
    if (Started) return;
    // Set before the work is safe to rely on later, since a failed check below aborts the process.
    Started = true;
    TestMachineReset();
    // 64 shifted left by 20 is 67,108,864.
    TestSetHeap(64u << 20);
    GraphicsDefaults();
    InstallScriptedMouse();
    InitMouse();
    uint8_t Rgb[16][3];
    // A trial load: Rgb is dropped afterwards, and a bad build directory stops here with its own
    // message.
    if (LoadDriverFile(std::string(DIALOGKIT_BIN_DIR) + "/vga16.drv", Rgb) != DriverLook::Found) {
        std::fprintf(stderr, "fuzz: no usable driver file in %s\n", DIALOGKIT_BIN_DIR);
        std::abort();
    }
    // The directory alone, without the file name tried above.
    ToolkitDriverPath = DIALOGKIT_BIN_DIR;
    InitToolkit();
    FUZZ_CHECK(VideoGraphicsMode(), 0);
}
