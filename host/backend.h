// backend.h - the presentation backends: what shows the screen and turns
// host events into the machine's input.
//
// Every backend supplies the function table of machine/port.h (Backend)
// and feeds host events through its Input... calls. Backends: headless
// (framebuffer kept in memory; input from a script or standard input) and
// window (SDL2; real mouse and keyboard).
#pragma once
#include "machine/port.h"

namespace dialogkit {
const Backend& HeadlessBackend();
// Null when the build has no SDL2. In the browser build, the page.
const Backend* WindowBackend();
// The browser build's outside watch (machine/port.h); null elsewhere, where
// the machine's own watch threads run.
const OutsideWatch* HostOutsideWatch();

} // namespace dialogkit
