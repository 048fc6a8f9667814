// videomode.cpp - entering and leaving graphics mode, and whether a display
// for it can be had.
#include "platform/internal.h"
#include "platform/trace.h"
#include "platform/video.h"

// ---- video mode state ----
static bool GraphicsOn = false;

bool VideoDisplayAvailable() {
    MachineEntry Entry;
    if (!UseWindow) return true;
    const Backend* Window = WindowBackend();
    return Window && Window->DisplayAvailable();
}

void VideoSetGraphicsMode(bool On) {
    MachineEntry Entry;
    if (On == GraphicsOn) return;
    GraphicsOn = On;
    MouseDriverModeChanged(On);
    TraceLine(On ? "graphics on 640x480" : "graphics off");
    if (On) {
        ActiveBackend->Open(ProgramTitle.c_str());
        ClockStart();
    } else {
        ActiveBackend->Close();
    }
}

bool VideoGraphicsMode() {
    return GraphicsOn;
}

void VideoModeReset() {
    GraphicsOn = false;
}
