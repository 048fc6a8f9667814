// dialogdemo.cpp - entry point of the dialog demonstration. The graphics
// driver is looked for in .\bgi first, then in the current directory.
#include "dialogdemo/demo.h"
#include "dialogkit/program.h"

int main() {
    RunProgram("dialogdemo", ".\\bgi", DialogDemo);
}
