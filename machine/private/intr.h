// intr.h - the interrupt vector table at power-on. Private to machine/.
#pragma once

namespace dialogkit {
// Every vector empty but 33h, where the virtual mouse driver sits.
void IntVecReset();

} // namespace dialogkit
