// intr.h - the interrupt vector table at power-on. Private to machine/.
#pragma once
#include "dialogkit/intr.h"

namespace dialogkit {
// Every vector empty but 33h, where Driver (the virtual mouse driver) sits.
void IntVecReset(InterruptHandler Driver);

} // namespace dialogkit
