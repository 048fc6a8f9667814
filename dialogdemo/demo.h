// demo.h - the body of the dialog demonstration, apart from its entry point
// so that a benchmark can replay it in-process.
#pragma once

// Builds the dialog and polls until "Okay" is pressed, then leaves graphics
// mode. The start-up chain must have run.
void DialogDemo();
