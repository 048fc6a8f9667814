// headless.cpp - the headless backend: the framebuffer stays in memory and
// input comes from the script or standard input, so there is nothing to do.
#include "host/backend.h"

namespace dialogkit {
static constinit const Backend HeadlessBackendRec = {
    "headless", [] { return true; }, [](const char*) {}, [] {}, [](bool) {}, [] {}, nullptr};

const Backend& HeadlessBackend() {
    return HeadlessBackendRec;
}

#if !defined(DIALOGKIT_HAVE_SDL) && !defined(DIALOGKIT_HAVE_BROWSER)
// A build without SDL2 has no window backend.
const Backend* WindowBackend() {
    return nullptr;
}
#endif

#ifndef DIALOGKIT_HAVE_BROWSER
const OutsideWatch* HostOutsideWatch() {
    return nullptr;
}
#endif

} // namespace dialogkit
#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds: the program's end runs through exit(), so LeakSanitizer
// checks it. The system's D-Bus library, which SDL2 loads when it looks for
// a display, keeps a buffer it never frees; that is no leak of ours. This
// file is in every program (the headless backend is always linked).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
// The count of suppressed leaks would otherwise be printed at every end,
// where the window tests expect a quiet standard error.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif
