// no_runprogram.cpp - a main that uses the toolkit without RunProgram: it
// must end at once with one line on standard error, never loop.
#include <dialogkit/dialogkit.h>

int main() {
    InitToolkit();
    CreateButton(10, 10, 60, 30, "Okay", 1);
    for (;;) ProcessEvents();
}
