// videomode.cpp - entering and leaving graphics mode, and whether a display
// for it can be had.
#include "dialogkit/machine.h"
#include "machine/clock.h"
#include "machine/private/attach.h"
#include "machine/private/clock.h"
#include "machine/private/mousedriver.h"
#include "machine/private/run.h"
#include "machine/private/video.h"
#include "machine/trace.h"
#include "machine/video.h"

namespace dialogkit {
bool VideoDisplayAvailable() {
    MachineCheckStarted();
    MachineEntry Entry;
    return DisplayCanShow();
}

void VideoSetGraphicsMode(bool On) {
    MachineCheckStarted();
    MachineEntry Entry;
    if (On == VideoGraphicsMode()) return;
    VideoNoteMode(On);
    MouseDriverModeChanged(On);
    TraceLine(On ? "graphics on 640x480" : "graphics off");
    if (On) {
        ActiveDisplay().Open(ProgramTitle.c_str());
        ClockStart();
    } else {
        ActiveDisplay().Close();
    }
}

} // namespace dialogkit
