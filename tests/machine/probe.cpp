// probe.cpp - a small program started through RunProgram, so the process
// tests see the real start-up chain, settings, trace and every stop path.
//
//   machine_probe start     body returns at once: exit 0
//   machine_probe heap      allocates 1000-byte blocks until the heap ends
//   machine_probe line      reads a console line and prints it in brackets
//   machine_probe keys      enters graphics mode and prints every key read
//   machine_probe mouse     graphics mode; prints each change of the mouse
//   machine_probe spin      graphics mode; then loops without machine calls
//   machine_probe sigterm   sends itself SIGTERM, then loops
//   machine_probe display   prints whether a display can be had
//   machine_probe exit N    ends with MachineExit(N)
//   machine_probe linesig N reads a console line from a pipe that stays
//                           open; a thread sends signal N meanwhile
//
// With PROBE_ENDS set, the probe writes "cout kept" to an unsynchronised,
// unflushed std::cout and registers an atexit handler that creates the
// file "atexit-ran": how each end treats the program's streams and handlers.
#include <signal.h>
#include <unistd.h>

#include <fcntl.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "dialogkit/graph.h"
#include "dialogkit/heap.h"
#include "dialogkit/keyboard.h"
#include "dialogkit/machine.h"
#include "machine/video.h"
#include "dialogkit/mouse.h"
#include "dialogkit/program.h"

// The internals the tests reach live in namespace dialogkit.
using namespace dialogkit;

static const char* Scenario = "start";
static int ExitCode = 0;
static std::atomic<int> Spinner{0};

static void Body() {
    const std::string S = Scenario;
    if (S == "heap") {
        for (;;) GetMem(1000);
    } else if (S == "line") {
        std::string Line;
        ConsoleReadLine(Line);
        std::printf("[%s]\n", Line.c_str());
    } else if (S == "keys") {
        VideoSetGraphicsMode(true);
        for (;;) std::printf("%d\n", static_cast<unsigned char>(ReadKey()));
    } else if (S == "mouse") {
        VideoSetGraphicsMode(true);
        uint16_t X = 0, Y = 0, B = 0, LastX = 1, LastY = 1, LastB = 1;
        for (;;) {
            GetMouse(X, Y, B);
            if (X != LastX || Y != LastY || B != LastB) {
                std::printf("%u %u %u\n", X, Y, B);
                VideoFramebuffer()[Y * ScreenWidth + X] = static_cast<uint8_t>(B + 1);
                VideoTouched();
            }
            LastX = X, LastY = Y, LastB = B;
        }
    } else if (S == "spin") {
        VideoSetGraphicsMode(true);
        for (;;) Spinner++;
    } else if (S == "sigterm") {
        kill(getpid(), SIGTERM);
        for (;;) Spinner++;
    } else if (S == "display") {
        std::printf("%d\n", VideoDisplayAvailable() ? 1 : 0);
    } else if (S == "exit") {
        MachineExit(ExitCode);
    } else if (S == "linesig") {
        int Pipe[2];
        if (pipe(Pipe) != 0 || dup2(Pipe[0], 0) < 0) std::abort();
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            kill(getpid(), ExitCode);
        }).detach();
        std::string Line;
        ConsoleReadLine(Line);
    }
}

static void AtExit() {
    close(open("atexit-ran", O_WRONLY | O_CREAT | O_TRUNC, 0644));
}

int main(int Argc, char** Argv) {
    if (std::getenv("PROBE_ENDS")) {
        std::ios::sync_with_stdio(false);
        std::cout << "cout kept\n";
        std::atexit(AtExit);
    }
    if (Argc > 1) Scenario = Argv[1];
    if (Argc > 2) ExitCode = std::atoi(Argv[2]);
    RunProgram("machine_probe", "", Body);
}
