// spinner.cpp - a program that draws and then spins without ever calling the
// machine: the machine's watchdog must keep its window presented (the
// drawing shows) and closable (exit 255), polling from its own thread.
#include <atomic>

#include "dialogkit/graph.h"
#include "dialogkit/program.h"

namespace {

std::atomic<unsigned long> Spins{0};

void Body() {
    int16_t Driver = 0, Mode = 0;
    DetectGraph(Driver, Mode);
    InitGraph(Driver, Mode, "");
    SetFillStyle(1, 14);
    Bar(0, 0, 639, 479);
    for (;;) Spins.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

int main() {
    RunProgram("spinner", "", Body);
}
