// sdl_api.cpp - loading SDL2 at run time into the window backend's table.
#include "host/window/sdl_api.h"

#include <dlfcn.h>

#include <cstring>
#include <mutex>
#include <string>

namespace dialogkit {
// ---- the loaded library ----
SdlApi Sdl;
static std::mutex LoadLock;
static int LoadState = -1;      // -1 not tried yet, 0 failed, 1 loaded
static std::string LoadFailure; // why loading failed

// A looked-up address is stored as the function pointer it is.
static_assert(sizeof(void*) == sizeof(void (*)()));

bool SdlLoadFrom(const char* Name, SdlApi& Api, std::string& Error) {
    Api = SdlApi{};
    // A name with a slash would be taken as a path: only plain sonames,
    // searched for by the dynamic linker, are loaded.
    if (!Name || !*Name || std::strchr(Name, '/')) {
        Error = "not a library name";
        return false;
    }
    void* Library = dlopen(Name, RTLD_NOW | RTLD_LOCAL);
    if (!Library) {
        const char* Why = dlerror();
        Error = Why ? Why : std::string(Name) + " cannot be loaded";
        return false;
    }
    // Every function or none: a library lacking one is not used at all.
    SdlApi Found;
    const char* Missing = nullptr;
#define SDL_API_LOOKUP(Name)                                                                       \
    if (!Missing) {                                                                                \
        void* Address = dlsym(Library, "SDL_" #Name);                                              \
        if (Address)                                                                               \
            std::memcpy(&Found.Name, &Address, sizeof Address);                                    \
        else                                                                                       \
            Missing = "SDL_" #Name;                                                                \
    }
    SDL_API_FUNCTIONS(SDL_API_LOOKUP)
#undef SDL_API_LOOKUP
    if (Missing) {
        Error = std::string(Name) + " has no " + Missing;
        dlclose(Library);
        return false;
    }
    // The library stays loaded to the end of the process: SDL keeps threads
    // and handlers of its own once it has started.
    Api = Found;
    Error.clear();
    return true;
}

bool SdlLoad() {
    std::lock_guard<std::mutex> Lock(LoadLock);
    if (LoadState < 0) {
        LoadState = SdlLoadFrom(SdlLibraryName, Sdl, LoadFailure) ? 1 : 0;
    }
    return LoadState == 1;
}

const char* SdlLoadError() {
    std::lock_guard<std::mutex> Lock(LoadLock);
    return LoadFailure.c_str();
}

} // namespace dialogkit
