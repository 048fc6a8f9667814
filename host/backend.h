// backend.h - the list of backends: what shows the screen and turns host
// events into the machine's input.
//
// A backend is a folder of host/ that fills the machine's function table
// (Backend, machine/port.h) and defines one entry below; the list
// (backends.cpp) names the entries this build has, one line each, and the
// start-up walks it. host/README.md says how to add one.
#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "machine/port.h"

namespace dialogkit {
struct BackendEntry {
    // Its name: the value of DIALOGKIT_DISPLAY that chooses it.
    const char* Name;
    // It shows the screen to a person whose mouse and keyboard are the
    // input. The start-up takes such a backend by itself only when no
    // script drives the run; a script it shows plays at real-time speed.
    bool Shows;
    // Can it run here (a display reachable)? Asked only when it could be
    // chosen: asking may start the host's display libraries.
    bool (*CanRun)();
    // Its function table, for the machine to attach.
    const Backend& (*Open)();
    // A build with this backend has no watch threads: the outside watch the
    // machine runs in their place, whichever backend is chosen. Null for
    // every backend of a build with threads.
    const OutsideWatch* Watch;
};

// The backends this build has, in the order the start-up tries them: the
// last, headless, can always run and shows nothing.
std::span<const BackendEntry* const> BackendList();
// The entry named Name, or null.
const BackendEntry* FindBackend(std::string_view Name);
// Their names, in the list's order: what DIALOGKIT_DISPLAY accepts.
std::vector<std::string_view> BackendNames();

} // namespace dialogkit
