// dialogkit.h - all a program of one's own needs: the entry point, the
// graphics library, the mouse services, the toolkit, the dialogs layer, the
// machine services programs call and the exit codes a program ends with. See
// docs/program.md, docs/toolkit.md and docs/dialogs.md.
//
//     #include <dialogkit/dialogkit.h>
//     static void Body() { InitToolkit(); ... }
//     int main() { RunProgram("myprogram", "", Body); }
#pragma once

#include <dialogkit/version.h>

#include <dialogkit/codepage.h>
#include <dialogkit/dialogs.h>
#include <dialogkit/exitcodes.h>
#include <dialogkit/graph.h>
#include <dialogkit/heap.h>
#include <dialogkit/intr.h>
#include <dialogkit/keyboard.h>
#include <dialogkit/machine.h>
#include <dialogkit/mouse.h>
#include <dialogkit/program.h>
#include <dialogkit/toolkit.h>
