// intr.h - the interrupt vector table at power-on. Private to machine/.
#pragma once

// Every vector empty but 33h, where the virtual mouse driver sits.
void IntVecReset();
