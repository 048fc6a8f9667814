// headless.cpp - the headless backend: the framebuffer stays in memory and
// input comes from the script or standard input, so there is nothing to do.
#include "host/backend.h"

static constinit const Backend HeadlessBackendRec = {
    "headless", [] { return true; }, [](const char*) {}, [] {}, [](bool) {}, [] {}};

const Backend& HeadlessBackend() {
    return HeadlessBackendRec;
}

#ifndef DIALOGKIT_HAVE_SDL
// A build without SDL2 has no window backend.
const Backend* WindowBackend() {
    return nullptr;
}
#endif
