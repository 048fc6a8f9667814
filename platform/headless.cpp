// headless.cpp - the headless backend: the framebuffer stays in memory and
// input comes from the script or standard input, so there is nothing to do.
#include "platform/backend.h"
#include "platform/internal.h"

static bool HeadlessDisplayAvailable() {
    return true;
}
static void HeadlessOpen(const char*) {}
static void HeadlessClose() {}
static void HeadlessPoll(bool) {}
static void HeadlessShutdown() {}

constinit const Backend HeadlessBackendRec = {"headless",   HeadlessDisplayAvailable,
                                              HeadlessOpen, HeadlessClose,
                                              HeadlessPoll, HeadlessShutdown};

const Backend& HeadlessBackend() {
    return HeadlessBackendRec;
}

#ifndef DIALOGKIT_HAVE_SDL
// A build without SDL2 has no window backend.
const Backend* WindowBackend() {
    return nullptr;
}
#endif
