// xerrors.cpp - Xlib's error and I/O error handlers under SDL's x11 driver.
// Xlib is not linked: it is loaded by its soname, the copy SDL loads too.
#include "host/window/xerrors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

namespace dialogkit {

static XErrorHandler PreviousHandler = nullptr;
static void (*LostHandler)() = nullptr;

bool IsHarmlessX11Error(int ErrorCode, int RequestCode) {
    return ErrorCode == BadWindow && RequestCode == X_SendEvent;
}

static int OnRequestError(Display* Connection, XErrorEvent* Error) {
    if (IsHarmlessX11Error(Error->error_code, Error->request_code)) return 0;
    return PreviousHandler ? PreviousHandler(Connection, Error) : 0;
}

// Xlib ends the process when this returns: DisplayLost never does.
static int OnIoError(Display*) {
    LostHandler();
    return 0;
}

bool WatchX11Errors(void (*DisplayLost)()) {
    // Kept loaded for the process: the handlers live on in it.
    static void* const Xlib = dlopen("libX11.so.6", RTLD_LAZY);
    if (!Xlib) return false;
    using SetError = XErrorHandler (*)(XErrorHandler);
    using SetIoError = XIOErrorHandler (*)(XIOErrorHandler);
    const auto SetErrorHandler = reinterpret_cast<SetError>(dlsym(Xlib, "XSetErrorHandler"));
    const auto SetIoErrorHandler = reinterpret_cast<SetIoError>(dlsym(Xlib, "XSetIOErrorHandler"));
    const bool Found = SetErrorHandler && SetIoErrorHandler;
    if (Found) {
        LostHandler = DisplayLost;
        const XErrorHandler Before = SetErrorHandler(OnRequestError);
        if (Before != OnRequestError) PreviousHandler = Before;
        SetIoErrorHandler(OnIoError);
    }
    return Found;
}

} // namespace dialogkit
