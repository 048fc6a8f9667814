// xdesktop.cpp - what an X desktop offers (see xdesktop.h). Xlib is not
// linked: it is reached by its soname, the copy SDL's x11 driver loaded.
#include "host/window/xdesktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

namespace dialogkit {

// The answer on an open connection.
static bool AsksFullscreen(Display* X, void* Xlib) {
    const auto InternAtom = reinterpret_cast<decltype(&XInternAtom)>(dlsym(Xlib, "XInternAtom"));
    const auto GetProperty =
        reinterpret_cast<decltype(&XGetWindowProperty)>(dlsym(Xlib, "XGetWindowProperty"));
    const auto RootOf =
        reinterpret_cast<decltype(&XDefaultRootWindow)>(dlsym(Xlib, "XDefaultRootWindow"));
    const auto Free = reinterpret_cast<decltype(&XFree)>(dlsym(Xlib, "XFree"));
    if (!InternAtom || !GetProperty || !RootOf || !Free) return true;
    // Only_if_exists: with no window manager ever started the atoms may not
    // exist, and then neither does the answer.
    const Atom Supported = InternAtom(X, "_NET_SUPPORTED", True);
    const Atom Fullscreen = InternAtom(X, "_NET_WM_STATE_FULLSCREEN", True);
    if (Supported == None || Fullscreen == None) return false;
    Atom Type = None;
    int Format = 0;
    unsigned long Count = 0, After = 0;
    unsigned char* Data = nullptr;
    if (GetProperty(X, RootOf(X), Supported, 0, 4096, False, XA_ATOM, &Type, &Format, &Count,
                    &After, &Data) != Success)
        return false;
    bool Found = false;
    if (Data && Type == XA_ATOM && Format == 32) {
        // Format 32 arrives as an array of long, whatever long's size.
        const Atom* Atoms = reinterpret_cast<const Atom*>(Data);
        for (unsigned long I = 0; I < Count && !Found; I++) Found = Atoms[I] == Fullscreen;
    }
    if (Data) Free(Data);
    return Found;
}

bool X11HasFullscreen() {
    static void* const Xlib = dlopen("libX11.so.6", RTLD_LAZY);
    if (!Xlib) return true;
    const auto Open = reinterpret_cast<decltype(&XOpenDisplay)>(dlsym(Xlib, "XOpenDisplay"));
    const auto Close = reinterpret_cast<decltype(&XCloseDisplay)>(dlsym(Xlib, "XCloseDisplay"));
    if (!Open || !Close) return true;
    Display* const X = Open(nullptr);
    if (!X) return true;
    const bool Answer = AsksFullscreen(X, Xlib);
    Close(X);
    return Answer;
}

} // namespace dialogkit
