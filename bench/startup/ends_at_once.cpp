// ends_at_once.cpp - a program whose body returns at once: what the
// start-up benchmark starts, so it times the machine's start and stop alone.
#include "dialogkit/dialogkit.h"

static void Body() {}

int main() {
    RunProgram("ends_at_once", "", Body);
}
