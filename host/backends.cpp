// backends.cpp - the list of backends this build has, one line each, in the
// order the start-up tries them: a window where one can be had, else
// headless, which can always run.
#include "host/backend.h"

//
// Each entry is defined in its backend's folder; a backend built only on
// some hosts has its lines under the DIALOGKIT_BACKEND_NAME its build
// defines (host/CMakeLists.txt).
namespace dialogkit {
#ifdef DIALOGKIT_BACKEND_WINDOW
extern const BackendEntry WindowBackendEntry; // window/
#endif
#ifdef __EMSCRIPTEN__
extern const BackendEntry PageBackendEntry; // browser/
#endif
extern const BackendEntry HeadlessBackendEntry; // headless/

static const BackendEntry* const List[] = {
#ifdef DIALOGKIT_BACKEND_WINDOW
    &WindowBackendEntry,
#endif
#ifdef __EMSCRIPTEN__
    &PageBackendEntry,
#endif
    &HeadlessBackendEntry,
};

std::span<const BackendEntry* const> BackendList() {
    return List;
}

const BackendEntry* FindBackend(std::string_view Name) {
    for (const BackendEntry* Entry : List)
        if (Name == Entry->Name) return Entry;
    return nullptr;
}

std::vector<std::string_view> BackendNames() {
    std::vector<std::string_view> Names;
    for (const BackendEntry* Entry : List) Names.push_back(Entry->Name);
    return Names;
}

} // namespace dialogkit

#if defined(DIALOGKIT_SANITIZED)
// Sanitizer builds: the program's end runs through exit(), so LeakSanitizer
// checks it. The system's D-Bus library, which SDL2 loads when it looks for
// a display, keeps a buffer it never frees; that is no leak of ours. This
// file is in every program (the start-up walks the list).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
// The count of suppressed leaks would otherwise be printed at every end,
// where the window tests expect a quiet standard error.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif
