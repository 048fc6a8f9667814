// misuse.cpp - a program that misuses dialogkit in one way, chosen by the
// environment variable MISUSE, so the fault table sees how the real process
// ends:
//
//   index0        InitToolkit, then Buttons[0]
//   unallocated   Buttons[1] inside Body, before InitToolkit
//   throw         InitToolkit, then a std::runtime_error out of Body
//   throwint      an int thrown out of Body
//   early-window  CreateWindow in main, before RunProgram
//   early-button  Buttons[1] in main, before RunProgram
//   early-exit    MachineExit(3) in main, before RunProgram
//   nobody        RunProgram with a null Body
//   again         RunProgram inside Body
//   thread        a second thread calls GetMem while Body keeps calling
//   thread-draw   a second thread draws a line
//   thread-exit   a second thread calls MachineExit(7)
//   thread-throw  an exception out of a second thread
//   exit256, exit-1   MachineExit with a code outside 0-255
//   flood         not a misuse: writes to standard output for good, without
//                 machine calls (stuck in its own write when nobody reads)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include <dialogkit/dialogkit.h>

static std::string Misuse;

// The program's thread keeps making machine calls, so a stop made on
// another thread ends the process here, through exit().
[[noreturn]] static void KeepCalling() {
    for (;;) {
        MemAvail();
        usleep(1000);
    }
}

static void Body() {
    if (Misuse == "unallocated") Buttons[1].State = 1;
    if (Misuse == "throwint") throw 42;
    if (Misuse == "again") RunProgram("again", "", Body);
    if (Misuse == "exit256") MachineExit(256);
    if (Misuse == "exit-1") MachineExit(-1);
    if (Misuse == "flood")
        for (;;) std::printf("flood\n");
    InitToolkit();
    if (Misuse == "index0") Buttons[0].State = 1;
    if (Misuse == "throw") throw std::runtime_error("the disk is on fire");
    if (Misuse == "thread") std::thread([] { GetMem(16); }).detach();
    if (Misuse == "thread-draw") std::thread([] { Line(0, 0, 100, 100); }).detach();
    if (Misuse == "thread-exit") std::thread([] { MachineExit(7); }).detach();
    if (Misuse == "thread-throw")
        std::thread([] { throw std::runtime_error("the thread is on fire"); }).detach();
    if (Misuse.compare(0, 6, "thread") == 0) KeepCalling();
}

int main() {
    if (const char* Name = std::getenv("MISUSE")) Misuse = Name;
    if (Misuse == "early-window") CreateWindow(10, 10, 100, 100, "early");
    if (Misuse == "early-button") Buttons[1].State = 1;
    if (Misuse == "early-exit") MachineExit(3);
    RunProgram("misuse", "", Misuse == "nobody" ? nullptr : Body);
}
